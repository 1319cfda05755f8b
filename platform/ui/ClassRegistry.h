#pragma once
// View and window classes by name, so that layout files can name them. The
// toolkit's own classes are registered from the start; the plug-in and its
// panes add theirs (for example "RVSLUI"). A class may come with a function
// that reads its own layout keys.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Value.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Window;

class ClassRegistry {
 public:
  using ViewFactory = std::function<std::shared_ptr<View>()>;
  using WindowFactory = std::function<std::shared_ptr<Window>()>;
  // Gets the keys of a layout object that the toolkit does not know (only
  // those) and raises (any exception) for a key it does not know either.
  using ViewConfigurer = std::function<void(View& view, const Dictionary& attributes)>;
  using WindowConfigurer = std::function<void(Window& window, const Dictionary& attributes)>;

  static ClassRegistry& shared();

  // Registers (or replaces) a class.
  void registerViewClass(const std::string& name, ViewFactory factory, ViewConfigurer configure = nullptr);
  void registerWindowClass(const std::string& name, WindowFactory factory,
                           WindowConfigurer configure = nullptr);
  template <class T>
  void registerView(const std::string& name, ViewConfigurer configure = nullptr) {
    registerViewClass(
        name, [] { return std::make_shared<T>(); }, std::move(configure));
  }
  template <class T>
  void registerWindow(const std::string& name, WindowConfigurer configure = nullptr) {
    registerWindowClass(
        name, [] { return std::make_shared<T>(); }, std::move(configure));
  }
  void unregisterClass(const std::string& name);

  bool hasViewClass(const std::string& name) const { return views_.count(name) > 0; }
  bool hasWindowClass(const std::string& name) const { return windows_.count(name) > 0; }
  // A new object of the class; none for a name that is not registered.
  std::shared_ptr<View> makeView(const std::string& name) const;
  std::shared_ptr<Window> makeWindow(const std::string& name) const;
  // The class's own configurer (none when it has none or is not registered).
  ViewConfigurer viewConfigurer(const std::string& name) const;
  WindowConfigurer windowConfigurer(const std::string& name) const;

 private:
  ClassRegistry();
  struct ViewClass {
    ViewFactory factory;
    ViewConfigurer configure;
  };
  struct WindowClass {
    WindowFactory factory;
    WindowConfigurer configure;
  };
  std::map<std::string, ViewClass> views_;
  std::map<std::string, WindowClass> windows_;
};

}  // namespace platform::ui
