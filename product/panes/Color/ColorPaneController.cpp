/*
 * Adds the numbered colour-profile pop-up to the shared pane behaviour. Its setup comes from the
 * bundle's TNProfilePopup dictionary: layoutDidLoad finds the pop-up, profileUiInformations hands
 * it with that setup to the manager, and getListRVSLUI copies the choices the manager added into
 * the option control. Without the dictionary or the pop-up the pane behaves like
 * SamplePaneController.
 */
#include "product/panes/Color/ColorPaneController.h"

#include <string>

#include "platform/ClassRegistry.h"
#include "platform/ui/MenuItem.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

const platform::Dictionary* profileInfo(const platform::Bundle* bundle) {
  const platform::Value* info = bundle ? bundle->objectForInfoDictionaryKey("TNProfilePopup") : nullptr;
  return info ? info->dictionaryIf() : nullptr;
}

std::string textOf(const platform::Dictionary& info, std::string_view key) {
  const std::string* text = platform::dictString(info, key);
  return text ? *text : std::string();
}

}  // namespace

void ColorPaneController::layoutDidLoad(const platform::ui::Layout& layout) {
  _profilePopup = layout.object<platform::ui::PopUpButton>("profilePopup");
  // Logged only when the bundle asks for the profile pop-up; without TNProfilePopup a missing
  // pop-up is expected.
  if (profileInfo(bundle().get()) && !_profilePopup)
    logProblem("layout has no pop-up with the id profilePopup");
}

std::optional<ProfileUiInformations> ColorPaneController::profileUiInformations() {
  const platform::Dictionary* info = profileInfo(bundle().get());
  if (!info || !_profilePopup) return std::nullopt;
  const platform::Value* max = platform::dictFind(*info, "max");
  // A missing "max" gives 0; a missing "format" or "key" gives an empty string.
  ProfileUiInformation profile{_profilePopup, max ? *max : platform::Value(0), textOf(*info, "format"), ""};
  return ProfileUiInformations{{textOf(*info, "key"), profile}};
}

std::vector<std::shared_ptr<RVSLUI>> ColorPaneController::getListRVSLUI() {
  std::vector<std::shared_ptr<RVSLUI>> controls = SamplePaneController::getListRVSLUI();
  const platform::Dictionary* info = profileInfo(bundle().get());
  if (!info || !_profilePopup) return controls;
  // No control under the key leaves the list untouched.
  auto control = PanePlugInMgr::getRVSLUIOneControl(controls, textOf(*info, "key"));
  if (!control) return controls;
  std::vector<RVSLPopupItem> numbered;
  for (const auto& item : _profilePopup->itemArray()) {
    // Only items whose represented object holds an "optionKeyword" string are copied, titled as in
    // the pop-up with the keyword as value.
    const platform::Value* choice = item ? item->representedObject().find("optionKeyword") : nullptr;
    if (choice && choice->isString()) numbered.push_back({item->title(), choice->asString()});
  }
  // Until the manager has numbered anything the description's choices stand.
  if (!numbered.empty()) control->addPopupButtonArray(numbered);
  return controls;
}

}  // namespace ComTavRinKZ2M4_Plugin

KZ_REGISTER_CLASS_AS(ComTavRinKZ2M4_Plugin::ColorPaneController, "ComTavRinKZ2M4_PluginColorPane");
