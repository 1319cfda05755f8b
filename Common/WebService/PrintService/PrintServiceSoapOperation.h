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
  PrintServiceSoapOperation(std::shared_ptr<PrintServiceSoap> binding,
                            std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  ~PrintServiceSoapOperation() override;

  std::shared_ptr<PrintServiceSoap> binding;
  // Not owned: an asynchronous caller keeps its delegate alive itself.
  std::weak_ptr<PrintServiceSoapResponseDelegate> delegate;
  std::string responseData;
  std::shared_ptr<platform::HttpConnection> urlConnection;
  std::shared_ptr<PrintServiceSoapResponse> response;

  // The operation as the service names it, and the element that answers it.
  virtual std::string operationName() const = 0;
  virtual std::string responseElementName() const = 0;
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
  virtual std::shared_ptr<PrintServiceBodyPart> deserializeResponseElement(const xmlNode* element) const = 0;

 private:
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
      : PrintServiceSoapOperation(std::move(binding), std::move(delegate)),
        parameters(std::move(parameters)) {}

  std::shared_ptr<Request> parameters;

  std::string operationName() const override { return Request::kOperationName; }
  std::string responseElementName() const override { return Request::Response::kElementName; }
  std::string requestBody() const override {
    return parameters ? parameters->soapEnvelope() : Request().soapEnvelope();
  }

 protected:
  std::shared_ptr<PrintServiceBodyPart> deserializeResponseElement(const xmlNode* element) const override {
    return Request::Response::deserializeNode(element);
  }
};

using PrintServiceSoap_getStackerInfoList = PrintServiceSoapRequestOperation<PrintService_getStackerInfoList>;
using PrintServiceSoap_getFeederInfoList = PrintServiceSoapRequestOperation<PrintService_getFeederInfoList>;
using PrintServiceSoap_getJobFolderList = PrintServiceSoapRequestOperation<PrintService_getJobFolderList>;
using PrintServiceSoap_getPrePostDeviceList =
    PrintServiceSoapRequestOperation<PrintService_getPrePostDeviceList>;
using PrintServiceSoap_getCmsSpotGetAllListData =
    PrintServiceSoapRequestOperation<PrintService_getCmsSpotGetAllListData>;
using PrintServiceSoap_getSpotColorAllInfoListData =
    PrintServiceSoapRequestOperation<PrintService_getSpotColorAllInfoListData>;
using PrintServiceSoap_getColorSubstListData =
    PrintServiceSoapRequestOperation<PrintService_getColorSubstListData>;
using PrintServiceSoap_GetJobResourceList = PrintServiceSoapRequestOperation<PrintService_GetJobResourceList>;
using PrintServiceSoap_getCalibFileList = PrintServiceSoapRequestOperation<PrintService_getCalibFileList>;
using PrintServiceSoap_getDensityAdjustProfileList =
    PrintServiceSoapRequestOperation<PrintService_getDensityAdjustProfileList>;
using PrintServiceSoap_getUserTrcProfileList =
    PrintServiceSoapRequestOperation<PrintService_getUserTrcProfileList>;
using PrintServiceSoap_getFontList = PrintServiceSoapRequestOperation<PrintService_getFontList>;
using PrintServiceSoap_getOutputProfileList =
    PrintServiceSoapRequestOperation<PrintService_getOutputProfileList>;
using PrintServiceSoap_getRGBInputProfileList =
    PrintServiceSoapRequestOperation<PrintService_getRGBInputProfileList>;
using PrintServiceSoap_getCMYKInputProfileList =
    PrintServiceSoapRequestOperation<PrintService_getCMYKInputProfileList>;
using PrintServiceSoap_getDeviceLinkFileList =
    PrintServiceSoapRequestOperation<PrintService_getDeviceLinkFileList>;
