// The module's entry: the served panel, with the option keys of the panel's
// controls on the page for whoever drives it.
#include <cstdio>
#include <exception>

#include "host/web/PanelServer.h"
#include "host/web/ServeCommand.h"
#include "rvsl/RVSLUI.h"

extern "C" __attribute__((visibility("default"))) int kzhostServe(const kzhost::ServeOptions& options,
                                                                  kzhost::ServedPanel& panel) {
  try {
    kzhost::web::PanelServer server(options, panel, [](const platform::ui::View& view) {
      auto* control = dynamic_cast<const ComTavRinKZ2M4_Plugin::RVSLUI*>(&view);
      return control && control->mainKeyword() ? *control->mainKeyword() : std::string();
    });
    return server.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
