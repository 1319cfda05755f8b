/*
 * Writes each request's SOAP envelope from texts spelled out here. envelope frames the operation
 * element, simple writes one element with its text, and propDict writes a property dictionary.
 * Every operation's content is fixed except GetJobResourceList's, whose type number is written in
 * decimal.
 */
#include "Common/WebService/PrintService/PrintServiceRequests.h"

#include <initializer_list>

namespace {

// The fixed frame of every request: SOAP 1.1, no header, no XML declaration,
// no white space.
std::string envelope(const std::string& operation, const std::string& content) {
  // With no content, the operation element closes itself, as for getJobFolderList.
  std::string element = content.empty()
                            ? "<" + operation + " xmlns=\"tavrin:rvsl\"/>"
                            : "<" + operation + " xmlns=\"tavrin:rvsl\">" + content + "</" + operation + ">";
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<s:Body xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
         element + "</s:Body></s:Envelope>";
}

std::string simple(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

struct DictItem {
  const char* key;
  const char* type;
  const char* value;
};

// A property dictionary of a request: d="0" and one item per entry, the
// value's XML Schema type in its "xsi:type".
std::string propDict(const std::string& name, std::initializer_list<DictItem> items) {
  std::string text = "<" + name + " d=\"0\">";
  for (const DictItem& item : items) {
    std::string val = std::string("<val xsi:type=\"") + item.type + "\"";
    // An empty value string gives a self-closing val; any other value is written between the tags
    // without escaping.
    val += *item.value ? ">" + std::string(item.value) + "</val>" : "/>";
    text += std::string("<item key=\"") + item.key + "\">" + val + "</item>";
  }
  return text + "</" + name + ">";
}

}  // namespace

// iotId is always sent as 1, whatever the record's iotId field holds.
std::string PrintService_getStackerInfoList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1"));
}

std::string PrintService_getFeederInfoList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1"));
}

std::string PrintService_getJobFolderList::soapEnvelope() const { return envelope(kOperationName, ""); }

std::string PrintService_getPrePostDeviceList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1"));
}

std::string PrintService_getCmsSpotGetAllListData::soapEnvelope() const {
  // Entries are written in the order listed here, so the dictionary's item order is this order.
  return envelope(kOperationName, propDict("dict", {{"Print", "xsd:string", "1"},
                                                    {"ColorMode", "xsd:int", "0"},
                                                    {"ProfileType", "xsd:string", ""},
                                                    {"ProfileName", "xsd:string", ""},
                                                    {"Intent", "xsd:int", "2"},
                                                    {"iotId", "xsd:unsignedInt", "1"},
                                                    {"IsWithouDelete", "xsd:boolean", "true"}}));
}

std::string PrintService_getSpotColorAllInfoListData::soapEnvelope() const {
  return envelope(kOperationName, propDict("dict", {{"iotId", "xsd:unsignedInt", "1"}}));
}

std::string PrintService_getColorSubstListData::soapEnvelope() const {
  return envelope(kOperationName, propDict("dict", {{"IotId", "xsd:int", "1"}}));
}

std::string PrintService_GetJobResourceList::soapEnvelope() const {
  // For type 3, the content is <type>3</type><select>SYSTEM_DEFAULT</select>; the record's select
  // field is not used.
  return envelope(kOperationName, simple("type", std::to_string(type)) + simple("select", "SYSTEM_DEFAULT"));
}

std::string PrintService_getCalibFileList::soapEnvelope() const {
  return envelope(kOperationName, propDict("initDict", {{"IotId", "xsd:unsignedInt", "1"}}));
}

std::string PrintService_getDensityAdjustProfileList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1") + simple("resourceSet", "SYSTEM_DEFAULT"));
}

std::string PrintService_getUserTrcProfileList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1") + simple("resourceSet", "SYSTEM_DEFAULT"));
}

std::string PrintService_getFontList::soapEnvelope() const {
  return envelope(kOperationName, simple("lang", "ja-HJP"));
}

std::string PrintService_getOutputProfileList::soapEnvelope() const {
  return envelope(kOperationName, simple("iotId", "1"));
}

std::string PrintService_getRGBInputProfileList::soapEnvelope() const { return envelope(kOperationName, ""); }

std::string PrintService_getCMYKInputProfileList::soapEnvelope() const {
  return envelope(kOperationName, "");
}

std::string PrintService_getDeviceLinkFileList::soapEnvelope() const {
  return envelope(kOperationName, propDict("initDict", {{"IotId", "xsd:int", "1"}}));
}
