/*
 * Maps the class names that layout files use to factories and optional configurers, keeping views
 * and windows in two separate maps. The shared registry is a function-local static built on first
 * use, so the toolkit classes are in place before any lookup. A later registration under the same
 * name replaces the entry. Lookups answer null for unknown names. A name may sit in both maps, and
 * unregistering clears both together.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform::ui {

ClassRegistry& ClassRegistry::shared() {
  static ClassRegistry registry;
  return registry;
}

// Each entry creates a default-constructed object of its type; none of these built-in classes gets
// a configurer.
ClassRegistry::ClassRegistry() {
  registerView<View>("View");
  registerView<Control>("Control");
  registerView<Button>("Button");
  registerView<TextField>("TextField");
  registerView<SecureTextField>("SecureTextField");
  registerView<PopUpButton>("PopUpButton");
  registerView<Matrix>("Matrix");
  registerView<Stepper>("Stepper");
  registerView<Slider>("Slider");
  registerView<DatePicker>("DatePicker");
  registerView<ImageView>("ImageView");
  registerView<Box>("Box");
  registerView<TabView>("TabView");
  registerView<OutlineView>("OutlineView");
  registerWindow<Window>("Window");
  registerWindow<Panel>("Panel");
  registerWindow<SavePanel>("SavePanel");
  registerWindow<OpenPanel>("OpenPanel");
}

void ClassRegistry::registerViewClass(const std::string& name, ViewFactory factory,
                                      ViewConfigurer configure) {
  // Assigning through operator[] overwrites an existing entry, replacing both factory and
  // configurer.
  views_[name] = ViewClass{std::move(factory), std::move(configure)};
}

void ClassRegistry::registerWindowClass(const std::string& name, WindowFactory factory,
                                        WindowConfigurer configure) {
  windows_[name] = WindowClass{std::move(factory), std::move(configure)};
}

void ClassRegistry::unregisterClass(const std::string& name) {
  views_.erase(name);
  windows_.erase(name);
}

std::shared_ptr<View> ClassRegistry::makeView(const std::string& name) const {
  auto it = views_.find(name);
  // An entry registered with an empty factory answers null, as though it were absent.
  return it == views_.end() || !it->second.factory ? nullptr : it->second.factory();
}

std::shared_ptr<Window> ClassRegistry::makeWindow(const std::string& name) const {
  auto it = windows_.find(name);
  return it == windows_.end() || !it->second.factory ? nullptr : it->second.factory();
}

ClassRegistry::ViewConfigurer ClassRegistry::viewConfigurer(const std::string& name) const {
  auto it = views_.find(name);
  // A registered class without a configurer also answers an empty function, so callers test the
  // result before calling it.
  return it == views_.end() ? nullptr : it->second.configure;
}

ClassRegistry::WindowConfigurer ClassRegistry::windowConfigurer(const std::string& name) const {
  auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second.configure;
}

}  // namespace platform::ui
