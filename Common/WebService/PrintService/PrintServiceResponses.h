#pragma once
// The response records of the print service: one per operation, named
// "PrintService_" and the element that answers the operation. A result field
// reads its element's text through its enumeration (0 when the element is
// missing); the data fields are property containers.

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "Common/WebService/PrintService/PrintServiceResults.h"
#include "Common/WebService/PrintService/PrintService_PropArray.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"
#include "Common/WebService/PrintService/USBoolean.h"

class PrintService_getStackerInfoListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getStackerInfoListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> ary;

  std::string recordTypeName() const override { return "PrintService_getStackerInfoListResponse"; }
  static std::shared_ptr<PrintService_getStackerInfoListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getFeederInfoListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getFeederInfoListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> ary;

  std::string recordTypeName() const override { return "PrintService_getFeederInfoListResponse"; }
  static std::shared_ptr<PrintService_getFeederInfoListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_GetJobFolderListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "GetJobFolderListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropDict> dict;

  std::string recordTypeName() const override { return "PrintService_GetJobFolderListResponse"; }
  static std::shared_ptr<PrintService_GetJobFolderListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getPrePostDeviceResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getPrePostDeviceResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropDict> dict;

  std::string recordTypeName() const override { return "PrintService_getPrePostDeviceResponse"; }
  static std::shared_ptr<PrintService_getPrePostDeviceResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getCmsSpotGetAllListDataResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getCmsSpotGetAllListDataResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getCmsSpotGetAllListDataResponse"; }
  static std::shared_ptr<PrintService_getCmsSpotGetAllListDataResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getSpotColorAllInfoListDataResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getSpotColorAllInfoListDataResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getSpotColorAllInfoListDataResponse"; }
  static std::shared_ptr<PrintService_getSpotColorAllInfoListDataResponse> deserializeNode(
      const xmlNode* node);
};

class PrintService_getColorSubstListDataResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getColorSubstListDataResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getColorSubstListDataResponse"; }
  static std::shared_ptr<PrintService_getColorSubstListDataResponse> deserializeNode(const xmlNode* node);
};

class PrintService_GetJobResourceListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "GetJobResourceListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;
  std::optional<USBoolean> bResult;
  std::optional<double> nDetail;

  std::string recordTypeName() const override { return "PrintService_GetJobResourceListResponse"; }
  static std::shared_ptr<PrintService_GetJobResourceListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getCalibFileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getCalibFileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> arry;

  std::string recordTypeName() const override { return "PrintService_getCalibFileListResponse"; }
  static std::shared_ptr<PrintService_getCalibFileListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getDensityAdjustProfileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getDensityAdjustProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getDensityAdjustProfileListResponse"; }
  static std::shared_ptr<PrintService_getDensityAdjustProfileListResponse> deserializeNode(
      const xmlNode* node);
};

class PrintService_getUserTrcProfileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getUserTrcProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getUserTrcProfileListResponse"; }
  static std::shared_ptr<PrintService_getUserTrcProfileListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getFontListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getFontListResponse";
  PrintService_ServiceResult result = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> stdFontList;
  std::shared_ptr<PrintService_PropArray> optFontList;

  std::string recordTypeName() const override { return "PrintService_getFontListResponse"; }
  static std::shared_ptr<PrintService_getFontListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getOutputProfileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getOutputProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getOutputProfileListResponse"; }
  static std::shared_ptr<PrintService_getOutputProfileListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getRGBInputProfileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getRGBInputProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getRGBInputProfileListResponse"; }
  static std::shared_ptr<PrintService_getRGBInputProfileListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getCMYKInputProfileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getCMYKInputProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  std::string recordTypeName() const override { return "PrintService_getCMYKInputProfileListResponse"; }
  static std::shared_ptr<PrintService_getCMYKInputProfileListResponse> deserializeNode(const xmlNode* node);
};

class PrintService_getDeviceLinkFileListResponse : public PrintServiceBodyPart {
 public:
  static constexpr const char* kElementName = "getDeviceLinkFileListResponse";
  PrintService_CmsResResult status = PrintService_CmsResResult_none;
  std::shared_ptr<PrintService_PropArray> arry;

  std::string recordTypeName() const override { return "PrintService_getDeviceLinkFileListResponse"; }
  static std::shared_ptr<PrintService_getDeviceLinkFileListResponse> deserializeNode(const xmlNode* node);
};
