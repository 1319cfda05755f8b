#pragma once
// A constraint engine with option controls built from small descriptions, a
// scripted user who answers its alerts, the pane manager whose flag tells it
// whether the print server's data are loaded, and a recorder of
// notifications.
//
// Controls are built without a pane bundle, so every label is its key: the
// alert texts below read exactly as the descriptions are written.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "panes/PanePlugInMgr.h"
#include "platform/LanguagePreferences.h"
#include "platform/NotificationCenter.h"
#include "platform/Value.h"
#include "platform/ui/ScriptedInteraction.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"

namespace rvslmgrtest {

using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using ComTavRinKZ2M4_Plugin::RVSLMgr;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using platform::Array;
using platform::Dictionary;
using platform::Value;

inline constexpr long kYes = 1000;
inline constexpr long kNo = 1001;

// A dictionary value from key / value pairs.
inline Value dict(std::initializer_list<std::pair<const std::string, Value>> entries) {
  return Value(Dictionary(entries));
}

// A pop-up over the values (each value is also its label key), labelled
// with its keyword; extra keys (rules, "default") are merged in.
inline Dictionary popup(const std::string& keyword, std::initializer_list<const char*> values,
                        Dictionary extra = {}) {
  Array choices;
  for (const char* v : values) choices.push_back(dict({{"choice", Value(v)}, {"text", Value(v)}}));
  Dictionary d{{"mainKeyword", Value(keyword)},
               {"control_type", Value("PopupButton")},
               {"text", Value(keyword)},
               {"choices", Value(choices)}};
  for (auto& [key, value] : extra) d[key] = value;
  return d;
}

inline Dictionary numberField(const std::string& keyword, Dictionary extra = {}) {
  Dictionary d{
      {"mainKeyword", Value(keyword)}, {"control_type", Value("TextField_number")}, {"text", Value(keyword)}};
  for (auto& [key, value] : extra) d[key] = value;
  return d;
}

struct Posted {
  std::string name;
  Dictionary userInfo;
  bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << p.name << Value(p.userInfo).description();
}

// Every notification posted while it lives, except the controls' own
// "%@_Button" ones.
class Recorder {
 public:
  Recorder() {
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, std::nullopt, nullptr, [this](const platform::Notification& n) {
          posted.push_back({n.name, n.userInfo});
        });
  }
  ~Recorder() { platform::NotificationCenter::defaultCenter().removeObserver(token_); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& p : posted) result.push_back(p.name);
    return result;
  }
  // The "ValueChangFinished_" notifications, with their flag.
  std::vector<std::pair<std::string, std::string>> finished() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& p : posted)
      if (p.name.starts_with("ValueChangFinished_"))
        result.emplace_back(p.name, platform::dictFind(p.userInfo, "isCollectiveChange")->toText());
    return result;
  }
  void clear() { posted.clear(); }

  std::vector<Posted> posted;

 private:
  platform::ObservationToken token_;
};

class RVSLMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    manager = PanePlugInMgr::sharedInstance();
    manager->setInitializedNetworkData(true);
    // This engine has no pane manager of its own: it follows whichever one
    // is alive, so that the tests switch the flag (or drop the manager) there.
    mgr.setInitializedNetworkDataCheck([] {
      auto live = PanePlugInMgr::existingInstance();
      return live && live->isInitializedNetworkData();
    });
  }
  void TearDown() override {
    manager->setInitializedNetworkData(false);
    platform::LanguagePreferences::setPreferredLanguages({});
  }

  // A control built from the description (children from the pane bundle's
  // description file when a pane is given) and registered.
  std::shared_ptr<RVSLUI> add(const Dictionary& description,
                              std::shared_ptr<platform::Bundle> paneBundle = nullptr) {
    auto control = build(description, std::move(paneBundle));
    mgr.addControl(control);
    return control;
  }
  static std::shared_ptr<RVSLUI> build(const Dictionary& description,
                                       std::shared_ptr<platform::Bundle> paneBundle = nullptr) {
    auto control = std::make_shared<RVSLUI>(platform::ui::Rect(0, 0, 300, 72));
    control->setControlDictionary(description, std::move(paneBundle));
    control->updateControl();
    return control;
  }

  // Every registered keyword takes its current value as accepted.
  void settle() {
    for (const auto& [keyword, controls] : mgr.getControlsDictionary()) mgr.updateOldValue(keyword);
  }

  // What a user's choice in a pop-up does: select the item and announce it.
  static void choose(RVSLUI& control, const std::string& value) {
    auto& menu = *control.popupButton;
    for (int i = 0; i < menu.numberOfItems(); ++i)
      if (menu.itemAtIndex(i)->representedObject() == Value(value)) {
        menu.selectItemAtIndex(i);
        control.popupButtonAction(&menu);
        return;
      }
    ADD_FAILURE() << "no item " << value;
  }
  // What typing into an entry and pressing Return does.
  static void type(RVSLUI& control, const std::string& text) {
    control.text->setStringValue(text);
    control.textAction(control.text.get());
  }

  // A bundle at <tmp>/<name> whose table "UI" holds the strings.
  std::shared_ptr<platform::Bundle> bundleWithUITable(const std::string& name, const Dictionary& strings,
                                                      const Dictionary& descriptions = {}) {
    const std::string root = tmp / name;
    writePlist(root + "/Contents/Info.plist", dict({{"CFBundleIdentifier", Value("jp.example." + name)}}));
    writePlist(root + "/Contents/Resources/en.lproj/UI.strings", Value(strings));
    if (!descriptions.empty()) writePlist(root + "/Contents/Resources/UI.plist", Value(descriptions));
    return platform::Bundle::bundleWithPath(root);
  }

  const std::vector<platform::ui::ScriptedInteraction::AlertRecord>& alerts() const { return user.alerts(); }

  TempFolder tmp;
  std::shared_ptr<PanePlugInMgr> manager;
  platform::ui::ScriptedInteraction user;
  // Observes before the engine does, so that a keyword is recorded before
  // what its processing posts (call clear() once the controls are set up).
  Recorder recorder;
  RVSLMgr mgr;
};

}  // namespace rvslmgrtest
