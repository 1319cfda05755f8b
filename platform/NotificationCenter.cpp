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
  if (observation->name)
    byName_[*observation->name].push_back(observation);
  else
    everyName_.push_back(observation);
  return ObservationToken{observation->id};
}

void NotificationCenter::unlink(const std::shared_ptr<Observation>& observation) {
  observation->removed = true;
  List* list = &everyName_;
  if (observation->name) {
    auto it = byName_.find(*observation->name);
    if (it == byName_.end()) return;
    list = &it->second;
  }
  std::erase(*list, observation);
  if (observation->name && list->empty()) byName_.erase(*observation->name);
}

void NotificationCenter::removeObserver(ObservationToken token) {
  if (!token.isValid()) return;
  std::lock_guard lock(mutex_);
  // A post in progress holds its own snapshot of the list; the flag is what
  // keeps it from calling an observation removed after the snapshot was taken.
  // Ids grow in the order of addition, so the list is sorted by id: an owner
  // of many observations (the engine re-observes a keyword per control) does
  // not walk all of them per removal.
  auto it =
      std::lower_bound(observations_.begin(), observations_.end(), token.id,
                       [](const std::shared_ptr<Observation>& o, std::uint64_t id) { return o->id < id; });
  if (it == observations_.end() || (*it)->id != token.id) return;
  unlink(*it);
  observations_.erase(it);
}

void NotificationCenter::removeObserver(const void* observer, const std::optional<std::string>& name,
                                        const void* sender) {
  std::lock_guard lock(mutex_);
  std::erase_if(observations_, [&](const std::shared_ptr<Observation>& o) {
    if (o->observer != observer) return false;
    if (name && o->name != name) return false;
    if (sender && o->sender != sender) return false;
    unlink(o);
    return true;
  });
}

NotificationCenter::Delivery NotificationCenter::beginPost(Notification notification) {
  List snapshot;
  {
    std::lock_guard lock(mutex_);
    static const List none;
    auto named = byName_.find(notification.name);
    const List& forName = named == byName_.end() ? none : named->second;
    snapshot.reserve(forName.size() + everyName_.size());
    // Both lists are in the order of addition: merge them by id to keep it.
    auto a = forName.cbegin();
    auto b = everyName_.cbegin();
    while (a != forName.cend() || b != everyName_.cend()) {
      const auto& o = (b == everyName_.cend() || (a != forName.cend() && (*a)->id < (*b)->id)) ? *a++ : *b++;
      if (o->sender && o->sender != notification.object) continue;
      snapshot.push_back(o);
    }
  }
  return Delivery(*this, std::move(notification), std::move(snapshot));
}

// The lock is not held while observers run: they may post, add or remove.
// The snapshot is the post's own; the flag is what keeps it from calling an
// observation removed after it was taken.
std::shared_ptr<NotificationCenter::Observation> NotificationCenter::Delivery::advance() {
  std::lock_guard lock(center_->mutex_);
  while (next_ < snapshot_.size() && snapshot_[next_]->removed) ++next_;
  return next_ < snapshot_.size() ? snapshot_[next_] : nullptr;
}

ObservationToken NotificationCenter::Delivery::peek() {
  auto o = advance();
  return o ? ObservationToken{o->id} : ObservationToken{};
}

bool NotificationCenter::Delivery::deliverNext() {
  auto o = advance();
  if (!o) return false;
  ++next_;
  o->callback(notification_);
  return true;
}

void NotificationCenter::Delivery::skipNext() {
  if (advance()) ++next_;
}

void NotificationCenter::post(const Notification& notification) {
  Delivery delivery = beginPost(notification);
  while (delivery.deliverNext()) {
  }
}

void NotificationCenter::post(std::string name, const void* object, Dictionary userInfo) {
  Delivery delivery = beginPost(Notification{std::move(name), object, std::move(userInfo)});
  while (delivery.deliverNext()) {
  }
}

std::size_t NotificationCenter::observationCount() const {
  std::lock_guard lock(mutex_);
  return observations_.size();
}

}  // namespace platform
