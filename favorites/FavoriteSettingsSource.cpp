#include "favorites/FavoriteSettingsSource.h"

#include <utility>

namespace ComTavRinKZ2M4_Plugin {

namespace {

std::shared_ptr<FavoriteSettingsSource>& registered() {
  // Never destroyed: a source may hold on to the manager's view, which goes
  // with the manager in whatever order the process ends.
  static auto* source = new std::shared_ptr<FavoriteSettingsSource>();
  return *source;
}

}  // namespace

std::shared_ptr<FavoriteSettingsSource> FavoriteSettingsSource::shared() { return registered(); }

std::shared_ptr<FavoriteSettingsSource> FavoriteSettingsSource::setShared(
    std::shared_ptr<FavoriteSettingsSource> source) {
  return std::exchange(registered(), std::move(source));
}

}  // namespace ComTavRinKZ2M4_Plugin
