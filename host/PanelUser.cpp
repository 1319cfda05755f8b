#include "host/PanelUser.h"

#include "entry/KvmoPDEByCocoa.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Format.h"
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

const kzhost::PanelUser kPanelUser{change, confirm};

}  // namespace

extern "C" __attribute__((visibility("default"))) const kzhost::PanelUser* kzhostPanelUser() {
  return &kPanelUser;
}
