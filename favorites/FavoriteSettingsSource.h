#pragma once
// What the favorites manager needs to know about settings but cannot know
// itself: the driver's defaults, the panes' current values and the tree that
// shows a favorite's settings all live in the panel's layers above this one.
// The entry layer registers its source when the plug-in starts; without one
// the manager shows empty settings and an empty tree.

#include <memory>
#include <string>

#include "platform/Value.h"

namespace platform::ui {
class OutlineView;
}

namespace ComTavRinKZ2M4_Plugin {

class FavoriteSettingsSource {
 public:
  virtual ~FavoriteSettingsSource() = default;

  // The driver's default settings (PpdKeyword format, internal form).
  virtual platform::Dictionary defaultSettings() = 0;
  // The panes' current values, their enabled states brought up to date first.
  virtual platform::Dictionary currentSettings() = 0;
  // Makes the view show the settings tree (the view outlives the source's use of it).
  virtual void attachSettingsTree(platform::ui::OutlineView& view) = 0;
  // Shows these settings, with the profile of that path ("" for none).
  virtual void showSettings(const platform::Dictionary& printOption, const std::string& profilePath) = 0;

  // The registered source; none until one is set. Setting answers the one it replaces.
  static std::shared_ptr<FavoriteSettingsSource> shared();
  static std::shared_ptr<FavoriteSettingsSource> setShared(std::shared_ptr<FavoriteSettingsSource> source);
};

}  // namespace ComTavRinKZ2M4_Plugin
