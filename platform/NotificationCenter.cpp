#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

ObservationToken NotificationCenter::addObserver(const void* observer, std::optional<std::string> name,
                                                 const void* sender, Callback callback) {
  if (!callback) return {};
  std::lock_guard lock(mutex_);
  auto observation = std::make_shared<Observation>(
      Observation{nextId_++, observer, std::move(name), sender, std::move(callback)});
  observations_.push_back(observation);
  return ObservationToken{observation->id};
}

void NotificationCenter::removeObserver(ObservationToken token) {
  if (!token.isValid()) return;
  std::lock_guard lock(mutex_);
  // A post in progress holds its own snapshot of the list; the flag is what
  // keeps it from calling an observation removed after the snapshot was taken.
  std::erase_if(observations_, [&](const std::shared_ptr<Observation>& o) {
    if (o->id != token.id) return false;
    o->removed = true;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* observer, const std::optional<std::string>& name,
                                        const void* sender) {
  std::lock_guard lock(mutex_);
  std::erase_if(observations_, [&](const std::shared_ptr<Observation>& o) {
    if (o->observer != observer) return false;
    if (name && o->name != name) return false;
    if (sender && o->sender != sender) return false;
    o->removed = true;
    return true;
  });
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<std::shared_ptr<Observation>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot.reserve(observations_.size());
    for (const auto& o : observations_) {
      if (o->name && *o->name != notification.name) continue;
      if (o->sender && o->sender != notification.object) continue;
      snapshot.push_back(o);
    }
  }
  // The lock is not held while observers run: they may post, add or remove.
  for (const auto& o : snapshot) {
    bool removed;
    {
      std::lock_guard lock(mutex_);
      removed = o->removed;
    }
    if (!removed) o->callback(notification);
  }
}

void NotificationCenter::post(std::string name, const void* object, Dictionary userInfo) {
  post(Notification{std::move(name), object, std::move(userInfo)});
}

std::size_t NotificationCenter::observationCount() const {
  std::lock_guard lock(mutex_);
  return observations_.size();
}

}  // namespace platform
