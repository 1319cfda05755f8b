#pragma once
// Classes known by name. A loadable module registers its classes from static
// initializers (KZ_REGISTER_CLASS), so they are known the moment the module
// is loaded; a bundle then finds its principal class by the name in its
// Info.plist. The registry lives in libkzplatform and exists once per process,
// whichever module registers or asks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Object.h"

namespace platform {

using ClassFactory = std::function<std::shared_ptr<Object>()>;

// One registered class. Kept for the life of the process.
struct ClassInfo {
  std::string name;
  ClassFactory factory;

  // A new instance (what the factory answers; exceptions pass through).
  std::shared_ptr<Object> create() const { return factory(); }
};
using ClassRef = std::shared_ptr<const ClassInfo>;

class ClassRegistry {
 public:
  static ClassRegistry& shared();

  // Registers a class. A name that is already taken keeps its first class and
  // the refusal goes to the system log; an empty name or factory is refused too.
  // Answers whether this call registered the class.
  bool registerClass(const std::string& name, ClassFactory factory);
  // The class registered under the name, or none.
  ClassRef classNamed(std::string_view name) const;
  // Every registered name, in byte order.
  std::vector<std::string> classNames() const;

  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

 private:
  ClassRegistry();
  ~ClassRegistry();
  struct State;
  std::unique_ptr<State> state_;
};

namespace detail {
template <class T>
bool registerClassOf(const char* name) {
  static_assert(std::is_base_of_v<Object, T>, "registered classes derive from platform::Object");
  return ClassRegistry::shared().registerClass(
      name, [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); });
}
}  // namespace detail

}  // namespace platform

#define KZ_CLASS_REGISTRAR_CONCAT2(a, b) a##b
#define KZ_CLASS_REGISTRAR_CONCAT(a, b) KZ_CLASS_REGISTRAR_CONCAT2(a, b)

// At namespace scope of a source file: registers Type (default-constructible,
// derived from platform::Object) under the given name when the file's module
// is initialized, that is when the program starts or the module is dlopen'ed.
#define KZ_REGISTER_CLASS_AS(Type, Name)                                                         \
  [[maybe_unused]] static const bool KZ_CLASS_REGISTRAR_CONCAT(kzClassRegistrar_, __COUNTER__) = \
      ::platform::detail::registerClassOf<Type>(Name)
// The same under the class's own spelling (use _AS for a qualified name).
#define KZ_REGISTER_CLASS(Type) KZ_REGISTER_CLASS_AS(Type, #Type)
