/*
 * Opens a CUPS destination and keeps what it needs. open splits QUEUE/INSTANCE at the first slash
 * and asks the default server for the named destination. It then checks that a named instance
 * really is defined and downloads the queue's PPD to a file. The destructor removes that file and
 * frees the destination, so ppdPath and the option accessors are valid only while the object
 * lives.
 */
#include "host/CupsQueue.h"

#include <cups/ppd.h>
#include <unistd.h>

// cupsGetPPD3 is the way to a queue's PPD as the server keeps it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzhost {

CupsQueue::~CupsQueue() {
  if (!ppdPath_.empty()) ::unlink(ppdPath_.c_str());
  if (dest_) cupsFreeDests(1, dest_);
}

std::unique_ptr<CupsQueue> CupsQueue::open(const std::string& destination, std::string* error) {
  // Only the first slash splits: "q/a/b" gives queue "q" and instance "a/b", and with no slash the
  // whole string names the queue.
  const std::size_t slash = destination.find('/');
  const std::string name = destination.substr(0, slash);
  const std::optional<std::string> instance =
      slash == std::string::npos ? std::nullopt : std::optional<std::string>(destination.substr(slash + 1));
  std::unique_ptr<CupsQueue> queue(new CupsQueue);
  queue->name_ = name;
  queue->dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance ? instance->c_str() : nullptr);
  if (!queue->dest_) {
    *error = "no CUPS queue " + destination + " (" + cupsLastErrorString() + ")";
    return nullptr;
  }
  // libcups answers the queue itself for an instance nobody defined; a
  // mistyped instance must not print with the queue's own options.
  if (instance) {
    // cupsGetDest looks only among the destinations the server and lpoptions define, so it returns
    // null where cupsGetNamedDest fell back to the queue.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const bool defined = cupsGetDest(name.c_str(), instance->c_str(), count, dests) != nullptr;
    cupsFreeDests(count, dests);
    if (!defined) {
      *error = "the CUPS queue " + name + " has no instance " + *instance + " (lpoptions -p " + destination +
               " -o KEY=VALUE defines one)";
      return nullptr;
    }
  }
  char path[1024] = "";
  time_t modified = 0;
  if (cupsGetPPD3(CUPS_HTTP_DEFAULT, name.c_str(), &modified, path, sizeof path) != HTTP_STATUS_OK) {
    // A file cupsGetPPD3 may have named before failing is removed, so a failed open leaves no PPD
    // copy behind.
    if (path[0]) ::unlink(path);
    *error = "the CUPS queue " + name + " gives no PPD (" + cupsLastErrorString() + ")";
    return nullptr;
  }
  // From here the object owns the file, and its destructor unlinks it.
  queue->ppdPath_ = path;
  return queue;
}

std::string CupsQueue::deviceURI() const {
  const char* uri = option("device-uri");
  return uri ? uri : "";
}

const char* CupsQueue::option(const char* name) const {
  return dest_ ? cupsGetOption(name, dest_->num_options, dest_->options) : nullptr;
}

}  // namespace kzhost

#pragma GCC diagnostic pop
