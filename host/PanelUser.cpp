#include "host/PanelUser.h"

#include "entry/KvmoPDEByCocoa.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Format.h"
#include "platform/ui/PopUpButton.h"
#include "rvsl/RVSLControlDescription.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"

namespace {

using ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa;
using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using kzhost::PanelChange;

// The part a user clicks or types into.
platform::ui::Control* inputPart(RVSLUI& control) {
  if (control.checkbox) return control.checkbox.get();
  if (control.popupButton) return control.popupButton.get();
  if (control.radioButtonMatrix) return control.radioButtonMatrix.get();
  if (control.slider) return control.slider.get();
  if (control.text) return control.text.get();
  if (!control.datePickers.empty()) return control.datePickers.front().get();
  return nullptr;
}

std::shared_ptr<RVSLUI> controlOf(const std::string& key) {
  auto manager = PanePlugInMgr::existingInstance();
  if (!manager || !manager->rvslMgr()) return nullptr;
  const auto& controls = manager->rvslMgr()->getControlsDictionary();
  auto found = controls.find(key);
  return found == controls.end() || found->second.empty() ? nullptr : found->second.front();
}

PanelChange change(platform::print::PrintDialogPanel&, const std::string& key, const std::string& value,
                   std::vector<std::string>& report) {
  auto control = controlOf(key);
  if (!control) return PanelChange::NotAnOption;
  platform::ui::Control* part = inputPart(*control);
  if (!part || !control->isEnabled() || control->isHidden()) return PanelChange::Disabled;
  ComTavRinKZ2M4_Plugin::RVSLMgr& engine = *PanePlugInMgr::existingInstance()->rvslMgr();

  const platform::Dictionary before = engine.getAllValueDictionary();
  const std::optional<std::string> shown = control->getStringValue();
  // The view shows only what it offers: a value it cannot show is no choice.
  control->setStringValue(value);
  if (control->getStringValue() != value) {
    control->setStringValue(shown);
    return PanelChange::NotAChoice;
  }
  part->sendAction();

  const platform::Dictionary after = engine.getAllValueDictionary();
  for (const auto& [other, now] : after) {
    if (other == key) continue;
    const platform::Value* was = platform::dictFind(before, other);
    if (!was || *was != now)
      report.push_back(platform::format("%@: %@ -> %@", other, was ? *was : platform::Value(""), now));
  }
  return engine.getStringValue(key) == value ? PanelChange::Applied : PanelChange::Refused;
}

bool confirm(platform::print::PrintDialogPanel& panel) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  return !ours || ours->_takeDetailedSettings();
}

// A choice as the control offers it: its value and the title shown for it.
void addChoice(std::string& text, const std::string& value, const std::string& title, bool enabled) {
  text += platform::format("    %@: %@%@\n", value, title, enabled ? "" : " (disabled)");
}

bool describe(platform::print::PrintDialogPanel&, const std::string& key, std::string& text) {
  auto control = controlOf(key);
  if (!control) return false;
  const platform::Bundle* bundle = control->pluginBundle().get();
  text = platform::format("%@: %@\n", key, control->controlDescription().localizedLabel(bundle));
  text += "  choices:\n";
  if (control->popupButton) {
    // A pop-up offers what its items carry, which the panel may have narrowed.
    for (const auto& item : control->popupButton->itemArray())
      if (const std::string* value = item->representedObject().stringIf(); value && !item->isSeparatorItem())
        addChoice(text, *value, item->title(), item->isEnabled());
  } else {
    for (const auto& choice : control->controlDescription().choices())
      if (choice.choice)
        addChoice(text, *choice.choice,
                  ComTavRinKZ2M4_Plugin::RVSLControlDescription::localizedUIString(bundle,
                                                                                   choice.text.value_or("")),
                  true);
  }
  text += platform::format("  value: %@\n", control->getStringValue().value_or(""));
  text += platform::format("  enabled: %@\n", control->isEnabled() ? "yes" : "no");
  text += platform::format("  hidden: %@\n", control->isHidden() ? "yes" : "no");
  return true;
}

const kzhost::PanelUser kPanelUser{change, confirm, describe};

}  // namespace

extern "C" __attribute__((visibility("default"))) const kzhost::PanelUser* kzhostPanelUser() {
  return &kPanelUser;
}
