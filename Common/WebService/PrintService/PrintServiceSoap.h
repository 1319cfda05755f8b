#pragma once
// The binding of the print service: the endpoint and connection settings
// under every call. For each operation it has a synchronous call, which
// waits in a nested run of the calling thread's run loop (default mode) while
// the loop goes on serving its other events, and an asynchronous one, which
// returns at once and tells the delegate from a later pass of the loop.
//
// A binding serves one call; its cookies live as long as it does.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/WebService/PrintService/PrintServiceSoapOperation.h"
#include "platform/HttpCookie.h"
#include "platform/URL.h"

class PrintServiceSoap : public PrintServiceSoapResponseDelegate,
                         public std::enable_shared_from_this<PrintServiceSoap> {
  struct Key {};

 public:
  static constexpr double kDefaultTimeout = 30.0;
  // A reply beyond this many bytes fails the call: room for thousands of
  // resources, and a bound on what an untrusted server can make us hold.
  static constexpr std::size_t kDefaultMaximumResponseBytes = 8 * 1024 * 1024;

  // A binding for the endpoint. With no address every call fails with an
  // "unsupported URL" error.
  static std::shared_ptr<PrintServiceSoap> initWithAddress(std::optional<platform::URL> address);
  PrintServiceSoap(Key, std::optional<platform::URL> address);

  std::optional<platform::URL> address;
  // Seconds a request may take, every round of an authentication included.
  double defaultTimeout = kDefaultTimeout;
  std::vector<platform::HttpCookie> cookies;
  bool logXMLInOut = false;
  bool synchronousOperationComplete = false;
  std::string authUsername;
  std::string authPassword;
  std::size_t maximumResponseBytes = kDefaultMaximumResponseBytes;

  // The calls, one pair per operation of PRINT_SERVICE_OPERATIONS:
  // <operation>UsingParameters (synchronous; never answers null) and
  // <operation>AsyncUsingParameters, e.g. getStackerInfoListUsingParameters.
#define PRINT_SERVICE_SOAP_CALLS(name)                                                        \
  std::shared_ptr<PrintServiceSoapResponse> name##UsingParameters(                            \
      std::shared_ptr<PrintService_##name> parameters) {                                      \
    return callSynchronously(std::move(parameters));                                          \
  }                                                                                           \
  void name##AsyncUsingParameters(std::shared_ptr<PrintService_##name> parameters,            \
                                  std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) { \
    callAsynchronously(std::move(parameters), std::move(delegate));                           \
  }
  PRINT_SERVICE_OPERATIONS(PRINT_SERVICE_SOAP_CALLS)
#undef PRINT_SERVICE_SOAP_CALLS

  // Starts the operation and runs the calling thread's run loop in its
  // default mode until that operation has finished; answers its response.
  // Should the connection ever fall silent, the wait still ends a little after
  // defaultTimeout, with a timeout error.
  std::shared_ptr<PrintServiceSoapResponse> performSynchronousOperation(
      const std::shared_ptr<PrintServiceSoapOperation>& operation);
  // Starts the operation; its delegate is told from a later pass of the loop.
  void performAsynchronousOperation(const std::shared_ptr<PrintServiceSoapOperation>& operation);
  // Sends one request for the operation: POST to address with the header
  // fields (Cookie when there are cookies, User-Agent, SOAPAction,
  // Content-Type, Content-Length, Host) in this order.
  void sendHTTPCallUsingBody(const std::string& body, const std::string& soapAction,
                             const std::shared_ptr<PrintServiceSoapOperation>& operation);
  void addCookie(const platform::HttpCookie& cookie);

  // Synchronous calls end here.
  void operation(PrintServiceSoapOperation* operation,
                 const std::shared_ptr<PrintServiceSoapResponse>& response) override;

 private:
  // The one way every operation is called.
  template <class Request>
  std::shared_ptr<PrintServiceSoapResponse> callSynchronously(std::shared_ptr<Request> parameters) {
    return performSynchronousOperation(std::make_shared<PrintServiceSoapRequestOperation<Request>>(
        shared_from_this(), std::weak_ptr<PrintServiceSoapResponseDelegate>(weak_from_this()),
        std::move(parameters)));
  }
  template <class Request>
  void callAsynchronously(std::shared_ptr<Request> parameters,
                          std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
    performAsynchronousOperation(std::make_shared<PrintServiceSoapRequestOperation<Request>>(
        shared_from_this(), std::move(delegate), std::move(parameters)));
  }
};

// The service itself: where bindings come from.
class PrintService {
 public:
  // A binding whose address is the URL made from the text (none when the
  // text is not a URL).
  static std::shared_ptr<::PrintServiceSoap> PrintServiceSoap(std::string_view address);
};
