/*
 * Serves the favorites manager's requests for settings from the shared pane manager. Defaults and
 * current values come straight from that manager. The settings tree is a PrintOptionTreeDataSource
 * that is first attached to the manager's outline view and later given a print option and a
 * profile path.
 */
#include "entry/PaneFavoriteSettingsSource.h"

#include <memory>

#include "panes/PanePlugInMgr.h"

namespace ComTavRinKZ2M4_Plugin {

void PaneFavoriteSettingsSource::registerIfNeeded() {
  // A source registered earlier is kept, so calling this a second time does nothing.
  if (!FavoriteSettingsSource::shared())
    FavoriteSettingsSource::setShared(std::make_shared<PaneFavoriteSettingsSource>());
}

platform::Dictionary PaneFavoriteSettingsSource::defaultSettings() {
  return PanePlugInMgr::sharedInstance()->defaultSettings();
}

platform::Dictionary PaneFavoriteSettingsSource::currentSettings() {
  auto manager = PanePlugInMgr::sharedInstance();
  // Without panes there are no enabled states to update, and the manager
  // refuses the call as an internal inconsistency.
  if (!manager->plugInTable().empty()) manager->updateEnabledStates(platform::Value(), true, false, false);
  // Values are gathered only after the enabled states are updated. When the manager returns no
  // dictionary, the answer is an empty one.
  return manager->gatherPrintOptionValues(platform::Value(), false, false, false)
      .value_or(platform::Dictionary());
}

void PaneFavoriteSettingsSource::attachSettingsTree(platform::ui::OutlineView& view) {
  _tree.setOutlineView(&view, false);
}

void PaneFavoriteSettingsSource::showSettings(const platform::Dictionary& printOption,
                                              const std::string& profilePath) {
  _tree.updatePrintOption(platform::Value(printOption), false);
  _tree.updateProfilePath(profilePath, true);
}

}  // namespace ComTavRinKZ2M4_Plugin
