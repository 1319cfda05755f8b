/*
 * Implements the binding: the factory, the two ways of running an operation, the request each
 * operation sends, and the delegate hook for synchronous calls. A synchronous call starts its
 * operation and pumps the current run loop until that operation reports finished. It fails the
 * operation itself when a deadline passes or the loop stops. The operation, in turn, calls
 * sendHTTPCallUsingBody from its main to open the connection.
 */
#include "Common/WebService/PrintService/PrintServiceSoap.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/RunLoop.h"

namespace {

// How long past its own timeout a synchronous call waits for a connection
// that has fallen silent.
constexpr double kSynchronousGraceSeconds = 5.0;

}  // namespace

// The Key tag limits the constructor to this factory, so every binding is held by a shared_ptr,
// which shared_from_this in the calls needs.
std::shared_ptr<PrintServiceSoap> PrintServiceSoap::initWithAddress(std::optional<platform::URL> address) {
  return std::make_shared<PrintServiceSoap>(Key{}, std::move(address));
}

PrintServiceSoap::PrintServiceSoap(Key, std::optional<platform::URL> address) : address(std::move(address)) {}

std::shared_ptr<::PrintServiceSoap> PrintService::PrintServiceSoap(std::string_view address) {
  return ::PrintServiceSoap::initWithAddress(platform::URL::parse(address));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::performSynchronousOperation(
    const std::shared_ptr<PrintServiceSoapOperation>& operation) {
  synchronousOperationComplete = false;
  // A NaN timeout falls back to kDefaultTimeout, and the result is held between a millisecond and
  // a week. With the default 30 seconds, the wait ends at most 35 seconds after this point.
  const double limit =
      std::clamp(std::isnan(defaultTimeout) ? kDefaultTimeout : defaultTimeout, 0.001, 7.0 * 24 * 3600);
  const auto deadline =
      platform::RunLoop::Clock::now() + std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
                                            std::chrono::duration<double>(limit + kSynchronousGraceSeconds));
  operation->start();
  // The operation's own end is what is waited for: a call made from inside
  // this wait finishes on the same flag.
  auto& loop = platform::RunLoop::current();
  while (!operation->isFinished()) {
    double remaining = std::chrono::duration<double>(deadline - platform::RunLoop::Clock::now()).count();
    // Past the deadline the operation is failed with a timeout; failWithError also cancels the
    // connection and tells the delegate.
    if (remaining <= 0) {
      operation->failWithError(platform::Error(platform::kHttpConnectionErrorDomain,
                                               platform::kHttpErrorTimedOut, "The request timed out.",
                                               "no answer from the connection"));
      break;
    }
    // runOnce waits no longer than what is left before the deadline. A Finished result while the
    // operation is still open is taken as the connection having gone without an answer, since
    // waiting longer would not end it.
    if (loop.runOnce(platform::RunLoop::kDefaultMode, remaining) == platform::RunLoop::RunResult::Finished &&
        !operation->isFinished()) {
      operation->failWithError(platform::Error(platform::kHttpConnectionErrorDomain,
                                               platform::kHttpErrorUnknown, "The request failed.",
                                               "the connection went away without an answer"));
      break;
    }
  }
  // Falls back to an empty response, so a synchronous call never answers null.
  return operation->response ? operation->response : std::make_shared<PrintServiceSoapResponse>();
}

void PrintServiceSoap::performAsynchronousOperation(
    const std::shared_ptr<PrintServiceSoapOperation>& operation) {
  operation->start();
}

void PrintServiceSoap::sendHTTPCallUsingBody(const std::string& body, const std::string& soapAction,
                                             const std::shared_ptr<PrintServiceSoapOperation>& operation) {
  platform::HttpRequest request;
  if (address) request.url = *address;
  request.method = "POST";
  // The request gets the raw timeout, unclamped, while the wait above uses the clamped value plus
  // the grace period.
  request.timeoutSeconds = defaultTimeout;
  request.maximumResponseBytes = maximumResponseBytes;
  if (!cookies.empty())
    request.headerFields.emplace_back("Cookie", platform::HttpCookie::requestHeaderValue(cookies));
  request.headerFields.emplace_back("User-Agent", "wsdl2objc");
  request.headerFields.emplace_back("SOAPAction", soapAction);
  request.headerFields.emplace_back("Content-Type", "text/xml; charset=utf-8");
  // This is the byte count of the body, not its character count.
  request.headerFields.emplace_back("Content-Length",
                                    platform::format("%u", static_cast<unsigned>(body.size())));
  if (address) request.headerFields.emplace_back("Host", platform::HttpConnection::hostFieldValue(*address));
  request.body = body;
  // The connection is stored on the operation, which cancels it on failure, on completion or on
  // destruction.
  operation->urlConnection = platform::HttpConnection::start(std::move(request), operation);
}

void PrintServiceSoap::addCookie(const platform::HttpCookie& cookie) { cookies.push_back(cookie); }

// Only records completion: the synchronous wait checks the operation itself, and
// performSynchronousOperation clears this flag at the start of each call.
void PrintServiceSoap::operation(PrintServiceSoapOperation*,
                                 const std::shared_ptr<PrintServiceSoapResponse>&) {
  synchronousOperationComplete = true;
}
