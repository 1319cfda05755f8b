#pragma once
// One call of the print service: the operation sends its request through its
// binding, is the delegate of the HTTP connection, collects the reply and
// reads it into a PrintServiceSoapResponse, then tells its delegate, once.
//
// Life of an operation: created (binding, delegate, parameters) -> started
// (request sent) -> receiving (cookies taken, data collected, at most one
// authentication answered) -> finished (reply read, or failed) -> delegate
// told. While the request is on its way the connection keeps the operation
// alive; the operation keeps its binding.

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "Common/WebService/PrintService/PrintServiceRequests.h"
#include "Common/WebService/PrintService/PrintServiceSoapResponse.h"
#include "platform/HttpConnection.h"
#include "platform/Operation.h"

class PrintServiceSoap;
class PrintServiceSoapOperation;

// Told when an operation has finished (operation:completedWithResponse:).
class PrintServiceSoapResponseDelegate {
 public:
  virtual ~PrintServiceSoapResponseDelegate() = default;
  virtual void operation(PrintServiceSoapOperation* operation,
                         const std::shared_ptr<PrintServiceSoapResponse>& response) = 0;
};

// The failure domains an operation adds to those of the connection.
inline constexpr const char* kConnectionAuthenticationErrorDomain = "Connection Authentication";
inline constexpr const char* kPrintServiceResponseXMLErrorDomain = "PrintServiceResponseXML";

class PrintServiceSoapOperation : public platform::Operation,
                                  public platform::HttpConnectionDelegate,
                                  public std::enable_shared_from_this<PrintServiceSoapOperation> {
 public:
  PrintServiceSoapOperation(const PrintServiceOperationTable::Operation& description,
                            std::shared_ptr<PrintServiceSoap> binding,
                            std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  ~PrintServiceSoapOperation() override;

  std::shared_ptr<PrintServiceSoap> binding;
  // Not owned: an asynchronous caller keeps its delegate alive itself.
  std::weak_ptr<PrintServiceSoapResponseDelegate> delegate;
  std::string responseData;
  std::shared_ptr<platform::HttpConnection> urlConnection;
  std::shared_ptr<PrintServiceSoapResponse> response;

  // The operation as the service names it, and the element that answers it.
  std::string operationName() const { return std::string(_description.name); }
  std::string responseElementName() const { return std::string(_description.responseElement); }
  // The request envelope.
  virtual std::string requestBody() const = 0;

  // Ends the operation with the failure the way a connection failure does:
  // the log line (when the binding logs), response.error, the delegate told.
  // Nothing happens once the operation has finished.
  void failWithError(const platform::Error& error);

  // The connection's events.
  void connectionDidReceiveResponse(platform::HttpConnection& connection,
                                    const platform::HttpResponse& httpResponse) override;
  void connectionDidReceiveData(platform::HttpConnection& connection, std::string_view data) override;
  platform::HttpChallengeAnswer connectionDidReceiveAuthenticationChallenge(
      platform::HttpConnection& connection, const platform::HttpAuthenticationChallenge& challenge) override;
  void connectionDidFailWithError(platform::HttpConnection& connection,
                                  const platform::Error& error) override;
  void connectionDidFinishLoading(platform::HttpConnection& connection) override;

 protected:
  void main() override;

 private:
  const PrintServiceOperationTable::Operation& _description;
  long _httpStatusCode = 0;
  // Whether the reply's status says the server did not serve the request.
  bool _isErrorStatus() const { return _httpStatusCode < 200 || _httpStatusCode >= 300; }
  void parseResponseData();
  void complete();
};

// The operation of one request record.
template <class Request>
class PrintServiceSoapRequestOperation : public PrintServiceSoapOperation {
 public:
  PrintServiceSoapRequestOperation(std::shared_ptr<PrintServiceSoap> binding,
                                   std::weak_ptr<PrintServiceSoapResponseDelegate> delegate,
                                   std::shared_ptr<Request> parameters)
      : PrintServiceSoapOperation(*PrintServiceOperationTable::named(Request::kOperationName),
                                  std::move(binding), std::move(delegate)),
        parameters(std::move(parameters)) {}

  std::shared_ptr<Request> parameters;

  std::string requestBody() const override {
    return parameters ? parameters->soapEnvelope() : Request().soapEnvelope();
  }
};

#define PRINT_SERVICE_OPERATION_ALIAS(name) \
  using PrintServiceSoap_##name = PrintServiceSoapRequestOperation<PrintService_##name>;
PRINT_SERVICE_OPERATIONS(PRINT_SERVICE_OPERATION_ALIAS)
#undef PRINT_SERVICE_OPERATION_ALIAS
