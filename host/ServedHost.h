#pragma once
// The host as the served panel drives it (host/web/ServeCommand.h): the
// module knows the host only through this interface.

#include "host/PrintDialogHost.h"
#include "host/web/ServeCommand.h"

namespace kzhost {

class ServedHost : public ServedPanel {
 public:
  explicit ServedHost(PrintDialogHost& host) : host_(host) {}
  HostResult open() override { return host_.open(); }
  HostResult save(std::string& saved) override;
  platform::ui::Window* dialogWindow() override;

 private:
  PrintDialogHost& host_;
};

}  // namespace kzhost
