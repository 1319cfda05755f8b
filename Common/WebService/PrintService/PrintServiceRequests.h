/*
 * Ties each request record to its operation table row and to its response record.
 * PrintServiceRequest takes the derived class as Self, so envelopeWith can look up the row by
 * Self::kOperationName. It also exposes the response record as Response, which the table's row
 * template reads for the response element and the reader. The X-macro list names the operations in
 * the same order as the table's rows.
 */
#pragma once
// The request records of the print service, one per operation, named
// "PrintService_" and the operation. Each knows its operation's name and the
// record that answers it; its envelope comes from the operation table. The
// envelopes are fixed texts: apart from the resource type of
// GetJobResourceList no field of a record reaches the wire.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common/WebService/PrintService/PrintServiceOperationTable.h"
#include "Common/WebService/PrintService/PrintServiceResponses.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"

// Every operation by name; the typed calls of the binding and the operation
// aliases are spelled out from it.
#define PRINT_SERVICE_OPERATIONS(X) \
  X(getStackerInfoList)             \
  X(getFeederInfoList)              \
  X(getJobFolderList)               \
  X(getPrePostDeviceList)           \
  X(getCmsSpotGetAllListData)       \
  X(getSpotColorAllInfoListData)    \
  X(getColorSubstListData)          \
  X(GetJobResourceList)             \
  X(getCalibFileList)               \
  X(getDensityAdjustProfileList)    \
  X(getUserTrcProfileList)          \
  X(getFontList)                    \
  X(getOutputProfileList)           \
  X(getRGBInputProfileList)         \
  X(getCMYKInputProfileList)        \
  X(getDeviceLinkFileList)

// What every request record shares: its response record and its envelope.
template <class Self, class ResponseRecord>
class PrintServiceRequest {
 public:
  using Response = ResponseRecord;

  // Writes the envelope with no record text, which every operation except GetJobResourceList
  // needs. This member is not virtual, so a derived class's own soapEnvelope is used only when it
  // is called through that class.
  std::string soapEnvelope() const { return envelopeWith({}); }

 protected:
  static std::string envelopeWith(std::string_view recordText) {
    // named does not return null here, because each table row is built from the class's own
    // kOperationName; a new request class needs its row before this is called.
    return PrintServiceOperationTable::envelope(*PrintServiceOperationTable::named(Self::kOperationName),
                                                recordText);
  }
};

class PrintService_getStackerInfoList
    : public PrintServiceRequest<PrintService_getStackerInfoList, PrintService_getStackerInfoListResponse> {
 public:
  // This name is both the operation element that is written and the key the table is searched by.
  static constexpr const char* kOperationName = "getStackerInfoList";
  std::optional<int> iotId;
};

class PrintService_getFeederInfoList
    : public PrintServiceRequest<PrintService_getFeederInfoList, PrintService_getFeederInfoListResponse> {
 public:
  static constexpr const char* kOperationName = "getFeederInfoList";
  std::optional<int> iotId;
};

// Its response record's element is "GetJobFolderListResponse", with a capital G, unlike the
// operation name.
class PrintService_getJobFolderList
    : public PrintServiceRequest<PrintService_getJobFolderList, PrintService_GetJobFolderListResponse> {
 public:
  static constexpr const char* kOperationName = "getJobFolderList";
};

// Answered by getPrePostDeviceResponse, whose element drops the "List" of the operation name.
class PrintService_getPrePostDeviceList
    : public PrintServiceRequest<PrintService_getPrePostDeviceList, PrintService_getPrePostDeviceResponse> {
 public:
  static constexpr const char* kOperationName = "getPrePostDeviceList";
  std::optional<int> iotId;
};

class PrintService_getCmsSpotGetAllListData
    : public PrintServiceRequest<PrintService_getCmsSpotGetAllListData,
                                 PrintService_getCmsSpotGetAllListDataResponse> {
 public:
  static constexpr const char* kOperationName = "getCmsSpotGetAllListData";
  std::shared_ptr<PrintService_PropDict> dict;
};

class PrintService_getSpotColorAllInfoListData
    : public PrintServiceRequest<PrintService_getSpotColorAllInfoListData,
                                 PrintService_getSpotColorAllInfoListDataResponse> {
 public:
  static constexpr const char* kOperationName = "getSpotColorAllInfoListData";
  std::shared_ptr<PrintService_PropDict> dict;
};

class PrintService_getColorSubstListData
    : public PrintServiceRequest<PrintService_getColorSubstListData,
                                 PrintService_getColorSubstListDataResponse> {
 public:
  static constexpr const char* kOperationName = "getColorSubstListData";
  std::shared_ptr<PrintService_PropDict> dict;
};

class PrintService_GetJobResourceList
    : public PrintServiceRequest<PrintService_GetJobResourceList, PrintService_GetJobResourceListResponse> {
 public:
  static constexpr const char* kOperationName = "GetJobResourceList";
  // Written in decimal as the type element, so the default 0 sends <type>0</type>.
  int type = 0;
  std::optional<std::string> select;

  // The resource type is the one field that reaches the wire.
  std::string soapEnvelope() const { return envelopeWith(std::to_string(type)); }
};

class PrintService_getCalibFileList
    : public PrintServiceRequest<PrintService_getCalibFileList, PrintService_getCalibFileListResponse> {
 public:
  static constexpr const char* kOperationName = "getCalibFileList";
  std::shared_ptr<PrintService_PropDict> initDict;
};

class PrintService_getDensityAdjustProfileList
    : public PrintServiceRequest<PrintService_getDensityAdjustProfileList,
                                 PrintService_getDensityAdjustProfileListResponse> {
 public:
  static constexpr const char* kOperationName = "getDensityAdjustProfileList";
  std::optional<int> iotId;
  std::optional<std::string> resourceSet;
};

class PrintService_getUserTrcProfileList
    : public PrintServiceRequest<PrintService_getUserTrcProfileList,
                                 PrintService_getUserTrcProfileListResponse> {
 public:
  static constexpr const char* kOperationName = "getUserTrcProfileList";
  std::optional<int> iotId;
  std::optional<std::string> resourceSet;
};

class PrintService_getFontList
    : public PrintServiceRequest<PrintService_getFontList, PrintService_getFontListResponse> {
 public:
  static constexpr const char* kOperationName = "getFontList";
  std::optional<std::string> lang;
};

class PrintService_getOutputProfileList
    : public PrintServiceRequest<PrintService_getOutputProfileList,
                                 PrintService_getOutputProfileListResponse> {
 public:
  static constexpr const char* kOperationName = "getOutputProfileList";
  std::optional<int> iotId;
};

class PrintService_getRGBInputProfileList
    : public PrintServiceRequest<PrintService_getRGBInputProfileList,
                                 PrintService_getRGBInputProfileListResponse> {
 public:
  // Has no parameters, so the operation element is written empty and self-closing.
  static constexpr const char* kOperationName = "getRGBInputProfileList";
};

class PrintService_getCMYKInputProfileList
    : public PrintServiceRequest<PrintService_getCMYKInputProfileList,
                                 PrintService_getCMYKInputProfileListResponse> {
 public:
  static constexpr const char* kOperationName = "getCMYKInputProfileList";
};

class PrintService_getDeviceLinkFileList
    : public PrintServiceRequest<PrintService_getDeviceLinkFileList,
                                 PrintService_getDeviceLinkFileListResponse> {
 public:
  static constexpr const char* kOperationName = "getDeviceLinkFileList";
  std::shared_ptr<PrintService_PropDict> initDict;
};
