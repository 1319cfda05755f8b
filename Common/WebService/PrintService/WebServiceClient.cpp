#include "Common/WebService/PrintService/WebServiceClient.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>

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

Value entry(std::initializer_list<std::string> texts) {
  Array array;
  for (const std::string& text : texts) array.emplace_back(text);
  return Value(std::move(array));
}

template <class T>
const T* itemAs(const PrintService_PropItem& item) {
  auto* held = std::get_if<std::shared_ptr<T>>(&item);
  return held && *held ? held->get() : nullptr;
}

// The key-value entries of a dictionary, in order; other items are skipped.
std::vector<const PrintService_PropKeyValue*> entriesOf(const PrintService_PropDict* dict) {
  std::vector<const PrintService_PropKeyValue*> entries;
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
  for (const auto* dict : dictionariesOf(array))
    for (const auto* keyValue : entriesOf(dict))
      if (keyValue->keyText() && keyValue->valText() && *keyValue->keyText() == key)
        list.push_back(entry({*keyValue->valText(), *keyValue->keyText()}));
}

using Keys = std::vector<std::string_view>;

// One entry per dictionary: the values of the entries whose key is one of
// keys, in the dictionary's order; a value that is no text counts as empty.
void addValues(Array& list, const PrintService_PropArray* array, const std::vector<std::string_view>& keys) {
  for (const auto* dict : dictionariesOf(array)) {
    Array values;
    for (const auto* keyValue : entriesOf(dict)) {
      const std::string* key = keyValue->keyText();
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
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  return url.scheme() == "http" && !url.userInfo() && url.encodedHost() == host && url.port() == port &&
         url.path().empty() && !url.query() && !url.fragment();
}

}  // namespace

std::string WebServiceClient::convertUrlAddress(const std::string& host) {
  if (host.find(':') == std::string::npos) return host;
  std::string address = host.find('[') == std::string::npos ? "[" + host + "]" : host;
  std::string escaped;
  for (char c : address) escaped += c == '%' ? std::string("%25") : std::string(1, c);
  return escaped;
}

std::string WebServiceClient::endpointForHost(const std::string& host) const {
  return "http://" + convertUrlAddress(host) + ":" + std::to_string(_port);
}

bool WebServiceClient::isCommunicationPossible() {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return true;
  std::string name = bundle->bundleName();
  return name.find("Adobe Reader") == std::string::npos && name.find("Acrobat") == std::string::npos;
}

std::shared_ptr<PrintServiceSoap> WebServiceClient::_prepareCall(const std::optional<std::string>& host,
                                                                 bool* answerNone) {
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
  if (!url || !isPlainEndpoint(*url, convertUrlAddress(*host), _port)) {
    platform::systemLog(platform::format("### ## not a print server host: %@", *host));
    _lastFailure = "not a print server host: " + *host;
    return nullptr;
  }
  auto binding = PrintService::PrintServiceSoap(endpoint);
  binding->logXMLInOut = true;
  if (_timeout) binding->defaultTimeout = *_timeout;
  binding->authUsername = _authUsername;
  binding->authPassword = _authPassword;
  return binding;
}

bool WebServiceClient::_checkResult(int result, const std::string& resultText, bool log) {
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
  if (answerNone) return std::nullopt;
  platform::Array list;
  if (!binding) return list;
  auto operation = std::make_shared<PrintServiceSoapRequestOperation<Request>>(
      binding, std::weak_ptr<PrintServiceSoapResponseDelegate>(binding), std::move(parameters));
  auto response = binding->performSynchronousOperation(operation);
  auto records = response->template bodyPartsOfType<Response>();
  if (response->error) {
    _lastFailure = response->error->description();
  } else if (records.empty()) {
    auto faults = response->template bodyPartsOfType<SOAPFault>();
    _lastFailure = faults.empty() ? "the reply holds no " + std::string(Response::kElementName)
                                  : "SOAP fault: " + faults.front()->simpleFaultString();
  }
  for (const auto& record : records)
    if (!walk(list, *record)) break;
  return list;
}

std::optional<platform::Array> WebServiceClient::getStackerInfoList(const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getStackerInfoList>(),
      [this](Array& list, const PrintService_getStackerInfoListResponse& record) {
        if (!_checkResult(record.status, PrintService_ServiceResult_stringFromEnum(record.status), true))
          return false;
        addPairs(list, record.ary.get(), "Type");
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getFeederInfoList(const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getFeederInfoList>(),
      [this](Array& list, const PrintService_getFeederInfoListResponse& record) {
        if (!_checkResult(record.status, PrintService_ServiceResult_stringFromEnum(record.status), false))
          return false;
        addPairs(list, record.ary.get(), "Number");
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getDeviceList(const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getPrePostDeviceList>(),
      [this](Array& list, const PrintService_getPrePostDeviceResponse& record) {
        if (!_checkResult(record.status, PrintService_ServiceResult_stringFromEnum(record.status), true))
          return false;
        for (const auto* keyValue : entriesOf(record.dict.get()))
          if (keyValue->keyText() && keyValue->valText())
            list.push_back(entry({*keyValue->valText(), *keyValue->keyText()}));
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getJobFolderList(const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getJobFolderList>(),
      [this](Array& list, const PrintService_GetJobFolderListResponse& record) {
        if (!_checkResult(record.status, PrintService_ServiceResult_stringFromEnum(record.status), false))
          return false;
        for (const auto* keyValue : entriesOf(record.dict.get())) {
          if (!keyValue->keyText() || *keyValue->keyText() != "FolderArray") continue;
          auto bundle = platform::Bundle::mainBundle();
          std::string common = bundle ? bundle->localizedString("#共通") : std::string("#共通");
          list.push_back(entry({common, ""}));
          if (const auto* folders = keyValue->val ? itemAs<PrintService_PropArray>(*keyValue->val) : nullptr)
            for (const auto& item : folders->item)
              if (const std::string* name = PrintService_itemText(item))
                list.push_back(entry({*name, *name}));
          break;  // one common folder, whatever the server repeats
        }
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getPrePostDeviceList(
    const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getPrePostDeviceList>(),
      [this](Array& list, const PrintService_getPrePostDeviceResponse& record) {
        if (!_checkResult(record.status, PrintService_ServiceResult_stringFromEnum(record.status), false))
          return false;
        for (const auto* keyValue : entriesOf(record.dict.get())) {
          if (!keyValue->keyText() || *keyValue->keyText() != "CustomPaperArray" || !keyValue->val) continue;
          for (const auto* paper : dictionariesOf(itemAs<PrintService_PropArray>(*keyValue->val))) {
            // The index comes before the name in each dictionary;
            // a name without one names no paper.
            std::optional<std::string> index;
            for (const auto* field : entriesOf(paper)) {
              if (!field->keyText() || !field->valText()) continue;
              if (*field->keyText() == "Index")
                index = *field->valText();
              else if (*field->keyText() == "Name" && index)
                list.push_back(entry({platform::format("%@-%@", *index, *field->valText()),
                                      platform::format("CustomPaper%@", *index)}));
            }
          }
        }
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::GetJobResourceList(const std::optional<std::string>& host,
                                                                    int resourceType) {
  auto parameters = std::make_shared<PrintService_GetJobResourceList>();
  parameters->type = resourceType;
  parameters->select = "SYSTEM_DEFAULT";
  return _build(host, parameters, [this](Array& list, const PrintService_GetJobResourceListResponse& record) {
    const int status = record.status;
    const bool failed = (status != 0 && status != 1) || (record.nDetail && *record.nDetail != 0) ||
                        (!record.nDetail && status == 0);
    addValues(list, record.resInfo.get(),
              Keys{"JobRecListName", "JobRecListComment", "JobRecListDateTimeValue"});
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
  return _build(host, parameters, [this](Array& list, const PrintService_getFontListResponse& record) {
    if (!_checkResult(record.result, PrintService_ServiceResult_stringFromEnum(record.result), false))
      return false;
    addValues(list, record.stdFontList.get(), Keys{"DisplayName", "FontName"});
    addValues(list, record.optFontList.get(), Keys{"DisplayName", "FontName"});
    return true;
  });
}

std::optional<platform::Array> WebServiceClient::getDensityAdjustProfileList(
    const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getDensityAdjustProfileList>(),
      [this](Array& list, const PrintService_getDensityAdjustProfileListResponse& record) {
        if (!_checkResult(record.status, PrintService_ResourceResult_stringFromEnum(record.status), true))
          return false;
        addValues(list, record.resInfo.get(), Keys{"Name", "Comment", "UpdatedDateTime"});
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getUserTrcProfileList(
    const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getUserTrcProfileList>(),
      [this](Array& list, const PrintService_getUserTrcProfileListResponse& record) {
        if (!_checkResult(record.status, PrintService_ResourceResult_stringFromEnum(record.status), true))
          return false;
        addValues(list, record.resInfo.get(), Keys{"Name", "Comment", "UpdatedDateTime"});
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getDeviceLinkFileList(
    const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getDeviceLinkFileList>(),
      [this](Array& list, const PrintService_getDeviceLinkFileListResponse& record) {
        if (!_checkResult(record.status, PrintService_CmsResResult_stringFromEnum(record.status), false))
          return false;
        addValues(list, record.arry.get(), Keys{"Name", "Comment", "ModifyTime"});
        return true;
      });
}

std::optional<platform::Array> WebServiceClient::getCalibFileList(const std::optional<std::string>& host) {
  return _build(
      host, std::make_shared<PrintService_getCalibFileList>(),
      [this](Array& list, const PrintService_getCalibFileListResponse& record) {
        if (!_checkResult(record.status, PrintService_ResourceResult_stringFromEnum(record.status), true))
          return false;
        addValues(list, record.arry.get(), Keys{"FileName", "Comment", "UpdatedDateTime"});
        return true;
      });
}

std::optional<int> WebServiceClient::jobResourceTypeForListName(std::string_view listName) {
  static const std::map<std::string_view, int> types{
      {"JobResource-NOTE", 1},       {"JobResource-CUSTOM_NOTE", 2}, {"JobResource-PAGENATION", 3},
      {"JobResource-FORM", 4},       {"JobResource-WATERMARK", 5},   {"JobResource-TRAPPING", 6},
      {"JobResource-NORMALIZER", 7}, {"JobResource-IMPOSITION", 8},
  };
  auto it = types.find(listName);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

const std::vector<std::string>& WebServiceClient::listNames() {
  static const std::vector<std::string> names{
      "StackerInfoList",
      "FeederInfoList",
      "DeviceList",
      "JobFolder",
      "PrePostDevice",
      "JobResource-NOTE",
      "JobResource-CUSTOM_NOTE",
      "JobResource-PAGENATION",
      "JobResource-FORM",
      "JobResource-WATERMARK",
      "JobResource-TRAPPING",
      "JobResource-NORMALIZER",
      "JobResource-IMPOSITION",
      "Font",
      "DensityAdjustProfile",
      "UserTrcProfile",
      "DeviceLinkFile",
      "CalibFile",
  };
  return names;
}

std::optional<platform::Array> WebServiceClient::listNamed(std::string_view listName,
                                                           const std::optional<std::string>& host) {
  using Builder = std::optional<platform::Array> (WebServiceClient::*)(const std::optional<std::string>&);
  static const std::map<std::string_view, Builder> builders{
      {"StackerInfoList", &WebServiceClient::getStackerInfoList},
      {"FeederInfoList", &WebServiceClient::getFeederInfoList},
      {"DeviceList", &WebServiceClient::getDeviceList},
      {"JobFolder", &WebServiceClient::getJobFolderList},
      {"PrePostDevice", &WebServiceClient::getPrePostDeviceList},
      {"Font", &WebServiceClient::getFontList},
      {"DensityAdjustProfile", &WebServiceClient::getDensityAdjustProfileList},
      {"UserTrcProfile", &WebServiceClient::getUserTrcProfileList},
      {"DeviceLinkFile", &WebServiceClient::getDeviceLinkFileList},
      {"CalibFile", &WebServiceClient::getCalibFileList},
  };
  if (auto type = jobResourceTypeForListName(listName)) return GetJobResourceList(host, *type);
  auto it = builders.find(listName);
  if (it == builders.end()) {
    _lastFailure = "no resource list is named " + std::string(listName);
    return std::nullopt;
  }
  return (this->*(it->second))(host);
}
