#pragma once
// A CUPS destination opened the way a print dialog opens it: the queue (and
// instance) the user names, its PPD as the server keeps it (the queue's
// saved defaults marked), its device URI and the destination's options (the
// server's defaults, then the user's lpoptions and the instance's).

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>

namespace kzhost {

class CupsQueue {
 public:
  ~CupsQueue();
  CupsQueue(const CupsQueue&) = delete;
  CupsQueue& operator=(const CupsQueue&) = delete;

  // QUEUE or QUEUE/INSTANCE on the default server (CUPS_SERVER, client.conf);
  // none, with the reason in *error, when the server does not know it or
  // gives no PPD for it.
  static std::unique_ptr<CupsQueue> open(const std::string& destination, std::string* error);

  const std::string& name() const { return name_; }
  // A copy of the queue's PPD, removed with this object.
  const std::string& ppdPath() const { return ppdPath_; }
  std::string deviceURI() const;
  // A destination option (a saved default or an instance option); null when unset.
  const char* option(const char* name) const;
  int optionCount() const { return dest_ ? dest_->num_options : 0; }
  const cups_option_t* options() const { return dest_ ? dest_->options : nullptr; }

 private:
  CupsQueue() = default;

  std::string name_;
  std::string ppdPath_;
  cups_dest_t* dest_ = nullptr;
};

}  // namespace kzhost
