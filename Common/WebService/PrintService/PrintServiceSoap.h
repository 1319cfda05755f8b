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

  // The calls. The synchronous ones never answer null.
  std::shared_ptr<PrintServiceSoapResponse> getStackerInfoListUsingParameters(
      std::shared_ptr<PrintService_getStackerInfoList> parameters);
  void getStackerInfoListAsyncUsingParameters(std::shared_ptr<PrintService_getStackerInfoList> parameters,
                                              std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getFeederInfoListUsingParameters(
      std::shared_ptr<PrintService_getFeederInfoList> parameters);
  void getFeederInfoListAsyncUsingParameters(std::shared_ptr<PrintService_getFeederInfoList> parameters,
                                             std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getJobFolderListUsingParameters(
      std::shared_ptr<PrintService_getJobFolderList> parameters);
  void getJobFolderListAsyncUsingParameters(std::shared_ptr<PrintService_getJobFolderList> parameters,
                                            std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getPrePostDeviceListUsingParameters(
      std::shared_ptr<PrintService_getPrePostDeviceList> parameters);
  void getPrePostDeviceListAsyncUsingParameters(std::shared_ptr<PrintService_getPrePostDeviceList> parameters,
                                                std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getCmsSpotGetAllListDataUsingParameters(
      std::shared_ptr<PrintService_getCmsSpotGetAllListData> parameters);
  void getCmsSpotGetAllListDataAsyncUsingParameters(
      std::shared_ptr<PrintService_getCmsSpotGetAllListData> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getSpotColorAllInfoListDataUsingParameters(
      std::shared_ptr<PrintService_getSpotColorAllInfoListData> parameters);
  void getSpotColorAllInfoListDataAsyncUsingParameters(
      std::shared_ptr<PrintService_getSpotColorAllInfoListData> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getColorSubstListDataUsingParameters(
      std::shared_ptr<PrintService_getColorSubstListData> parameters);
  void getColorSubstListDataAsyncUsingParameters(
      std::shared_ptr<PrintService_getColorSubstListData> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> GetJobResourceListUsingParameters(
      std::shared_ptr<PrintService_GetJobResourceList> parameters);
  void GetJobResourceListAsyncUsingParameters(std::shared_ptr<PrintService_GetJobResourceList> parameters,
                                              std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getCalibFileListUsingParameters(
      std::shared_ptr<PrintService_getCalibFileList> parameters);
  void getCalibFileListAsyncUsingParameters(std::shared_ptr<PrintService_getCalibFileList> parameters,
                                            std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getDensityAdjustProfileListUsingParameters(
      std::shared_ptr<PrintService_getDensityAdjustProfileList> parameters);
  void getDensityAdjustProfileListAsyncUsingParameters(
      std::shared_ptr<PrintService_getDensityAdjustProfileList> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getUserTrcProfileListUsingParameters(
      std::shared_ptr<PrintService_getUserTrcProfileList> parameters);
  void getUserTrcProfileListAsyncUsingParameters(
      std::shared_ptr<PrintService_getUserTrcProfileList> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getFontListUsingParameters(
      std::shared_ptr<PrintService_getFontList> parameters);
  void getFontListAsyncUsingParameters(std::shared_ptr<PrintService_getFontList> parameters,
                                       std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getOutputProfileListUsingParameters(
      std::shared_ptr<PrintService_getOutputProfileList> parameters);
  void getOutputProfileListAsyncUsingParameters(std::shared_ptr<PrintService_getOutputProfileList> parameters,
                                                std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getRGBInputProfileListUsingParameters(
      std::shared_ptr<PrintService_getRGBInputProfileList> parameters);
  void getRGBInputProfileListAsyncUsingParameters(
      std::shared_ptr<PrintService_getRGBInputProfileList> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getCMYKInputProfileListUsingParameters(
      std::shared_ptr<PrintService_getCMYKInputProfileList> parameters);
  void getCMYKInputProfileListAsyncUsingParameters(
      std::shared_ptr<PrintService_getCMYKInputProfileList> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
  std::shared_ptr<PrintServiceSoapResponse> getDeviceLinkFileListUsingParameters(
      std::shared_ptr<PrintService_getDeviceLinkFileList> parameters);
  void getDeviceLinkFileListAsyncUsingParameters(
      std::shared_ptr<PrintService_getDeviceLinkFileList> parameters,
      std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);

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
  template <class Request>
  std::shared_ptr<PrintServiceSoapResponse> callSynchronously(std::shared_ptr<Request> parameters);
  template <class Request>
  void callAsynchronously(std::shared_ptr<Request> parameters,
                          std::weak_ptr<PrintServiceSoapResponseDelegate> delegate);
};

// The service itself: where bindings come from.
class PrintService {
 public:
  // A binding whose address is the URL made from the text (none when the
  // text is not a URL).
  static std::shared_ptr<::PrintServiceSoap> PrintServiceSoap(std::string_view address);
};
