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

std::shared_ptr<PrintServiceSoap> PrintServiceSoap::initWithAddress(std::optional<platform::URL> address) {
  return std::make_shared<PrintServiceSoap>(Key{}, std::move(address));
}

PrintServiceSoap::PrintServiceSoap(Key, std::optional<platform::URL> address) : address(std::move(address)) {}

std::shared_ptr<::PrintServiceSoap> PrintService::PrintServiceSoap(std::string_view address) {
  return ::PrintServiceSoap::initWithAddress(platform::URL::parse(address));
}

template <class Request>
std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::callSynchronously(
    std::shared_ptr<Request> parameters) {
  auto operation = std::make_shared<PrintServiceSoapRequestOperation<Request>>(
      shared_from_this(), std::weak_ptr<PrintServiceSoapResponseDelegate>(weak_from_this()),
      std::move(parameters));
  return performSynchronousOperation(operation);
}

template <class Request>
void PrintServiceSoap::callAsynchronously(std::shared_ptr<Request> parameters,
                                          std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  auto operation = std::make_shared<PrintServiceSoapRequestOperation<Request>>(
      shared_from_this(), std::move(delegate), std::move(parameters));
  performAsynchronousOperation(operation);
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getStackerInfoListUsingParameters(
    std::shared_ptr<PrintService_getStackerInfoList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getStackerInfoListAsyncUsingParameters(
    std::shared_ptr<PrintService_getStackerInfoList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getFeederInfoListUsingParameters(
    std::shared_ptr<PrintService_getFeederInfoList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getFeederInfoListAsyncUsingParameters(
    std::shared_ptr<PrintService_getFeederInfoList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getJobFolderListUsingParameters(
    std::shared_ptr<PrintService_getJobFolderList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getJobFolderListAsyncUsingParameters(
    std::shared_ptr<PrintService_getJobFolderList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getPrePostDeviceListUsingParameters(
    std::shared_ptr<PrintService_getPrePostDeviceList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getPrePostDeviceListAsyncUsingParameters(
    std::shared_ptr<PrintService_getPrePostDeviceList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getCmsSpotGetAllListDataUsingParameters(
    std::shared_ptr<PrintService_getCmsSpotGetAllListData> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getCmsSpotGetAllListDataAsyncUsingParameters(
    std::shared_ptr<PrintService_getCmsSpotGetAllListData> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getSpotColorAllInfoListDataUsingParameters(
    std::shared_ptr<PrintService_getSpotColorAllInfoListData> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getSpotColorAllInfoListDataAsyncUsingParameters(
    std::shared_ptr<PrintService_getSpotColorAllInfoListData> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getColorSubstListDataUsingParameters(
    std::shared_ptr<PrintService_getColorSubstListData> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getColorSubstListDataAsyncUsingParameters(
    std::shared_ptr<PrintService_getColorSubstListData> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::GetJobResourceListUsingParameters(
    std::shared_ptr<PrintService_GetJobResourceList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::GetJobResourceListAsyncUsingParameters(
    std::shared_ptr<PrintService_GetJobResourceList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getCalibFileListUsingParameters(
    std::shared_ptr<PrintService_getCalibFileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getCalibFileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getCalibFileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getDensityAdjustProfileListUsingParameters(
    std::shared_ptr<PrintService_getDensityAdjustProfileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getDensityAdjustProfileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getDensityAdjustProfileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getUserTrcProfileListUsingParameters(
    std::shared_ptr<PrintService_getUserTrcProfileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getUserTrcProfileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getUserTrcProfileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getFontListUsingParameters(
    std::shared_ptr<PrintService_getFontList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getFontListAsyncUsingParameters(
    std::shared_ptr<PrintService_getFontList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getOutputProfileListUsingParameters(
    std::shared_ptr<PrintService_getOutputProfileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getOutputProfileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getOutputProfileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getRGBInputProfileListUsingParameters(
    std::shared_ptr<PrintService_getRGBInputProfileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getRGBInputProfileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getRGBInputProfileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getCMYKInputProfileListUsingParameters(
    std::shared_ptr<PrintService_getCMYKInputProfileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getCMYKInputProfileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getCMYKInputProfileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::getDeviceLinkFileListUsingParameters(
    std::shared_ptr<PrintService_getDeviceLinkFileList> parameters) {
  return callSynchronously(std::move(parameters));
}

void PrintServiceSoap::getDeviceLinkFileListAsyncUsingParameters(
    std::shared_ptr<PrintService_getDeviceLinkFileList> parameters,
    std::weak_ptr<PrintServiceSoapResponseDelegate> delegate) {
  callAsynchronously(std::move(parameters), std::move(delegate));
}

std::shared_ptr<PrintServiceSoapResponse> PrintServiceSoap::performSynchronousOperation(
    const std::shared_ptr<PrintServiceSoapOperation>& operation) {
  synchronousOperationComplete = false;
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
    if (remaining <= 0) {
      operation->failWithError(platform::Error(platform::kHttpConnectionErrorDomain,
                                               platform::kHttpErrorTimedOut, "The request timed out.",
                                               "no answer from the connection"));
      break;
    }
    if (loop.runOnce(platform::RunLoop::kDefaultMode, remaining) == platform::RunLoop::RunResult::Finished &&
        !operation->isFinished()) {
      operation->failWithError(platform::Error(platform::kHttpConnectionErrorDomain,
                                               platform::kHttpErrorUnknown, "The request failed.",
                                               "the connection went away without an answer"));
      break;
    }
  }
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
  request.timeoutSeconds = defaultTimeout;
  request.maximumResponseBytes = maximumResponseBytes;
  if (!cookies.empty())
    request.headerFields.emplace_back("Cookie", platform::HttpCookie::requestHeaderValue(cookies));
  request.headerFields.emplace_back("User-Agent", "wsdl2objc");
  request.headerFields.emplace_back("SOAPAction", soapAction);
  request.headerFields.emplace_back("Content-Type", "text/xml; charset=utf-8");
  request.headerFields.emplace_back("Content-Length",
                                    platform::format("%u", static_cast<unsigned>(body.size())));
  if (address) request.headerFields.emplace_back("Host", platform::HttpConnection::hostFieldValue(*address));
  request.body = body;
  operation->urlConnection = platform::HttpConnection::start(std::move(request), operation);
}

void PrintServiceSoap::addCookie(const platform::HttpCookie& cookie) { cookies.push_back(cookie); }

void PrintServiceSoap::operation(PrintServiceSoapOperation*,
                                 const std::shared_ptr<PrintServiceSoapResponse>&) {
  synchronousOperationComplete = true;
}
