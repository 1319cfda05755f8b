#include <string>

#include "panes/PanePlugInMgr.h"

// The pane manager's services on toolkit controls: binding them to PPD
// keywords, reading and writing their values, menu items, aliases, images
// and deferred actions.
namespace ComTavRinKZ2M4_Plugin {

// Placeholders until the control services land.
void PanePlugInMgr::_buildControl(platform::ui::View*, const std::string&,
                                  const std::optional<std::string>&) {}
void PanePlugInMgr::addMenuItem(platform::ui::Menu*, const std::optional<std::string>&,
                                const std::optional<std::string>&, const std::optional<std::string>&) {}
void PanePlugInMgr::setMenuItem(platform::ui::MenuItem*, const std::optional<std::string>&,
                                const std::optional<std::string>&, const std::optional<std::string>&) {}
platform::Value PanePlugInMgr::representedObjectOfMenuItem(const platform::ui::MenuItem*, std::string_view) {
  return {};
}
platform::Value PanePlugInMgr::representedObject(const platform::ui::View*, std::string_view) { return {}; }
platform::Value PanePlugInMgr::_getValueFromControl(platform::ui::View*) { return {}; }
void PanePlugInMgr::_setValueToControl(platform::ui::View*, const platform::Value&) {}
void PanePlugInMgr::delayedAction(platform::ui::Control*) {}
platform::Value PanePlugInMgr::selectedOptionKeyword(const std::string& key) {
  return _selectedOptionKeyword(key, nullptr);
}
platform::Value PanePlugInMgr::_selectedOptionKeyword(const std::string& key, const void*) {
  return _defaultOptionKeyword(key);
}
std::optional<std::string> PanePlugInMgr::_selectedOptionAliaskeyword(const std::string& key,
                                                                      const void* sender) {
  return _stringFromObject(_selectedOptionKeyword(key, sender));
}
std::optional<std::string> PanePlugInMgr::_stringFromObject(const platform::Value& value) {
  if (value.isNone()) return std::nullopt;
  if (const std::string* s = value.stringIf()) return *s;
  return std::string(platform::boolText(value.boolValue()));
}
void PanePlugInMgr::getAlias(std::optional<std::string>*, std::optional<std::string>*,
                             const std::optional<std::string>&, const std::optional<std::string>&) {}
std::optional<std::string> PanePlugInMgr::_mainAlias(const std::string&) { return std::nullopt; }
std::optional<std::string> PanePlugInMgr::_localizedStringInPlugin(const std::string&,
                                                                   const platform::Bundle*) {
  return std::nullopt;
}
std::shared_ptr<platform::ui::Image> PanePlugInMgr::imageWithName(const std::string&,
                                                                  const platform::Bundle*) {
  return nullptr;
}
void PanePlugInMgr::setHidden(bool, const std::vector<std::shared_ptr<platform::ui::View>>&) {}
void PanePlugInMgr::setEnabled(bool, const std::vector<std::shared_ptr<platform::ui::View>>&) {}

}  // namespace ComTavRinKZ2M4_Plugin
