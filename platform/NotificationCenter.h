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
  struct Observation;
  using List = std::vector<std::shared_ptr<Observation>>;

 public:
  using Callback = std::function<void(const Notification&)>;

  // One post, delivered an observation at a time. post() is beginPost()
  // followed by deliverNext() until it answers false. A poster that does the
  // work of some observations itself (the constraint engine runs its own
  // observations of a long cascade in a loop instead of nesting a call per
  // step) looks at each next observation first and skips those it does.
  class Delivery {
   public:
    const Notification& notification() const { return notification_; }
    // The observation that deliverNext() would call (those removed since the
    // post began are passed over); an invalid token when none is left.
    ObservationToken peek();
    // Calls that observation; false when none was left.
    bool deliverNext();
    // Passes over that observation without calling it.
    void skipNext();

   private:
    friend class NotificationCenter;
    Delivery(NotificationCenter& center, Notification notification, List snapshot)
        : center_(&center), notification_(std::move(notification)), snapshot_(std::move(snapshot)) {}
    std::shared_ptr<Observation> advance();

    NotificationCenter* center_;
    Notification notification_;
    List snapshot_;
    std::size_t next_ = 0;
  };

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
  // The observations that the post concerns are those at this call; none is
  // called yet.
  Delivery beginPost(Notification notification);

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
  void unlink(const std::shared_ptr<Observation>& observation);

  // Every observation in the order it was added, and the same observations
  // indexed by the name they observe (those of every name on their own), so
  // that a post looks only at the observations it may concern.
  List observations_;
  std::unordered_map<std::string, List> byName_;
  List everyName_;
};

}  // namespace platform
