#pragma once
// The builders of the print server's named resource lists. Each asks the
// server at a host (one synchronous call of the print service; nothing is
// kept between calls) and turns the answer into a list of small arrays of
// texts, in exactly the form that the panel later reads back from the PPD.
//
// A builder answers none when there is no host or when the host application
// may not contact the server (isCommunicationPossible). Otherwise it answers
// a list, empty when the server could not be reached, refused the credentials,
// sent something unreadable or a fault; when a reply's result is not "OK" the
// list holds what was built before it. lastFailure() then says what went wrong.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

class PrintServiceSoap;
class PrintServiceSoapResponse;

class WebServiceClient {
 public:
  // The port of the print service.
  static constexpr int kDefaultPort = 8888;

  WebServiceClient() = default;

  // The endpoint's port; 8888 unless a test or a demo server says otherwise.
  int port() const { return _port; }
  void setPort(int port) { _port = port; }
  // Seconds a call may take; the binding's 30 seconds unless set.
  std::optional<double> timeout() const { return _timeout; }
  void setTimeout(std::optional<double> seconds) { _timeout = seconds; }
  // Credentials offered when the server asks for authentication (empty
  // unless set).
  void setCredentials(std::string user, std::string password) {
    _authUsername = std::move(user);
    _authPassword = std::move(password);
  }

  // A host name and an IPv4 address stay as they are; an IPv6 address gets
  // square brackets (unless it has them). Every "%" (an IPv6 address's zone
  // separator, or a stray one in a name) is written as "%25", so that the
  // endpoint's host decodes to exactly the host given.
  static std::string convertUrlAddress(const std::string& host);
  // "http://", the converted host, ":" and the port.
  std::string endpointForHost(const std::string& host) const;
  // False inside a host application whose name contains "Adobe Reader" or
  // "Acrobat"; true otherwise, and when there is no host bundle.
  static bool isCommunicationPossible();

  // The builders (host -> list).
  std::optional<platform::Array> getStackerInfoList(const std::optional<std::string>& host);
  std::optional<platform::Array> getFeederInfoList(const std::optional<std::string>& host);
  std::optional<platform::Array> getDeviceList(const std::optional<std::string>& host);
  std::optional<platform::Array> getJobFolderList(const std::optional<std::string>& host);
  std::optional<platform::Array> getPrePostDeviceList(const std::optional<std::string>& host);
  std::optional<platform::Array> GetJobResourceList(const std::optional<std::string>& host, int resourceType);
  std::optional<platform::Array> getFontList(const std::optional<std::string>& host);
  std::optional<platform::Array> getDensityAdjustProfileList(const std::optional<std::string>& host);
  std::optional<platform::Array> getUserTrcProfileList(const std::optional<std::string>& host);
  std::optional<platform::Array> getDeviceLinkFileList(const std::optional<std::string>& host);
  std::optional<platform::Array> getCalibFileList(const std::optional<std::string>& host);

  // The resource type that GetJobResourceList is asked for to build the job
  // resource list of that name ("JobResource-NOTE" 1, "JobResource-CUSTOM_NOTE"
  // 2, "JobResource-PAGENATION" 3, "JobResource-FORM" 4, "JobResource-WATERMARK"
  // 5, "JobResource-TRAPPING" 6, "JobResource-NORMALIZER" 7,
  // "JobResource-IMPOSITION" 8); none for any other name.
  static std::optional<int> jobResourceTypeForListName(std::string_view listName);
  // The names of every list: stackers, feeders, devices, job folders, custom
  // paper, the eight job resources, fonts, the two profile lists, device-link
  // and calibration files.
  static const std::vector<std::string>& listNames();
  // The list of that name, from its builder; none for an unknown name and as
  // the builders answer.
  std::optional<platform::Array> listNamed(std::string_view listName, const std::optional<std::string>& host);

  // What kept the latest builder call from giving the server's whole list;
  // none when it did.
  const std::optional<std::string>& lastFailure() const { return _lastFailure; }

 private:
  // The binding for a call to the host, or null when no call is to be made;
  // *answerNone tells whether the builder then answers none (no host, no
  // communication) rather than an empty list (a host that is no host name).
  std::shared_ptr<PrintServiceSoap> _prepareCall(const std::optional<std::string>& host, bool* answerNone);
  template <class Request, class Walk>
  std::optional<platform::Array> _build(const std::optional<std::string>& host,
                                        std::shared_ptr<Request> parameters, Walk walk);
  enum class OnFailure { Log, Quiet };
  // _build for the records whose result other than "OK" ends the list (logged
  // or not); fill(list, record) adds the entries of a successful one.
  template <class Request, class Fill>
  std::optional<platform::Array> _buildChecked(const std::optional<std::string>& host,
                                               std::shared_ptr<Request> parameters, OnFailure onFailure,
                                               Fill fill);
  // Whether a record's result is success; on failure notes it in lastFailure
  // and, when told so, logs "### PrintService error: %d".
  bool _checkResult(int result, const std::string& resultText, bool log);

  int _port = kDefaultPort;
  std::optional<double> _timeout;
  std::string _authUsername;
  std::string _authPassword;
  std::optional<std::string> _lastFailure;
};
