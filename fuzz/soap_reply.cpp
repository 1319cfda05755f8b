// Replies of the print server are untrusted network input. The first byte of
// the input picks one of the service's operations (in the order of its
// operation table), the rest is the body of the HTTP reply that a server on
// the loopback interface sends to the real request of that operation. The
// reply goes through the operation's own dispatch; an operation with a list
// builder is called through that builder, the others through the binding's
// typed call. A builder given a host answers a list of arrays of texts,
// and says why when it has nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common/WebService/PrintService/PrintServiceOperationTable.h"
#include "Common/WebService/PrintService/PrintServiceResponses.h"
#include "Common/WebService/PrintService/PrintServiceSoap.h"
#include "Common/WebService/PrintService/SOAPFault.h"
#include "Common/WebService/PrintService/WebServiceClient.h"
#include "FuzzSupport.h"
#include "LoopbackServer.h"

namespace {

constexpr const char* kHost = "127.0.0.1";

void checkList(const std::optional<platform::Array>& list, std::string_view name) {
  if (!list) fuzz::fail("a builder given a host answers no list", name);
  // Entries are arrays of texts; how many depends on the keys each
  // dictionary of the reply holds.
  for (const platform::Value& entry : *list) {
    fuzz::check(entry.isArray(), "a list entry that is not an array", name);
    for (const platform::Value& text : entry.asArray())
      fuzz::check(text.isString(), "a list entry with something other than a text", name);
  }
}

// The typed call of an operation without a builder; every record it hands
// back is of the operation's answer or a fault.
template <class Request>
void callTyped(PrintServiceSoap& binding, std::shared_ptr<PrintServiceSoapResponse> (PrintServiceSoap::*call)(
                                              std::shared_ptr<Request>)) {
  const std::shared_ptr<PrintServiceSoapResponse> response = (binding.*call)(std::make_shared<Request>());
  fuzz::check(response != nullptr, "a synchronous call answered nothing");
  for (const auto& part : response->bodyParts)
    fuzz::check(part && (std::dynamic_pointer_cast<typename Request::Response>(part) ||
                         std::dynamic_pointer_cast<SOAPFault>(part)),
                "a body part of another kind than the operation's answer or a fault");
}

using Call = std::function<void(WebServiceClient&, PrintServiceSoap&, std::uint8_t)>;

Call builder(std::optional<platform::Array> (WebServiceClient::*build)(const std::optional<std::string>&),
             std::string_view name) {
  return [build, name](WebServiceClient& client, PrintServiceSoap&, std::uint8_t) {
    checkList((client.*build)(std::string(kHost)), name);
  };
}

#define TYPED(name)                                                                    \
  Call([](WebServiceClient&, PrintServiceSoap& binding, std::uint8_t) {                \
    callTyped<PrintService_##name>(binding, &PrintServiceSoap::name##UsingParameters); \
  })

// One call per operation, by the operation's name.
const std::vector<std::pair<std::string_view, Call>>& calls() {
  static const std::vector<std::pair<std::string_view, Call>> table = {
      {"getStackerInfoList", builder(&WebServiceClient::getStackerInfoList, "stackers")},
      {"getFeederInfoList", builder(&WebServiceClient::getFeederInfoList, "feeders")},
      {"getJobFolderList", builder(&WebServiceClient::getJobFolderList, "job folders")},
      // Two builders read this answer: the devices and the custom papers.
      {"getPrePostDeviceList",
       [](WebServiceClient& client, PrintServiceSoap&, std::uint8_t select) {
         if (select & 0x80)
           checkList(client.getPrePostDeviceList(std::string(kHost)), "custom papers");
         else
           checkList(client.getDeviceList(std::string(kHost)), "devices");
       }},
      {"getCmsSpotGetAllListData", TYPED(getCmsSpotGetAllListData)},
      {"getSpotColorAllInfoListData", TYPED(getSpotColorAllInfoListData)},
      {"getColorSubstListData", TYPED(getColorSubstListData)},
      {"GetJobResourceList",
       [](WebServiceClient& client, PrintServiceSoap&, std::uint8_t select) {
         checkList(client.GetJobResourceList(std::string(kHost), 1 + (select >> 5)), "job resources");
       }},
      {"getCalibFileList", builder(&WebServiceClient::getCalibFileList, "calibration files")},
      {"getDensityAdjustProfileList", builder(&WebServiceClient::getDensityAdjustProfileList, "density")},
      {"getUserTrcProfileList", builder(&WebServiceClient::getUserTrcProfileList, "user TRC")},
      {"getFontList", builder(&WebServiceClient::getFontList, "fonts")},
      {"getOutputProfileList", TYPED(getOutputProfileList)},
      {"getRGBInputProfileList", TYPED(getRGBInputProfileList)},
      {"getCMYKInputProfileList", TYPED(getCMYKInputProfileList)},
      {"getDeviceLinkFileList", builder(&WebServiceClient::getDeviceLinkFileList, "device-link files")},
  };
  return table;
}

const Call* callFor(std::string_view operation) {
  for (const auto& [name, call] : calls())
    if (name == operation) return &call;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  (void)fuzz::LoopbackServer::shared();
  // Every operation of the table has its call here, and no other.
  fuzz::check(PrintServiceOperationTable::all().size() == calls().size(), "operations without a call");
  for (const PrintServiceOperationTable::Operation& operation : PrintServiceOperationTable::all())
    if (!callFor(operation.name)) fuzz::fail("an operation without a call", operation.name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto operations = PrintServiceOperationTable::all();
  const PrintServiceOperationTable::Operation& operation = operations[data[0] % operations.size()];
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  fuzz::LoopbackServer::shared().setReply(
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body));
  const int port = fuzz::LoopbackServer::shared().port();
  WebServiceClient client;
  client.setPort(port);
  client.setTimeout(5);
  const std::shared_ptr<PrintServiceSoap> binding =
      PrintService::PrintServiceSoap(client.endpointForHost(kHost));
  if (!binding) fuzz::fail("no binding for the loopback server");
  binding->defaultTimeout = 5;
  (*callFor(operation.name))(client, *binding, data[0]);
  fuzz::LoopbackServer::shared().waitIdle();
  return 0;
}
