#include "entry/KvmoPDEPlugIn.h"

#include "entry/KvmoPDEByCocoa.h"
#include "entry/PaneFavoriteSettingsSource.h"
#include "platform/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

bool KvmoPDEPlugIn::initWithBundle(std::shared_ptr<platform::Bundle> bundle) {
  _plugInBundle = std::move(bundle);
  // The favorites manager lives below the panes and learns their settings from here.
  PaneFavoriteSettingsSource::registerIfNeeded();
  return true;
}

std::optional<std::vector<std::shared_ptr<platform::print::PrintDialogPanel>>>
KvmoPDEPlugIn::PDEPanelsForType(const std::string& panelType,
                                std::shared_ptr<platform::print::PrintDialogCallback> hostInfo) {
  if (panelType != platform::print::kPrintDialogPanelType) return std::nullopt;
  try {
    std::vector<std::shared_ptr<platform::print::PrintDialogPanel>> panels;
    panels.push_back(std::make_shared<KvmoPDEByCocoa>(std::move(hostInfo), _plugInBundle));
    return panels;
  } catch (...) {
    // A panel that cannot be made leaves the dialog without it, never broken.
    return std::nullopt;
  }
}

}  // namespace ComTavRinKZ2M4_Plugin

KZ_REGISTER_CLASS_AS(ComTavRinKZ2M4_Plugin::KvmoPDEPlugIn, ComTavRinKZ2M4_Plugin::kPrincipalClassName);
