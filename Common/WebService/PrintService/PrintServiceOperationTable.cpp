/*
 * Holds the sixteen operations as constant rows and writes each request envelope from a row.
 * row<Request> takes the operation name, the response element and the reader straight from the
 * request type and its Response, so the rows use the same names as the records. envelope walks a
 * row's parameters in order, turns each into XML by its form, and wraps the result in the SOAP
 * frame.
 */
#include "Common/WebService/PrintService/PrintServiceOperationTable.h"

#include <array>

#include "Common/WebService/PrintService/PrintServiceRequests.h"

namespace {

using Parameter = PrintServiceRequestParameter;
using Form = PrintServiceRequestParameter::Form;
using Operation = PrintServiceOperationTable::Operation;

// Dictionary entries are written in this order, and an empty value becomes a self-closing val
// element. These arrays are static, so the spans stored in the rows stay valid for the life of the
// program.
constexpr PrintServiceRequestDictItem kCmsSpotItems[] = {{"Print", "xsd:string", "1"},
                                                         {"ColorMode", "xsd:int", "0"},
                                                         {"ProfileType", "xsd:string", ""},
                                                         {"ProfileName", "xsd:string", ""},
                                                         {"Intent", "xsd:int", "2"},
                                                         {"iotId", "xsd:unsignedInt", "1"},
                                                         {"IsWithouDelete", "xsd:boolean", "true"}};
constexpr PrintServiceRequestDictItem kUnsignedIotIdLower[] = {{"iotId", "xsd:unsignedInt", "1"}};
constexpr PrintServiceRequestDictItem kIntIotId[] = {{"IotId", "xsd:int", "1"}};
constexpr PrintServiceRequestDictItem kUnsignedIotId[] = {{"IotId", "xsd:unsignedInt", "1"}};

constexpr Parameter kIotId[] = {{"iotId", Form::Text, "1", {}}};
constexpr Parameter kIotIdAndResourceSet[] = {{"iotId", Form::Text, "1", {}},
                                              {"resourceSet", Form::Text, "SYSTEM_DEFAULT", {}}};
constexpr Parameter kCmsSpotDict[] = {{"dict", Form::PropDict, {}, kCmsSpotItems}};
constexpr Parameter kSpotColorDict[] = {{"dict", Form::PropDict, {}, kUnsignedIotIdLower}};
constexpr Parameter kColorSubstDict[] = {{"dict", Form::PropDict, {}, kIntIotId}};
constexpr Parameter kJobResource[] = {{"type", Form::RecordText, {}, {}},
                                      {"select", Form::Text, "SYSTEM_DEFAULT", {}}};
constexpr Parameter kCalibInitDict[] = {{"initDict", Form::PropDict, {}, kUnsignedIotId}};
constexpr Parameter kDeviceLinkInitDict[] = {{"initDict", Form::PropDict, {}, kIntIotId}};
constexpr Parameter kLang[] = {{"lang", Form::Text, "ja-HJP", {}}};

// Adapts each response record's deserializeNode to the single reader type the rows store,
// converting the record pointer to its PrintServiceBodyPart base.
template <class Response>
std::shared_ptr<PrintServiceBodyPart> read(const xmlNode* element) {
  return Response::deserializeNode(element);
}

// A row for the request record: its operation, the given parameters, and its
// response record's element and reader.
template <class Request>
constexpr Operation row(std::span<const Parameter> parameters) {
  return {Request::kOperationName, parameters, Request::Response::kElementName,
          &read<typename Request::Response>};
}

// The element type is deduced from the rows. An operation given {} has no parameters, so its
// element is written self-closing.
const std::array kOperations = {
    row<PrintService_getStackerInfoList>(kIotId),
    row<PrintService_getFeederInfoList>(kIotId),
    row<PrintService_getJobFolderList>({}),
    row<PrintService_getPrePostDeviceList>(kIotId),
    row<PrintService_getCmsSpotGetAllListData>(kCmsSpotDict),
    row<PrintService_getSpotColorAllInfoListData>(kSpotColorDict),
    row<PrintService_getColorSubstListData>(kColorSubstDict),
    row<PrintService_GetJobResourceList>(kJobResource),
    row<PrintService_getCalibFileList>(kCalibInitDict),
    row<PrintService_getDensityAdjustProfileList>(kIotIdAndResourceSet),
    row<PrintService_getUserTrcProfileList>(kIotIdAndResourceSet),
    row<PrintService_getFontList>(kLang),
    row<PrintService_getOutputProfileList>(kIotId),
    row<PrintService_getRGBInputProfileList>({}),
    row<PrintService_getCMYKInputProfileList>({}),
    row<PrintService_getDeviceLinkFileList>(kDeviceLinkInitDict),
};

// Texts are inserted as given, without escaping, so they must already be valid XML character data.
std::string simple(std::string_view name, std::string_view text) {
  std::string element(name);
  return "<" + element + ">" + std::string(text) + "</" + element + ">";
}

std::string propDict(std::string_view name, std::span<const PrintServiceRequestDictItem> items) {
  std::string element(name);
  std::string text = "<" + element + " d=\"0\">";
  for (const auto& item : items) {
    std::string val = "<val xsi:type=\"" + std::string(item.type) + "\"";
    // For {"Intent", "xsd:int", "2"} this writes <item key="Intent"><val
    // xsi:type="xsd:int">2</val></item>; an empty value gives <val xsi:type="xsd:string"/>.
    val += item.value.empty() ? "/>" : ">" + std::string(item.value) + "</val>";
    text += "<item key=\"" + std::string(item.key) + "\">" + val + "</item>";
  }
  return text + "</" + element + ">";
}

}  // namespace

std::span<const Operation> PrintServiceOperationTable::all() { return kOperations; }

const Operation* PrintServiceOperationTable::named(std::string_view name) {
  // A linear search that returns the first row whose name matches exactly, with case counted.
  for (const Operation& operation : kOperations)
    if (operation.name == name) return &operation;
  return nullptr;
}

// The fixed frame of every request: SOAP 1.1, no header, no XML declaration,
// no white space.
std::string PrintServiceOperationTable::envelope(const Operation& operation, std::string_view recordText) {
  std::string content;
  for (const Parameter& parameter : operation.parameters) {
    switch (parameter.form) {
      case Form::Text:
        content += simple(parameter.element, parameter.text);
        break;
      // Only GetJobResourceList's type parameter has this form; for every other row, recordText is
      // ignored.
      case Form::RecordText:
        content += simple(parameter.element, recordText);
        break;
      case Form::PropDict:
        content += propDict(parameter.element, parameter.items);
        break;
    }
  }
  const std::string name(operation.name);
  std::string element = content.empty()
                            ? "<" + name + " xmlns=\"tavrin:rvsl\"/>"
                            : "<" + name + " xmlns=\"tavrin:rvsl\">" + content + "</" + name + ">";
  // The xsi and xsd prefixes are declared on Body so that the dictionaries' xsi:type attributes
  // resolve, and the operation element's default namespace also covers its parameter elements.
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<s:Body xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
         element + "</s:Body></s:Envelope>";
}
