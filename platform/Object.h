#pragma once
// Root of the objects that are made by class name: a bundle's principal class
// and whatever else a loadable module registers. Instances are shared
// (std::shared_ptr) and found again by name, so the root only needs to be
// polymorphic and to tell its name.

#include <string>

namespace platform {

class Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object() = default;

  // The name the class is registered under.
  virtual std::string className() const { return "Object"; }
};

}  // namespace platform
