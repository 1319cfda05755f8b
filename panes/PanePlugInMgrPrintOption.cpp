#include <string>

#include "panes/PanePlugInMgr.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "rvsl/RVSLMgr.h"
#include "util/AlertFunctions.h"

// Whole-PrintOption operations of the pane manager: defaults, gathering,
// restoring, the consistency check, the summary, aliases and profiles.
namespace ComTavRinKZ2M4_Plugin {

platform::Dictionary PanePlugInMgr::_defaultValueDictionary() {
  // A snapshot of the values at the first request: later changes of the
  // controls are not defaults.
  if (!_defaultDictionary)
    _defaultDictionary = _rvslMgr ? _rvslMgr->getAllValueDictionary() : platform::Dictionary{};
  return *_defaultDictionary;
}

platform::Dictionary PanePlugInMgr::defaultSettings() { return _defaultValueDictionary(); }

std::optional<platform::Dictionary> PanePlugInMgr::gatherPrintOptionValues(const platform::Value&,
                                                                           bool useServerSetting, bool,
                                                                           bool) {
  if (useServerSetting || !_rvslMgr) return std::nullopt;
  return _rvslMgr->getAllValueDictionary();
}

bool PanePlugInMgr::restorePrintOptionValues(const std::optional<platform::Dictionary>& printOption) {
  if (_plugInTable.empty() || !printOption) return true;
  try {
    if (_rvslMgr) _rvslMgr->setSettings(*printOption);
    for (const auto& entry : _plugInTable) safeInvokePanelViewFor(entry.second.controller());
  } catch (...) {
    const platform::CaughtException caught = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception caught in restorePrintOptionValues %@: %@",
                                         caught.name, caught.reason));
    ExceptionAlert(caught);
  }
  return true;
}

void PanePlugInMgr::updateEnabledStates(const platform::Value&, bool, bool, bool) {}

std::optional<std::string> PanePlugInMgr::_optionAlias(std::string_view mainKeyword,
                                                       std::string_view optionKeyword,
                                                       const platform::Bundle*, PanePlugInInterface*,
                                                       const platform::Dictionary*,
                                                       const ProfileUiInformations*,
                                                       const platform::Dictionary*) {
  if (mainKeyword.empty() || optionKeyword.empty()) return std::nullopt;
  PpdFileExt* ppd = ppdInformation();
  return ppd ? ppd->optionAlias(mainKeyword, optionKeyword) : std::nullopt;
}

std::optional<platform::Dictionary> PanePlugInMgr::summaryInfoFromPrintOption(
    const std::optional<platform::Dictionary>& printOption) {
  if (!printOption) return std::nullopt;
  platform::Dictionary summary;
  PpdFileExt* ppd = ppdInformation();
  for (const auto& [key, value] : *printOption) {
    auto text = _stringFromObject(value);
    if (!text || !ppd) continue;
    auto title = ppd->mainAlias(key);
    auto valueText = _optionAlias(key, *text);
    if (title && valueText) summary[*title] = *valueText;
  }
  return summary;
}

// Placeholders until the rest of the whole-PrintOption operations land.
platform::Value PanePlugInMgr::_defaultOptionKeyword(const std::string&) { return {}; }
bool PanePlugInMgr::isPrintOptionConsistencyCheck(const platform::Dictionary&) { return true; }
std::optional<std::string> PanePlugInMgr::_optionAliasForProfile(
    std::string_view, std::string_view, const std::optional<std::string>&, const platform::Bundle*,
    PanePlugInInterface*, const ProfileUiInformations&, const platform::Dictionary*) {
  return std::nullopt;
}
void PanePlugInMgr::_setProfilePath(const std::string& path) { _currentProfilePath = path; }
void PanePlugInMgr::updateProfilesOfAllBundles(const std::string&) {}
void PanePlugInMgr::updateProfileByBundleName(const std::string&, const std::string&) {}
platform::Dictionary PanePlugInMgr::dictionaryOfCurrentProfile() { return {}; }
void PanePlugInMgr::_addProfileItem(const std::string&, platform::ui::PopUpButton*, int, const std::string&,
                                    const platform::Bundle*) {}

}  // namespace ComTavRinKZ2M4_Plugin
