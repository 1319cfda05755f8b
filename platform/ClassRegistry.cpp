/*
 * Holds the process-wide table from names to classes behind one mutex, reached through shared().
 * Registration inserts once per name and never replaces; lookups hand out shared pointers to
 * immutable ClassInfo entries, which stay valid while the caller holds them.
 */
#include "platform/ClassRegistry.h"

#include <map>
#include <mutex>

#include "platform/Format.h"
#include "platform/Log.h"

namespace platform {

struct ClassRegistry::State {
  mutable std::mutex mutex;
  // std::less<> lets classNamed search with a string_view without building a string.
  std::map<std::string, ClassRef, std::less<>> classes;
};

ClassRegistry::ClassRegistry() : state_(std::make_unique<State>()) {}
ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::shared() {
  // Never destroyed: modules register from their static initializers and may
  // still look classes up from their static destructors at exit.
  static ClassRegistry* registry = new ClassRegistry();
  return *registry;
}

bool ClassRegistry::registerClass(const std::string& name, ClassFactory factory) {
  if (name.empty() || !factory) {
    systemLog(format("### ## registerClass: refused a class without %@", name.empty() ? "name" : "factory"));
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // try_emplace adds an empty slot only for a new name and leaves an existing entry untouched;
    // the slot is filled before the lock is released, so no reader sees it empty.
    auto [it, inserted] = state_->classes.try_emplace(name);
    if (inserted) {
      it->second = std::make_shared<const ClassInfo>(ClassInfo{name, std::move(factory)});
      return true;
    }
  }
  // Logged after the lock is released.
  systemLog(format("### ## registerClass: %@ is already registered; the first registration is kept", name));
  return false;
}

ClassRef ClassRegistry::classNamed(std::string_view name) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto it = state_->classes.find(name);
  return it == state_->classes.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::classNames() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<std::string> names;
  names.reserve(state_->classes.size());
  for (const auto& entry : state_->classes) names.push_back(entry.first);
  return names;
}

}  // namespace platform
