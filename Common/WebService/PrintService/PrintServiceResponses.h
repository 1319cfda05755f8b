/*
 * Reads a reply's operation element into a typed record without parsing code for each record. Each
 * record derives from PrintServiceResponseRecord with itself as Self and returns its fields as a
 * tuple of element-name and member-pointer pairs. deserializeNode walks the element's children,
 * matches each local name against every pair, and calls the PrintService_readField overload chosen
 * by the member's type. A field is thus added as a member plus one pair in fields().
 */
#pragma once
// The response records of the print service: one per operation, named
// "PrintService_" and the element that answers the operation. A result field
// reads its element's text through its enumeration (0 when the element is
// missing); the data fields are property containers. A record only lists its
// fields and the child elements they are read from; the reading is shared.

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "Common/WebService/PrintService/PrintServiceResults.h"
#include "Common/WebService/PrintService/PrintService_PropArray.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"
#include "Common/WebService/PrintService/SoapXml.h"
#include "Common/WebService/PrintService/USBoolean.h"

// Reads one child element into a field, as the field's type says.
void PrintService_readField(PrintService_ServiceResult& field, const xmlNode* node);
void PrintService_readField(PrintService_ResourceResult& field, const xmlNode* node);
void PrintService_readField(PrintService_CmsResResult& field, const xmlNode* node);
void PrintService_readField(std::shared_ptr<PrintService_PropArray>& field, const xmlNode* node);
void PrintService_readField(std::shared_ptr<PrintService_PropDict>& field, const xmlNode* node);
void PrintService_readField(std::optional<USBoolean>& field, const xmlNode* node);
// A record field whose type has no overload here makes deserializeNode fail to compile, so a new
// field type needs its reader declared and defined.
void PrintService_readField(std::optional<double>& field, const xmlNode* node);

// A field of a response record and the child element it is read from.
template <class Record, class T>
struct PrintServiceResponseField {
  // Compared with each child's local name, so the child's namespace prefix does not matter.
  std::string_view element;
  // Points into the record type, so one field list serves every instance.
  T Record::*member;
};

// What every response record shares: its type name and its reader. Self
// lists its fields in fields(), a tuple of PrintServiceResponseField.
template <class Self>
class PrintServiceResponseRecord : public PrintServiceBodyPart {
 public:
  // For example, "PrintService_getFontListResponse".
  std::string recordTypeName() const override { return std::string("PrintService_") + Self::kElementName; }

  // Takes the operation element itself, not Body or Envelope, and returns a new, non-null record
  // even when no child matches.
  static std::shared_ptr<Self> deserializeNode(const xmlNode* node) {
    // Starts from the member defaults, so a field whose element is absent keeps its _none value,
    // null pointer or empty optional.
    auto record = std::make_shared<Self>();
    for (const xmlNode* child : SoapXml::elementChildren(node)) {
      std::string_view name = SoapXml::localName(child);
      // The fold tests every field against this child, so two fields with one element name would
      // both be read, and a child that no field names is ignored.
      std::apply(
          [&](const auto&... field) {
            ((name == field.element ? PrintService_readField((*record).*field.member, child) : void()), ...);
          },
          Self::fields());
    }
    // Repeated children of one name are each read, and the last assignment stays.
    return record;
  }

 protected:
  using Record = Self;
  // Deduces T from the member pointer, so records write field("status", &Record::status) without
  // naming the type.
  template <class T>
  static constexpr PrintServiceResponseField<Self, T> field(std::string_view element, T Self::*member) {
    return {element, member};
  }
};

class PrintService_getStackerInfoListResponse
    : public PrintServiceResponseRecord<PrintService_getStackerInfoListResponse> {
 public:
  static constexpr const char* kElementName = "getStackerInfoListResponse";
  // Stays PrintService_ServiceResult_none when the reply has no status element.
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  // Read from an element named "ary", spelled differently from the "arry" and "resInfo" of other
  // records.
  std::shared_ptr<PrintService_PropArray> ary;

  static auto fields() { return std::tuple{field("status", &Record::status), field("ary", &Record::ary)}; }
};

class PrintService_getFeederInfoListResponse
    : public PrintServiceResponseRecord<PrintService_getFeederInfoListResponse> {
 public:
  static constexpr const char* kElementName = "getFeederInfoListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> ary;

  static auto fields() { return std::tuple{field("status", &Record::status), field("ary", &Record::ary)}; }
};

class PrintService_GetJobFolderListResponse
    : public PrintServiceResponseRecord<PrintService_GetJobFolderListResponse> {
 public:
  static constexpr const char* kElementName = "GetJobFolderListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropDict> dict;

  // Here the data field is a dictionary, not an array.
  static auto fields() { return std::tuple{field("status", &Record::status), field("dict", &Record::dict)}; }
};

class PrintService_getPrePostDeviceResponse
    : public PrintServiceResponseRecord<PrintService_getPrePostDeviceResponse> {
 public:
  static constexpr const char* kElementName = "getPrePostDeviceResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropDict> dict;

  static auto fields() { return std::tuple{field("status", &Record::status), field("dict", &Record::dict)}; }
};

class PrintService_getCmsSpotGetAllListDataResponse
    : public PrintServiceResponseRecord<PrintService_getCmsSpotGetAllListDataResponse> {
 public:
  static constexpr const char* kElementName = "getCmsSpotGetAllListDataResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getSpotColorAllInfoListDataResponse
    : public PrintServiceResponseRecord<PrintService_getSpotColorAllInfoListDataResponse> {
 public:
  static constexpr const char* kElementName = "getSpotColorAllInfoListDataResponse";
  // The ResourceResult type selects a different enumeration reader from the ServiceResult used by
  // the stacker and feeder records.
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getColorSubstListDataResponse
    : public PrintServiceResponseRecord<PrintService_getColorSubstListDataResponse> {
 public:
  static constexpr const char* kElementName = "getColorSubstListDataResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_GetJobResourceListResponse
    : public PrintServiceResponseRecord<PrintService_GetJobResourceListResponse> {
 public:
  static constexpr const char* kElementName = "GetJobResourceListResponse";
  PrintService_ServiceResult status = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;
  // Stays empty unless a bResult element is present; its text is read through USBoolean.
  std::optional<USBoolean> bResult;
  // The text is read by USNumber into a double.
  std::optional<double> nDetail;

  static auto fields() {
    // Four children are recognized, in any order in the reply, since each child is matched by
    // name.
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo),
                      field("bResult", &Record::bResult), field("nDetail", &Record::nDetail)};
  }
};

class PrintService_getCalibFileListResponse
    : public PrintServiceResponseRecord<PrintService_getCalibFileListResponse> {
 public:
  static constexpr const char* kElementName = "getCalibFileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  // Read from "arry", as in getDeviceLinkFileListResponse.
  std::shared_ptr<PrintService_PropArray> arry;

  static auto fields() { return std::tuple{field("status", &Record::status), field("arry", &Record::arry)}; }
};

class PrintService_getDensityAdjustProfileListResponse
    : public PrintServiceResponseRecord<PrintService_getDensityAdjustProfileListResponse> {
 public:
  static constexpr const char* kElementName = "getDensityAdjustProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getUserTrcProfileListResponse
    : public PrintServiceResponseRecord<PrintService_getUserTrcProfileListResponse> {
 public:
  static constexpr const char* kElementName = "getUserTrcProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getFontListResponse : public PrintServiceResponseRecord<PrintService_getFontListResponse> {
 public:
  static constexpr const char* kElementName = "getFontListResponse";
  // This record's result element is named "result", not "status".
  PrintService_ServiceResult result = PrintService_ServiceResult_none;
  std::shared_ptr<PrintService_PropArray> stdFontList;
  std::shared_ptr<PrintService_PropArray> optFontList;

  static auto fields() {
    // Two separate arrays, each filled from its own element.
    return std::tuple{field("result", &Record::result), field("stdFontList", &Record::stdFontList),
                      field("optFontList", &Record::optFontList)};
  }
};

class PrintService_getOutputProfileListResponse
    : public PrintServiceResponseRecord<PrintService_getOutputProfileListResponse> {
 public:
  static constexpr const char* kElementName = "getOutputProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getRGBInputProfileListResponse
    : public PrintServiceResponseRecord<PrintService_getRGBInputProfileListResponse> {
 public:
  static constexpr const char* kElementName = "getRGBInputProfileListResponse";
  // resInfo stays null when the reply has no resInfo element.
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getCMYKInputProfileListResponse
    : public PrintServiceResponseRecord<PrintService_getCMYKInputProfileListResponse> {
 public:
  static constexpr const char* kElementName = "getCMYKInputProfileListResponse";
  PrintService_ResourceResult status = PrintService_ResourceResult_none;
  std::shared_ptr<PrintService_PropArray> resInfo;

  static auto fields() {
    return std::tuple{field("status", &Record::status), field("resInfo", &Record::resInfo)};
  }
};

class PrintService_getDeviceLinkFileListResponse
    : public PrintServiceResponseRecord<PrintService_getDeviceLinkFileListResponse> {
 public:
  static constexpr const char* kElementName = "getDeviceLinkFileListResponse";
  // The only record with a CmsResResult status.
  PrintService_CmsResResult status = PrintService_CmsResResult_none;
  std::shared_ptr<PrintService_PropArray> arry;

  static auto fields() { return std::tuple{field("status", &Record::status), field("arry", &Record::arry)}; }
};
