#pragma once
// The owner of a loaded layout: it receives the file's outlets by name and
// answers its actions by selector name. Owners usually declare both in
// tables (addOutlet, addAction); an owner may override connectOutlet instead.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/ActionTarget.h"
#include "platform/ui/LayoutObject.h"

namespace platform::ui {

class LayoutOwner : public ActionTarget {
 public:
  // Stores the object in the named outlet; false when there is no such
  // outlet or the object is of another kind than the outlet holds.
  virtual bool connectOutlet(const std::string& name, const LayoutObject& object);
  // After every object of the file is built and connected.
  virtual void awakeFromLayout() {}

  // An outlet that keeps the object (slot must outlive this owner's loads).
  template <class T>
  void addOutlet(const std::string& name, std::shared_ptr<T>& slot) {
    outlets_[name] = [&slot](const LayoutObject& o) {
      auto p = o.as<T>();
      if (!p) return false;
      slot = std::move(p);
      return true;
    };
  }
  // An outlet that does not keep the object.
  template <class T>
  void addOutlet(const std::string& name, std::weak_ptr<T>& slot) {
    outlets_[name] = [&slot](const LayoutObject& o) {
      auto p = o.as<T>();
      if (!p) return false;
      slot = p;
      return true;
    };
  }
  bool hasOutlet(const std::string& name) const { return outlets_.count(name) > 0; }

 private:
  std::map<std::string, std::function<bool(const LayoutObject&)>> outlets_;
};

}  // namespace platform::ui
