#pragma once
// The process-wide notification centre. Delivery is synchronous: post()
// calls every matching observer on the posting thread, in the order the
// observations were added, and returns only after the last one (including
// whatever those observers posted in turn) has run. Observers may add and
// remove observations, and post again, from inside a callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Value.h"

namespace platform {

struct Notification {
  std::string name;
  // The sender; compared by identity only, never dereferenced. May be null.
  const void* object = nullptr;
  Dictionary userInfo;
};

// Names one observation. A default token names none; removing it is harmless.
struct ObservationToken {
  std::uint64_t id = 0;
  bool isValid() const { return id != 0; }
  bool operator==(const ObservationToken&) const = default;
};

class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  static NotificationCenter& defaultCenter();

  // observer: the identity that removeObserver(observer) later matches (not
  //   dereferenced; may be null, then only the token can remove it).
  // name: the notification name, or none for every name.
  // sender: only notifications from this object, or null for any sender.
  // An empty callback observes nothing and answers an invalid token.
  ObservationToken addObserver(const void* observer, std::optional<std::string> name, const void* sender,
                               Callback callback);

  void removeObserver(ObservationToken token);
  // Every observation of the observer, or only those that match: a name or a
  // sender given here narrows the removal; none / null matches all.
  void removeObserver(const void* observer, const std::optional<std::string>& name = std::nullopt,
                      const void* sender = nullptr);

  // An exception from an observer propagates to the poster; the observers
  // after it are not called for that notification.
  void post(const Notification& notification);
  void post(std::string name, const void* object = nullptr, Dictionary userInfo = {});

  // Observations currently registered (for diagnostics and tests).
  std::size_t observationCount() const;

 private:
  struct Observation {
    std::uint64_t id;
    const void* observer;
    std::optional<std::string> name;
    const void* sender;
    Callback callback;
    bool removed = false;
  };

  mutable std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  using List = std::vector<std::shared_ptr<Observation>>;
  void unlink(const std::shared_ptr<Observation>& observation);

  // Every observation in the order it was added, and the same observations
  // indexed by the name they observe (those of every name on their own), so
  // that a post looks only at the observations it may concern.
  List observations_;
  std::unordered_map<std::string, List> byName_;
  List everyName_;
};

}  // namespace platform
