/*
 * Fetches named lists from the print server and flattens the property trees of its replies into
 * platform arrays of text entries. A public getter passes a request and a fill step to
 * _buildChecked, which checks each record's result. _build validates the host through
 * _prepareCall, runs the operation synchronously, picks out the records of the response type and
 * walks them, and the add helpers read their dictionaries and arrays into the list. _lastFailure
 * is the state all steps share: _prepareCall clears it and any failure sets it. listNamed reaches
 * each getter by name through kNamedLists.
 */
#include "Common/WebService/PrintService/WebServiceClient.h"

#include <algorithm>
#include <initializer_list>

#include "Common/WebService/PrintService/PrintServiceSoap.h"
#include "Common/WebService/PrintService/PrintService_PropArray.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"
#include "Common/WebService/PrintService/PrintService_PropKeyValue.h"
#include "Common/WebService/PrintService/SOAPFault.h"
#include "platform/Bundle.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/URL.h"

namespace {

using platform::Array;
using platform::Value;

// E.g. entry({"A4", "Type"}) gives the two-element array ["A4", "Type"], with the texts in the
// order passed.
Value entry(std::initializer_list<std::string> texts) {
  Array array;
  for (const std::string& text : texts) array.emplace_back(text);
  return Value(std::move(array));
}

template <class T>
const T* itemAs(const PrintService_PropItem& item) {
  // Null when the item is text, another container type or a null pointer; the result borrows from
  // the item's shared_ptr.
  auto* held = std::get_if<std::shared_ptr<T>>(&item);
  return held && *held ? held->get() : nullptr;
}

// The key-value entries of a dictionary, in order; other items are skipped.
std::vector<const PrintService_PropKeyValue*> entriesOf(const PrintService_PropDict* dict) {
  std::vector<const PrintService_PropKeyValue*> entries;
  // A null dictionary gives no entries, so callers can pass a record's pointer without checking
  // it.
  if (!dict) return entries;
  for (const auto& item : dict->item)
    if (auto* keyValue = itemAs<PrintService_PropKeyValue>(item)) entries.push_back(keyValue);
  return entries;
}

// The dictionaries of an array, in order; other items are skipped.
std::vector<const PrintService_PropDict*> dictionariesOf(const PrintService_PropArray* array) {
  std::vector<const PrintService_PropDict*> dictionaries;
  if (!array) return dictionaries;
  for (const auto& item : array->item)
    if (auto* dict = itemAs<PrintService_PropDict>(item)) dictionaries.push_back(dict);
  return dictionaries;
}

// [value, key] for every text entry with the key, in every dictionary.
void addPairs(Array& list, const PrintService_PropArray* array, std::string_view key) {
  // Only entries directly in each dictionary count, and an entry whose value is a container is
  // skipped; two dictionaries with "Type" set to "Tray1" and "Tray2" give [["Tray1", "Type"],
  // ["Tray2", "Type"]].
  for (const auto* dict : dictionariesOf(array))
    for (const auto* keyValue : entriesOf(dict))
      if (keyValue->keyText() && keyValue->valText() && *keyValue->keyText() == key)
        list.push_back(entry({*keyValue->valText(), *keyValue->keyText()}));
}

using Keys = std::vector<std::string_view>;

// One entry per dictionary: the values of the entries whose key is one of
// keys, in the dictionary's order; a value that is no text counts as empty.
void addValues(Array& list, const PrintService_PropArray* array, const std::vector<std::string_view>& keys) {
  // A dictionary with none of the keys still adds an empty entry, so entries match dictionaries
  // one to one.
  for (const auto* dict : dictionariesOf(array)) {
    Array values;
    for (const auto* keyValue : entriesOf(dict)) {
      const std::string* key = keyValue->keyText();
      // Values follow the dictionary's order, not the order of keys, and a repeated key adds its
      // value again; a missing key just shortens the entry.
      if (!key || std::find(keys.begin(), keys.end(), *key) == keys.end()) continue;
      const std::string* value = keyValue->valText();
      values.emplace_back(value ? *value : std::string());
    }
    list.emplace_back(std::move(values));
  }
}

// Whether the endpoint URL is exactly the host and the port, so that no host
// text can smuggle a path, a user or another port into the request.
bool isPlainEndpoint(const platform::URL& url, std::string host, int port) {
  // The brackets that convertUrlAddress puts around an IPv6 address are dropped before the host is
  // compared with encodedHost.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  return url.scheme() == "http" && !url.userInfo() && url.encodedHost() == host && url.port() == port &&
         url.path().empty() && !url.query() && !url.fragment();
}

}  // namespace

std::string WebServiceClient::convertUrlAddress(const std::string& host) {
  // Brackets go around a host that has a colon and no bracket yet: "fe80::1" becomes "[fe80::1]",
  // while "[::1]" and "printer" stay as they are.
  std::string address =
      host.find(':') != std::string::npos && host.find('[') == std::string::npos ? "[" + host + "]" : host;
  // The host comes decoded from the device URI: a "%" left as it is would be
  // decoded a second time and name another host. In an IPv6 address it is the
  // zone separator.
  std::string escaped;
  // E.g. "fe80::1%en0" ends up as "[fe80::1%25en0]".
  for (char c : address) escaped += c == '%' ? std::string("%25") : std::string(1, c);
  return escaped;
}

std::string WebServiceClient::endpointForHost(const std::string& host) const {
  return "http://" + convertUrlAddress(host) + ":" + std::to_string(_port);
}

bool WebServiceClient::isCommunicationPossible() {
  auto bundle = platform::Bundle::mainBundle();
  // Without a main bundle nothing is excluded; otherwise the bundle name is matched against the
  // two texts as case-sensitive substrings.
  if (!bundle) return true;
  std::string name = bundle->bundleName();
  return name.find("Adobe Reader") == std::string::npos && name.find("Acrobat") == std::string::npos;
}

// answerNone tells _build how to fail: true, set for the host and application checks, means return
// none; false with a null binding means an empty list.
std::shared_ptr<PrintServiceSoap> WebServiceClient::_prepareCall(const std::optional<std::string>& host,
                                                                 bool* answerNone) {
  // Cleared first so that a failure text from an earlier call never describes this one.
  _lastFailure.reset();
  *answerNone = true;
  if (!host || host->empty()) {
    _lastFailure = "no print server host";
    return nullptr;
  }
  if (!isCommunicationPossible()) {
    _lastFailure = "this application may not contact the print server";
    return nullptr;
  }
  *answerNone = false;
  std::string endpoint = endpointForHost(*host);
  auto url = platform::URL::parse(endpoint);
  // The escaped host is checked, which is the same text that endpointForHost put into the URL.
  if (!url || !isPlainEndpoint(*url, convertUrlAddress(*host), _port)) {
    platform::systemLog(
        platform::format("### ## not a print server host: %@", platform::escapeForLog(*host)));
    _lastFailure = "not a print server host: " + *host;
    return nullptr;
  }
  auto binding = PrintService::PrintServiceSoap(endpoint);
  binding->logXMLInOut = true;
  // The binding keeps its own timeout unless one was set on this client.
  if (_timeout) binding->defaultTimeout = *_timeout;
  binding->authUsername = _authUsername;
  binding->authPassword = _authPassword;
  return binding;
}

bool WebServiceClient::_checkResult(int result, const std::string& resultText, bool log) {
  // 1 is the only success value; e.g. result 3 with the text "Busy" leaves "the print server
  // answered Busy (3)". log decides only whether the system log is written, and _lastFailure is
  // set either way.
  if (result == 1) return true;
  if (log) platform::systemLog(platform::format("### PrintService error: %d", result));
  _lastFailure = platform::format("the print server answered %@ (%d)",
                                  resultText.empty() ? "no result" : resultText, result);
  return false;
}

// Calls the operation of the request and hands every response record of its
// own type to walk(list, record), which answers whether to go on.
template <class Request, class Walk>
std::optional<platform::Array> WebServiceClient::_build(const std::optional<std::string>& host,
                                                        std::shared_ptr<Request> parameters, Walk walk) {
  using Response = typename Request::Response;
  bool answerNone = false;
  auto binding = _prepareCall(host, &answerNone);
  // No host, or an application that may not call the server: none, with _lastFailure saying why.
  if (answerNone) return std::nullopt;
  platform::Array list;
  // A host refused by _prepareCall gives an empty list, not none.
  if (!binding) return list;
  // The binding itself is the response delegate, held through a weak_ptr, so this delegate
  // reference adds no ownership.
  auto operation = std::make_shared<PrintServiceSoapRequestOperation<Request>>(
      binding, std::weak_ptr<PrintServiceSoapResponseDelegate>(binding), std::move(parameters));
  auto response = binding->performSynchronousOperation(operation);
  // Only records of the request's response type are kept, in reply order; faults and other parts
  // are left out.
  auto records = response->template bodyPartsOfType<Response>();
  // A response error takes precedence over the record checks, and any records still found are
  // walked below.
  if (response->error) {
    _lastFailure = response->error->description();
  } else if (records.empty()) {
    auto faults = response->template bodyPartsOfType<SOAPFault>();
    // A reply without records reports its first SOAP fault in short form; otherwise the failure
    // names the missing response element.
    _lastFailure = faults.empty() ? "the reply holds no " + std::string(Response::kElementName)
                                  : "SOAP fault: " + faults.front()->simpleFaultString();
  }
  // When walk returns false the loop stops, and entries already added by earlier records stay in
  // the list.
  for (const auto& record : records)
    if (!walk(list, *record)) break;
  return list;
}

namespace {

// A record's result, whether the record calls it "status" or "result".
template <class Record>
auto resultOf(const Record& record) {
  // The requires expression picks the member at compile time: a record with "result" uses it, and
  // any other record must have "status". Only the chosen branch is compiled, so the auto return
  // type follows it.
  if constexpr (requires { record.result; })
    return record.result;
  else
    return record.status;
}

// There is one overload for each result enum, and resultText(result) in _buildChecked picks it by
// the type that resultOf returns.
std::string resultText(PrintService_ServiceResult value) {
  return PrintService_ServiceResult_stringFromEnum(value);
}
std::string resultText(PrintService_ResourceResult value) {
  return PrintService_ResourceResult_stringFromEnum(value);
}
std::string resultText(PrintService_CmsResResult value) {
  return PrintService_CmsResResult_stringFromEnum(value);
}

// [value, key] for every text entry directly in the dictionary.
void addTextEntries(Array& list, const PrintService_PropDict* dict) {
  // Entries without a key, or whose value is a container, are skipped.
  for (const auto* keyValue : entriesOf(dict))
    if (keyValue->keyText() && keyValue->valText())
      list.push_back(entry({*keyValue->valText(), *keyValue->keyText()}));
}

// The common folder, then [name, name] for every folder of "FolderArray".
void addJobFolders(Array& list, const PrintService_PropDict* dict) {
  for (const auto* keyValue : entriesOf(dict)) {
    if (!keyValue->keyText() || *keyValue->keyText() != "FolderArray") continue;
    auto bundle = platform::Bundle::mainBundle();
    // The bundle's localized text when there is a bundle, else the key itself.
    std::string common = bundle ? bundle->localizedString("#共通") : std::string("#共通");
    list.push_back(entry({common, ""}));
    // The common entry is added even when the value is no array; after it come text items only, so
    // ["A", "B"] adds ["A", "A"] and ["B", "B"].
    if (const auto* folders = keyValue->val ? itemAs<PrintService_PropArray>(*keyValue->val) : nullptr)
      for (const auto& item : folders->item)
        if (const std::string* name = PrintService_itemText(item)) list.push_back(entry({*name, *name}));
    break;  // one common folder, whatever the server repeats
  }
}

// [index "-" name, "CustomPaper" index] for every paper of "CustomPaperArray".
void addCustomPapers(Array& list, const PrintService_PropDict* dict) {
  for (const auto* keyValue : entriesOf(dict)) {
    if (!keyValue->keyText() || *keyValue->keyText() != "CustomPaperArray" || !keyValue->val) continue;
    // Unlike the folders, every "CustomPaperArray" entry is read, and a value that is no array
    // gives no dictionaries.
    for (const auto* paper : dictionariesOf(itemAs<PrintService_PropArray>(*keyValue->val))) {
      // The index comes before the name in each dictionary;
      // a name without one names no paper.
      std::optional<std::string> index;
      for (const auto* field : entriesOf(paper)) {
        if (!field->keyText() || !field->valText()) continue;
        // index is reset for each dictionary and kept for later names: Index "2" then Name
        // "Poster" gives ["2-Poster", "CustomPaper2"], and a second Name reuses "2".
        if (*field->keyText() == "Index")
          index = *field->valText();
        else if (*field->keyText() == "Name" && index)
          list.push_back(entry({platform::format("%@-%@", *index, *field->valText()),
                                platform::format("CustomPaper%@", *index)}));
      }
    }
  }
}

const Keys kJobResourceKeys{"JobRecListName", "JobRecListComment", "JobRecListDateTimeValue"};
const Keys kFontKeys{"DisplayName", "FontName"};
const Keys kProfileKeys{"Name", "Comment", "UpdatedDateTime"};
const Keys kDeviceLinkKeys{"Name", "Comment", "ModifyTime"};
const Keys kCalibrationKeys{"FileName", "Comment", "UpdatedDateTime"};

}  // namespace

template <class Request, class Fill>
std::optional<platform::Array> WebServiceClient::_buildChecked(const std::optional<std::string>& host,
                                                               std::shared_ptr<Request> parameters,
                                                               OnFailure onFailure, Fill fill) {
  // The lambda captures by reference, which holds because _build calls it before returning. Each
  // record's result is checked before its fill step runs: a failing record adds nothing and stops
  // the walk, while entries from earlier records stay. onFailure only decides whether the failure
  // also goes to the system log.
  return _build(host, std::move(parameters), [&](Array& list, const typename Request::Response& record) {
    const auto result = resultOf(record);
    if (!_checkResult(result, resultText(result), onFailure == OnFailure::Log)) return false;
    fill(list, record);
    return true;
  });
}

std::optional<platform::Array> WebServiceClient::getStackerInfoList(const std::optional<std::string>& host) {
  return _buildChecked(host, std::make_shared<PrintService_getStackerInfoList>(), OnFailure::Log,
                       [](Array& list, const auto& record) { addPairs(list, record.ary.get(), "Type"); });
}

std::optional<platform::Array> WebServiceClient::getFeederInfoList(const std::optional<std::string>& host) {
  return _buildChecked(host, std::make_shared<PrintService_getFeederInfoList>(), OnFailure::Quiet,
                       [](Array& list, const auto& record) { addPairs(list, record.ary.get(), "Number"); });
}

// Sends the same request as getPrePostDeviceList but reads it differently: here the reply's direct
// text entries, there its custom papers.
std::optional<platform::Array> WebServiceClient::getDeviceList(const std::optional<std::string>& host) {
  return _buildChecked(host, std::make_shared<PrintService_getPrePostDeviceList>(), OnFailure::Log,
                       [](Array& list, const auto& record) { addTextEntries(list, record.dict.get()); });
}

std::optional<platform::Array> WebServiceClient::getJobFolderList(const std::optional<std::string>& host) {
  return _buildChecked(host, std::make_shared<PrintService_getJobFolderList>(), OnFailure::Quiet,
                       [](Array& list, const auto& record) { addJobFolders(list, record.dict.get()); });
}

std::optional<platform::Array> WebServiceClient::getPrePostDeviceList(
    const std::optional<std::string>& host) {
  return _buildChecked(host, std::make_shared<PrintService_getPrePostDeviceList>(), OnFailure::Quiet,
                       [](Array& list, const auto& record) { addCustomPapers(list, record.dict.get()); });
}

// A job resource reply counts as failed when its status is neither none nor
// "OK", when it has a detail that is not 0, or when it has neither; its
// entries are still added, and the walk stops after it.
std::optional<platform::Array> WebServiceClient::GetJobResourceList(const std::optional<std::string>& host,
                                                                    int resourceType) {
  auto parameters = std::make_shared<PrintService_GetJobResourceList>();
  parameters->type = resourceType;
  parameters->select = "SYSTEM_DEFAULT";
  return _build(host, parameters, [this](Array& list, const PrintService_GetJobResourceListResponse& record) {
    // E.g. status 1 passes with no detail or with detail 0; status 0 passes only with detail 0;
    // status 2, or detail 5, fails.
    const int status = record.status;
    const bool failed = (status != 0 && status != 1) || (record.nDetail && *record.nDetail != 0) ||
                        (!record.nDetail && status == 0);
    // Values are added before the check, so a failing record's entries are still in the list;
    // unlike _checkResult, nothing goes to the system log.
    addValues(list, record.resInfo.get(), kJobResourceKeys);
    if (failed) {
      _lastFailure =
          platform::format("the print server answered %@ (%d), detail %@",
                           PrintService_ServiceResult_stringFromEnum(record.status), status,
                           record.nDetail ? platform::Value(*record.nDetail) : platform::Value("none"));
      return false;
    }
    return true;
  });
}

std::optional<platform::Array> WebServiceClient::getFontList(const std::optional<std::string>& host) {
  auto parameters = std::make_shared<PrintService_getFontList>();
  parameters->lang = "ja-HJP";
  // The standard fonts come first, then the optional ones, each font as one entry.
  return _buildChecked(host, parameters, OnFailure::Quiet, [](Array& list, const auto& record) {
    addValues(list, record.stdFontList.get(), kFontKeys);
    addValues(list, record.optFontList.get(), kFontKeys);
  });
}

std::optional<platform::Array> WebServiceClient::getDensityAdjustProfileList(
    const std::optional<std::string>& host) {
  return _buildChecked(
      host, std::make_shared<PrintService_getDensityAdjustProfileList>(), OnFailure::Log,
      [](Array& list, const auto& record) { addValues(list, record.resInfo.get(), kProfileKeys); });
}

std::optional<platform::Array> WebServiceClient::getUserTrcProfileList(
    const std::optional<std::string>& host) {
  return _buildChecked(
      host, std::make_shared<PrintService_getUserTrcProfileList>(), OnFailure::Log,
      [](Array& list, const auto& record) { addValues(list, record.resInfo.get(), kProfileKeys); });
}

std::optional<platform::Array> WebServiceClient::getDeviceLinkFileList(
    const std::optional<std::string>& host) {
  return _buildChecked(
      host, std::make_shared<PrintService_getDeviceLinkFileList>(), OnFailure::Quiet,
      [](Array& list, const auto& record) { addValues(list, record.arry.get(), kDeviceLinkKeys); });
}

std::optional<platform::Array> WebServiceClient::getCalibFileList(const std::optional<std::string>& host) {
  return _buildChecked(
      host, std::make_shared<PrintService_getCalibFileList>(), OnFailure::Log,
      [](Array& list, const auto& record) { addValues(list, record.arry.get(), kCalibrationKeys); });
}

namespace {

using Builder = std::optional<platform::Array> (WebServiceClient::*)(const std::optional<std::string>&);

// Every named list: its builder, or for a job resource list the resource
// type that GetJobResourceList is asked for.
struct NamedList {
  std::string_view name;
  // Null marks a job resource row, which listNamed sends to GetJobResourceList with resourceType;
  // resourceType is unused when a builder is set.
  Builder builder;
  int resourceType;
};

// The names are distinct, and their order here is the order that listNames returns.
const NamedList kNamedLists[] = {
    {"StackerInfoList", &WebServiceClient::getStackerInfoList, 0},
    {"FeederInfoList", &WebServiceClient::getFeederInfoList, 0},
    {"DeviceList", &WebServiceClient::getDeviceList, 0},
    {"JobFolder", &WebServiceClient::getJobFolderList, 0},
    {"PrePostDevice", &WebServiceClient::getPrePostDeviceList, 0},
    {"JobResource-NOTE", nullptr, 1},
    {"JobResource-CUSTOM_NOTE", nullptr, 2},
    {"JobResource-PAGENATION", nullptr, 3},
    {"JobResource-FORM", nullptr, 4},
    {"JobResource-WATERMARK", nullptr, 5},
    {"JobResource-TRAPPING", nullptr, 6},
    {"JobResource-NORMALIZER", nullptr, 7},
    {"JobResource-IMPOSITION", nullptr, 8},
    {"Font", &WebServiceClient::getFontList, 0},
    {"DensityAdjustProfile", &WebServiceClient::getDensityAdjustProfileList, 0},
    {"UserTrcProfile", &WebServiceClient::getUserTrcProfileList, 0},
    {"DeviceLinkFile", &WebServiceClient::getDeviceLinkFileList, 0},
    {"CalibFile", &WebServiceClient::getCalibFileList, 0},
};

const NamedList* namedList(std::string_view name) {
  for (const NamedList& list : kNamedLists)
    if (list.name == name) return &list;
  return nullptr;
}

}  // namespace

std::optional<int> WebServiceClient::jobResourceTypeForListName(std::string_view listName) {
  const NamedList* list = namedList(listName);
  // Unknown names and names with a builder both give none, so only job resource names map to a
  // type, e.g. "JobResource-FORM" to 4.
  if (!list || list->builder) return std::nullopt;
  return list->resourceType;
}

const std::vector<std::string>& WebServiceClient::listNames() {
  // Built once from kNamedLists on the first call: 18 names in table order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const NamedList& list : kNamedLists) all.emplace_back(list.name);
    return all;
  }();
  return names;
}

std::optional<platform::Array> WebServiceClient::listNamed(std::string_view listName,
                                                           const std::optional<std::string>& host) {
  const NamedList* list = namedList(listName);
  // An unknown name fails here, before any host check or request.
  if (!list) {
    _lastFailure = "no resource list is named " + std::string(listName);
    return std::nullopt;
  }
  // Calls the row's member builder through its pointer on this client; a row without one gets the
  // job resource list of its type.
  return list->builder ? (this->*(list->builder))(host) : GetJobResourceList(host, list->resourceType);
}
