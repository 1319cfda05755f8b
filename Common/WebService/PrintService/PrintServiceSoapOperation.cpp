/*
 * Carries one SOAP call from request to delegate. main creates an empty response and asks the
 * binding to send the request. The connection's events then record the status, merge received
 * cookies into the binding, gather the body and answer at most the first authentication challenge.
 * A successful load ends in parseResponseData, which fills the body parts from the SOAP Body.
 * Every failure goes through failWithError, and both paths end in complete, whose finished check
 * makes sure the delegate hears once.
 */
#include "Common/WebService/PrintService/PrintServiceSoapOperation.h"

#include "Common/WebService/PrintService/PrintServiceSoap.h"
#include "Common/WebService/PrintService/SOAPFault.h"
#include "Common/WebService/PrintService/SoapXml.h"
#include "Common/WebService/PrintService/USGlobals.h"
#include "platform/Format.h"
#include "platform/Log.h"

// _description is kept as a reference, so the table entry must outlive the operation.
PrintServiceSoapOperation::PrintServiceSoapOperation(const PrintServiceOperationTable::Operation& description,
                                                     std::shared_ptr<PrintServiceSoap> binding,
                                                     std::weak_ptr<PrintServiceSoapResponseDelegate> delegate)
    : binding(std::move(binding)), delegate(std::move(delegate)), _description(description) {}

// Stops a connection that is still running when the operation goes away.
PrintServiceSoapOperation::~PrintServiceSoapOperation() {
  if (urlConnection) urlConnection->cancel();
}

// The response exists before the request goes out, so parsing can fill it; the SOAPAction header
// is sent empty.
void PrintServiceSoapOperation::main() {
  response = std::make_shared<PrintServiceSoapResponse>();
  binding->sendHTTPCallUsingBody(requestBody(), "", shared_from_this());
}

// Cookies from each reply are merged into the binding's list, so the binding's later requests send
// them. With no address nothing is merged, but the status is still kept.
void PrintServiceSoapOperation::connectionDidReceiveResponse(platform::HttpConnection&,
                                                             const platform::HttpResponse& httpResponse) {
  _httpStatusCode = httpResponse.statusCode;
  if (!binding->address) return;
  auto received =
      platform::HttpCookie::cookiesWithResponseHeaderFields(httpResponse.headerFields, *binding->address);
  binding->cookies = platform::HttpCookie::mergeCookies(std::move(binding->cookies), received);
}

void PrintServiceSoapOperation::connectionDidReceiveData(platform::HttpConnection&, std::string_view data) {
  responseData.append(data);
}

platform::HttpChallengeAnswer PrintServiceSoapOperation::connectionDidReceiveAuthenticationChallenge(
    platform::HttpConnection& connection, const platform::HttpAuthenticationChallenge& challenge) {
  // The first challenge is answered with the binding's credentials. A second one means they were
  // refused, so the call ends with an authentication error instead of trying again.
  if (challenge.previousFailureCount == 0)
    return platform::HttpChallengeAnswer::use({binding->authUsername, binding->authPassword}, true);
  connection.cancel();
  failWithError(platform::Error(kConnectionAuthenticationErrorDomain, 0, "Authentication Error"));
  return platform::HttpChallengeAnswer::cancel();
}

void PrintServiceSoapOperation::connectionDidFailWithError(platform::HttpConnection&,
                                                           const platform::Error& error) {
  failWithError(error);
}

void PrintServiceSoapOperation::failWithError(const platform::Error& error) {
  // The finished check makes a repeated failure, or a failure after completion, do nothing.
  if (isFinished()) return;
  if (urlConnection) urlConnection->cancel();
  if (binding->logXMLInOut)
    platform::systemLog(
        platform::format("### ResponseError:\n%@", platform::escapeForLog(error.description())));
  // A failure before main ran still leaves a response to carry the error.
  if (!response) response = std::make_shared<PrintServiceSoapResponse>();
  response->error = error;
  complete();
}

void PrintServiceSoapOperation::connectionDidFinishLoading(platform::HttpConnection&) {
  if (isFinished()) return;
  // Without a body the status is all the server said; an error status must
  // not pass for an empty answer.
  if (responseData.empty() && _isErrorStatus()) {
    failWithError(platform::Error(platform::kHttpConnectionErrorDomain, platform::kHttpErrorBadServerResponse,
                                  platform::format("HTTP %d", static_cast<int>(_httpStatusCode)),
                                  "the reply has no body"));
    return;
  }
  parseResponseData();
  complete();
}

void PrintServiceSoapOperation::parseResponseData() {
  // An empty reply is a call without an answer, not a broken one.
  if (responseData.empty()) return;
  auto document = SoapXmlDocument::parse(responseData);
  if (!document) {
    // For malformed XML, the error carries the status when it was not 2xx, and bodyParts are left
    // as they were.
    response->error = platform::Error(
        kPrintServiceResponseXMLErrorDomain, 1, "Errors while parsing returned XML",
        _isErrorStatus() ? platform::format("HTTP %d", static_cast<int>(_httpStatusCode)) : std::string());
    return;
  }
  const std::string_view answer = _description.responseElement;
  std::vector<std::shared_ptr<PrintServiceBodyPart>> parts;
  // Only children of the root whose local name is Body are searched, whatever the envelope prefix.
  // Within them, only the expected answer element and Faults become parts, in document order.
  for (const xmlNode* body : SoapXml::elementChildren(document->root())) {
    if (SoapXml::localName(body) != "Body") continue;
    for (const xmlNode* element : SoapXml::elementChildren(body)) {
      std::string_view name = SoapXml::localName(element);
      std::string_view ns = SoapXml::namespaceURI(element);
      if (name == answer) {
        // A null from readResponse adds no part.
        if (auto part = _description.readResponse(element)) parts.push_back(std::move(part));
      } else if (name == "Fault" && (SoapXml::namespacePrefix(element) == "soap" ||
                                     ns == kSoap11EnvelopeNamespace || ns == kSoap12EnvelopeNamespace)) {
        // Known by its namespace, whatever prefix the server chose for it.
        parts.push_back(SOAPFault::deserializeNode(element));
      }
    }
  }
  // Replaces any earlier parts.
  response->bodyParts = std::move(parts);
}

void PrintServiceSoapOperation::complete() {
  if (isFinished()) return;
  // The operation is marked finished first, so calls made from within the cancel or the delegate
  // see it as done and return.
  markFinished();
  // The connection has told its last event; letting it go breaks the
  // connection <-> operation hold.
  auto connection = std::move(urlConnection);
  if (connection) connection->cancel();
  // Keeps the operation alive through the delegate call, since releasing the connection may have
  // dropped the last other reference to it.
  auto keep = shared_from_this();
  // When the delegate has expired, nobody is told.
  if (auto told = delegate.lock()) told->operation(this, response);
}
