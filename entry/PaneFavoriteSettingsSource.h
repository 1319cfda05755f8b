#pragma once
// The favorites manager's settings as the panel's layers know them: the pane
// manager's defaults and current values, and the panes tree of
// PrintOptionTreeDataSource as the settings tree.

#include "entry/PrintOptionTreeDataSource.h"
#include "favorites/FavoriteSettingsSource.h"

namespace ComTavRinKZ2M4_Plugin {

class PaneFavoriteSettingsSource : public FavoriteSettingsSource {
 public:
  // Registers one unless a source is registered already.
  static void registerIfNeeded();

  platform::Dictionary defaultSettings() override;
  platform::Dictionary currentSettings() override;
  void attachSettingsTree(platform::ui::OutlineView& view) override;
  void showSettings(const platform::Dictionary& printOption, const std::string& profilePath) override;

 private:
  PrintOptionTreeDataSource _tree;
};

}  // namespace ComTavRinKZ2M4_Plugin
