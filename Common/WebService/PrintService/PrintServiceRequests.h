#pragma once
// The request records of the print service, one per operation, named
// "PrintService_" and the operation. Each knows its operation's name, the
// record that answers it, and its request envelope. The envelopes are fixed
// texts: apart from the resource type of GetJobResourceList no field of a
// record reaches the wire.

#include <memory>
#include <optional>
#include <string>

#include "Common/WebService/PrintService/PrintServiceResponses.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"

class PrintService_getStackerInfoList {
 public:
  static constexpr const char* kOperationName = "getStackerInfoList";
  using Response = PrintService_getStackerInfoListResponse;
  std::optional<int> iotId;

  std::string soapEnvelope() const;
};

class PrintService_getFeederInfoList {
 public:
  static constexpr const char* kOperationName = "getFeederInfoList";
  using Response = PrintService_getFeederInfoListResponse;
  std::optional<int> iotId;

  std::string soapEnvelope() const;
};

class PrintService_getJobFolderList {
 public:
  static constexpr const char* kOperationName = "getJobFolderList";
  using Response = PrintService_GetJobFolderListResponse;

  std::string soapEnvelope() const;
};

class PrintService_getPrePostDeviceList {
 public:
  static constexpr const char* kOperationName = "getPrePostDeviceList";
  using Response = PrintService_getPrePostDeviceResponse;
  std::optional<int> iotId;

  std::string soapEnvelope() const;
};

class PrintService_getCmsSpotGetAllListData {
 public:
  static constexpr const char* kOperationName = "getCmsSpotGetAllListData";
  using Response = PrintService_getCmsSpotGetAllListDataResponse;
  std::shared_ptr<PrintService_PropDict> dict;

  std::string soapEnvelope() const;
};

class PrintService_getSpotColorAllInfoListData {
 public:
  static constexpr const char* kOperationName = "getSpotColorAllInfoListData";
  using Response = PrintService_getSpotColorAllInfoListDataResponse;
  std::shared_ptr<PrintService_PropDict> dict;

  std::string soapEnvelope() const;
};

class PrintService_getColorSubstListData {
 public:
  static constexpr const char* kOperationName = "getColorSubstListData";
  using Response = PrintService_getColorSubstListDataResponse;
  std::shared_ptr<PrintService_PropDict> dict;

  std::string soapEnvelope() const;
};

class PrintService_GetJobResourceList {
 public:
  static constexpr const char* kOperationName = "GetJobResourceList";
  using Response = PrintService_GetJobResourceListResponse;
  int type = 0;
  std::optional<std::string> select;

  std::string soapEnvelope() const;
};

class PrintService_getCalibFileList {
 public:
  static constexpr const char* kOperationName = "getCalibFileList";
  using Response = PrintService_getCalibFileListResponse;
  std::shared_ptr<PrintService_PropDict> initDict;

  std::string soapEnvelope() const;
};

class PrintService_getDensityAdjustProfileList {
 public:
  static constexpr const char* kOperationName = "getDensityAdjustProfileList";
  using Response = PrintService_getDensityAdjustProfileListResponse;
  std::optional<int> iotId;
  std::optional<std::string> resourceSet;

  std::string soapEnvelope() const;
};

class PrintService_getUserTrcProfileList {
 public:
  static constexpr const char* kOperationName = "getUserTrcProfileList";
  using Response = PrintService_getUserTrcProfileListResponse;
  std::optional<int> iotId;
  std::optional<std::string> resourceSet;

  std::string soapEnvelope() const;
};

class PrintService_getFontList {
 public:
  static constexpr const char* kOperationName = "getFontList";
  using Response = PrintService_getFontListResponse;
  std::optional<std::string> lang;

  std::string soapEnvelope() const;
};

class PrintService_getOutputProfileList {
 public:
  static constexpr const char* kOperationName = "getOutputProfileList";
  using Response = PrintService_getOutputProfileListResponse;
  std::optional<int> iotId;

  std::string soapEnvelope() const;
};

class PrintService_getRGBInputProfileList {
 public:
  static constexpr const char* kOperationName = "getRGBInputProfileList";
  using Response = PrintService_getRGBInputProfileListResponse;

  std::string soapEnvelope() const;
};

class PrintService_getCMYKInputProfileList {
 public:
  static constexpr const char* kOperationName = "getCMYKInputProfileList";
  using Response = PrintService_getCMYKInputProfileListResponse;

  std::string soapEnvelope() const;
};

class PrintService_getDeviceLinkFileList {
 public:
  static constexpr const char* kOperationName = "getDeviceLinkFileList";
  using Response = PrintService_getDeviceLinkFileListResponse;
  std::shared_ptr<PrintService_PropDict> initDict;

  std::string soapEnvelope() const;
};
