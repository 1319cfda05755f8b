/*
 * Reads, restores and checks the whole PrintOption dictionary held by the RVSL manager, and turns
 * its PPD keywords into titles for the user. The first call to _defaultValueDictionary freezes a
 * snapshot of all control values in _defaultDictionary; _defaultOptionKeyword reads only that
 * snapshot and never takes it. The consistency check runs a fixed rule table over a PrintOption
 * and lists every missing value in one modal alert. Choice titles come from the PPD first, then
 * from the plug-in bundle's and the application's localizations, then from the profile rules.
 * _currentProfilePath is set by the profile updates and read by dictionaryOfCurrentProfile.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "favorites/AppPreference.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Alert.h"
#include "rvsl/RVSLMgr.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"

// Whole-PrintOption operations of the pane manager: defaults, gathering,
// restoring, the consistency check, the summary, aliases and profiles.
namespace ComTavRinKZ2M4_Plugin {

namespace {

using platform::Dictionary;
using platform::Value;

// Raised by updateEnabledStates and updateProfilesOfAllBundles when the plug-in table is empty.
constexpr const char* kNoPlugInTable = "## plug-in table is nil";

// The text of a PrintOption entry; a non-string value is never equal to a
// choice keyword, so a trigger only holds on the exact string.
bool holds(const Dictionary& printOption, std::string_view key, std::string_view value) {
  const std::string* text = platform::dictString(printOption, key);
  return text && !text->empty() && *text == value;
}

// A required value counts as missing when the key is absent, holds a None value or has an empty
// text form, so an empty string fails the check just as a missing key does.
bool isMissingOrEmpty(const Dictionary& printOption, std::string_view key) {
  const Value* value = platform::dictFind(printOption, key);
  return !value || value->isNone() || value->toText().empty();
}

// An option switched on without the value it needs. Most triggers are one
// key = value; the record and imposition rules are spelled out.
struct ConsistencyRule {
  // A predicate over the whole PrintOption, so a rule may depend on more than one key.
  bool (*trigger)(const Dictionary&);
  // The key that must then hold a non-empty value, tested by isMissingOrEmpty.
  const char* required;
  // Localization key of the line that the alert shows when the required value is missing.
  const char* message;
};

// String literals cannot be template arguments, so each keyword below is a named constexpr char
// array with static storage that equals<> can take.
template <const char* Key, const char* Value>
bool equals(const Dictionary& printOption) {
  return holds(printOption, Key, Value);
}

constexpr char kTrue[] = "True";
constexpr char kTrayStock[] = "TrayStock";
constexpr char kAppoint[] = "Appoint";
constexpr char kTemplate[] = "Template";
constexpr char kUseForm[] = "UseForm";

constexpr char kSecurityPrint[] = "SecurityPrint";
constexpr char kMailNotifyJobEnd[] = "MailNotifyJobEnd";
constexpr char kTNInputSlot[] = "TNInputSlot";
constexpr char kPhysicalPageRangeMode[] = "PhysicalPageRangeMode";
constexpr char kLogicalPageRangeMode[] = "LogicalPageRangeMode";
constexpr char kBlankPapersFrontTray[] = "BlankPapersFrontTray";
constexpr char kBlankPapersBackTray[] = "BlankPapersBackTray";
constexpr char kSeparatorsTray[] = "SeparatorsTray";
constexpr char kImposition1stTray[] = "Imposition1stTray";
constexpr char kImpositionVariablePrintMode[] = "ImpositionVariablePrintMode";
constexpr char kImpositionPaginationMode[] = "ImpositionPaginationMode";
constexpr char kImpositionWaterMark[] = "ImpositionWaterMark";
constexpr char kPaginationMode[] = "PaginationMode";
constexpr char kVariablePrintMode[] = "VariablePrintMode";
constexpr char kWaterMark[] = "WaterMark";
constexpr char kOptionMemo[] = "OptionMemo";
constexpr char kUserDefineMemo[] = "UserDefineMemo";
constexpr char kMemoComment[] = "MemoComment";
constexpr char kImageUserAdjust[] = "ImageUserAdjust";
constexpr char kTextUserAdjust[] = "TextUserAdjust";

// Needs RecordDiv present, non-empty and other than "Off", together with RecordSpec "True"; then
// RecordSpecNumber is required.
bool recordSpecified(const Dictionary& printOption) {
  const std::string* division = platform::dictString(printOption, "RecordDiv");
  return division && !division->empty() && *division != "Off" && holds(printOption, "RecordSpec", kTrue);
}

// Either of the two imposition mode keys set to "Template" calls for ImpositionTemplate.
bool impositionTemplate(const Dictionary& printOption) {
  return holds(printOption, "ImpositionMode", kTemplate) ||
         holds(printOption, "ImpositionMode_ImpositionCustomMode", kTemplate);
}

// In the order their messages are listed to the user.
constexpr ConsistencyRule kConsistencyRules[] = {
    {equals<kSecurityPrint, kTrue>, "SecurityPrintPassword", "Alert_SecurityPrintPassword"},
    {equals<kMailNotifyJobEnd, kTrue>, "MailAddress", "Alert_MailAddress"},
    {equals<kTNInputSlot, kTrayStock>, "StockName", "Alert_StockName"},
    {equals<kPhysicalPageRangeMode, kAppoint>, "PhysicalPageRange", "Alert_PhysicalPageRange"},
    {recordSpecified, "RecordSpecNumber", "Alert_RecordSpecNumber"},
    {equals<kLogicalPageRangeMode, kAppoint>, "LogicalPageRange", "Alert_LogicalPageRange"},
    {equals<kBlankPapersFrontTray, kTrayStock>, "BlankPapersFrontStockName",
     "Alert_BlankPapersFrontStockName"},
    {equals<kBlankPapersBackTray, kTrayStock>, "BlankPapersBackStockName", "Alert_BlankPapersBackStockName"},
    {equals<kSeparatorsTray, kTrayStock>, "SeparatorsStockName", "Alert_SeparatorsStockName"},
    {impositionTemplate, "ImpositionTemplate", "Alert_ImpositionTemplate"},
    {equals<kImposition1stTray, kTrayStock>, "Imposition1stStockName", "Alert_Imposition1stStockName"},
    {equals<kImpositionVariablePrintMode, kUseForm>, "ImpositionFormName", "Alert_ImpositionFormName"},
    {equals<kImpositionPaginationMode, kTemplate>, "ImpositionPaginationTemplate",
     "Alert_ImpositionPaginationTemplate"},
    {equals<kImpositionWaterMark, kTrue>, "ImpositionWaterMarkName", "Alert_ImpositionWaterMarkName"},
    {equals<kPaginationMode, kTemplate>, "PaginationTemplate", "Alert_PaginationTemplate"},
    {equals<kVariablePrintMode, kUseForm>, "FormName", "Alert_FormName"},
    {equals<kWaterMark, kTrue>, "WaterMarkName", "Alert_WaterMarkName"},
    {equals<kOptionMemo, kTrue>, "OptionMemoFile", "Alert_OptionMemoFile"},
    {equals<kUserDefineMemo, kTrue>, "UserDefineMemoFile", "Alert_UserDefineMemoFile"},
    {equals<kMemoComment, kTrue>, "MemoCommentContent", "Alert_MemoCommentContent"},
    {equals<kImageUserAdjust, kTrue>, "ImageUserAdjustName", "Alert_ImageUserAdjustName"},
    {equals<kTextUserAdjust, kTrue>, "TextUserAdjustName", "Alert_TextUserAdjustName"},
};

// "Profile12" -> {"Profile", "12"}: the text before the first decimal digit
// and the rest; the rest is empty when there is no digit.
std::pair<std::string, std::string> splitAtFirstDigit(const std::string& text) {
  // The lambda takes unsigned char so that std::isdigit never gets a negative char value.
  const auto digit = std::find_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  // Without a digit both parts are empty, not {text, ""}, so callers test the second part and get
  // no prefix in that case.
  if (digit == text.end()) return {std::string(), std::string()};
  const auto at = static_cast<std::size_t>(digit - text.begin());
  // A leading digit gives an empty prefix: "7A" becomes {"", "7A"}.
  return {text.substr(0, at), text.substr(at)};
}

}  // namespace

// Without an RVSL manager the snapshot is an empty dictionary, and it stays empty even if a
// manager is set later, because the optional is then already filled.
platform::Dictionary PanePlugInMgr::_defaultValueDictionary() {
  // A snapshot of the values at the first request: later changes of the
  // controls are not defaults.
  if (!_defaultDictionary)
    _defaultDictionary = _rvslMgr ? _rvslMgr->getAllValueDictionary() : platform::Dictionary{};
  return *_defaultDictionary;
}

// Returns a copy; if this is the first request, it also takes the snapshot.
platform::Dictionary PanePlugInMgr::defaultSettings() { return _defaultValueDictionary(); }

platform::Value PanePlugInMgr::_defaultOptionKeyword(const std::string& key) {
  // Only a snapshot already taken answers: taking it here, while panes are
  // still registering their controls, would freeze incomplete defaults.
  if (key.empty() || !_defaultDictionary) return {};
  const Value* value = platform::dictFind(*_defaultDictionary, key);
  if (!value) return {};
  // The enhanced-black colour model is the better default wherever the
  // printer offers it.
  if (key == "ColorModel" && value->isString() && value->asString() == "CMYK1" &&
      isExistsInPpd("ColorModel", std::string_view("CMYK2")))
    return Value("CMYK2");
  return *value;
}

// The file type and the last two flags are ignored. The result is the live set of control values,
// not the default snapshot, and is none when server settings are used.
std::optional<platform::Dictionary> PanePlugInMgr::gatherPrintOptionValues(const platform::Value&,
                                                                           bool useServerSetting, bool,
                                                                           bool) {
  if (useServerSetting || !_rvslMgr) return std::nullopt;
  return _rvslMgr->getAllValueDictionary();
}

bool PanePlugInMgr::restorePrintOptionValues(const std::optional<platform::Dictionary>& printOption) {
  // The result is true on every path; with no plug-ins or no PrintOption nothing is restored.
  if (_plugInTable.empty() || !printOption) return true;
  // An exception from setSettings or from any pane is logged and shown in an alert, not passed on;
  // the panes after the failing one are then skipped.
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

void PanePlugInMgr::updateEnabledStates(const platform::Value& fileType, bool unifiedFileType,
                                        bool useServerSetting, bool sameSettingForNext) {
  // Panes are updated one after another in the order that tableNames gives.
  if (_plugInTable.empty()) platform::raise(platform::kInternalInconsistencyException, kNoPlugInTable);
  for (const std::string& name : tableNames())
    updateEnabledStatesByBundleName(name, fileType, unifiedFileType, useServerSetting, sameSettingForNext);
}

// Every rule whose trigger holds and whose required key is missing adds one localized line ending
// in "\r", in table order. For example, SecurityPrint "True" with no SecurityPrintPassword adds
// the Alert_SecurityPrintPassword line. If any lines were added, they appear in one modal alert
// and the result is false.
bool PanePlugInMgr::isPrintOptionConsistencyCheck(const platform::Dictionary& printOption) {
  std::string messages;
  for (const ConsistencyRule& rule : kConsistencyRules)
    if (rule.trigger(printOption) && isMissingOrEmpty(printOption, rule.required))
      messages += BSLocalizedStringOrKey(rule.message) + "\r";
  if (messages.empty()) return true;

  platform::ui::Alert alert;
  alert.setMessageText(BSLocalizedStringOrKey("Alert_ChkMsg"));
  alert.setInformativeText(messages);
  alert.addButtonWithTitle("OK");
  alert.runModal();
  return false;
}

// Gives none for an empty keyword. A PPD alias comes first; without one, and only when a bundle is
// given, the plug-in's localization is tried.
std::optional<std::string> PanePlugInMgr::_optionAlias(
    std::string_view mainKeyword, std::string_view optionKeyword, const platform::Bundle* bundle,
    PanePlugInInterface* paneController, const platform::Dictionary* printOption,
    const ProfileUiInformations* profileUiInfo, const platform::Dictionary* profileDictionary) {
  (void)printOption;
  if (mainKeyword.empty() || optionKeyword.empty()) return std::nullopt;
  PpdFileExt* ppd = ppdInformation();
  std::optional<std::string> alias = ppd ? ppd->optionAlias(mainKeyword, optionKeyword) : std::nullopt;
  if (!alias && bundle) {
    const std::string choice(optionKeyword);
    alias = _localizedStringInPlugin(choice, bundle);
    // A plug-in lookup that returns the choice itself counts as untranslated and falls back to the
    // application's strings.
    if (alias == choice) alias = BSLocalizedString(choice);
  }
  // A profile title, when one exists, replaces whatever the earlier steps found.
  if (profileUiInfo && profileUiInfo->count(std::string(mainKeyword)))
    if (auto profileAlias = _optionAliasForProfile(mainKeyword, optionKeyword, alias, bundle, paneController,
                                                   *profileUiInfo, profileDictionary))
      alias = profileAlias;
  return alias;
}

// Gives none when the PPD already lists the choice, when the choice has no digit, or when no PPD
// choice shares its text before the digits. Example: PPD choices "Profile1", "Profile2" with last
// alias "Custom 2" and no fmtProfileLeftValue; choice "Profile5" becomes "Custom-5".
std::optional<std::string> PanePlugInMgr::_optionAliasForProfile(
    std::string_view mainKeyword, std::string_view optionKeyword, const std::optional<std::string>&,
    const platform::Bundle* bundle, PanePlugInInterface*, const ProfileUiInformations& profileUiInfo,
    const platform::Dictionary*) {
  // Numbered profile choices beyond the PPD's own list (the ones the
  // profile pop-ups add) are titled after the PPD's last numbered choice:
  // "<left value>-<number>". A choice the PPD translates keeps its title.
  auto description = profileUiInfo.find(std::string(mainKeyword));
  PpdFileExt* ppd = ppdInformation();
  if (description == profileUiInfo.end() || !ppd) return std::nullopt;
  const auto choices = ppd->optionKeywords(mainKeyword);
  const auto aliases = ppd->optionAliases(mainKeyword);
  if (!choices || !aliases || aliases->empty()) return std::nullopt;
  const std::string choice(optionKeyword);
  if (std::find(choices->begin(), choices->end(), choice) != choices->end()) return std::nullopt;

  const auto split = splitAtFirstDigit(choice);
  const std::string& prefix = split.first;
  const std::string& number = split.second;
  if (number.empty()) return std::nullopt;
  const bool sameFamily = std::any_of(choices->begin(), choices->end(), [&](const std::string& c) {
    auto other = splitAtFirstDigit(c);
    return !other.second.empty() && other.first == prefix;
  });
  if (!sameFamily) return std::nullopt;
  // Form numbers name the form by themselves.
  if (mainKeyword == "TNFormNo") return number;

  // A left value set in the profile description wins, localized through the plug-in when the
  // bundle has a translation.
  std::string left = description->second.fmtProfileLeftValue;
  if (!left.empty()) {
    if (auto localized = _localizedStringInPlugin(left, bundle)) left = *localized;
  } else {
    // Otherwise the last PPD alias is cut at its first digit and trailing white space is removed.
    // A last alias without digits gives an empty left value, and then the number alone is
    // returned.
    left = splitAtFirstDigit(aliases->back()).first;
    while (!left.empty() && std::isspace(static_cast<unsigned char>(left.back()))) left.pop_back();
  }
  if (left.empty()) return number;
  return platform::format("%@-%@", left, number);
}

// Gives none only when no PrintOption is given; without a PPD the summary is an empty dictionary.
// Each entry maps the PPD's main alias of the key to the alias of its value. Entries without a
// text form, a title or a value alias are dropped. When two keys share a title, the later entry in
// iteration order wins.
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

void PanePlugInMgr::_setProfilePath(const std::string& path) {
  // The path is stored before the update, so it stays set even when the update raises on an empty
  // table.
  _currentProfilePath = path;
  updateProfilesOfAllBundles(path);
}

void PanePlugInMgr::updateProfilesOfAllBundles(const std::string& path) {
  if (_plugInTable.empty()) platform::raise(platform::kInternalInconsistencyException, kNoPlugInTable);
  for (const std::string& name : tableNames()) updateProfileByBundleName(name, path);
}

void PanePlugInMgr::updateProfileByBundleName(const std::string& tableName, const std::string& path) {
  auto found = _plugInTable.find(tableName);
  if (found == _plugInTable.end()) return;
  // Each per-bundle call also records the path, so calling it on its own keeps
  // dictionaryOfCurrentProfile in step. An unknown table name changes nothing.
  if (_currentProfilePath != path) _currentProfilePath = path;
  // Asking is what makes the pane rebuild its profile pop-ups from the
  // current profile; the answer itself is not needed here.
  if (PanePlugInInterface* controller = found->second.controller()) controller->profileUiInformations();
}

platform::Dictionary PanePlugInMgr::dictionaryOfCurrentProfile() {
  // An unreadable profile file gives an empty dictionary instead of none.
  return AppPreference::sharedInstance()
      ->profileDictionaryWithContentsOfFile(_currentProfilePath)
      .value_or(platform::Dictionary{});
}

// Appends numbered items up to lastNo. On an empty pop-up, option "Profile%d" gives the prefix
// "Profile", and its localized form is the title base. Otherwise numbering goes on from the last
// item. For example, if the last item is "Profile3" titled "Custom 3", lastNo 5 adds "Custom
// 4"/"Profile4" and "Custom 5"/"Profile5".
void PanePlugInMgr::_addProfileItem(const std::string& key, platform::ui::PopUpButton* control, int lastNo,
                                    const std::string& option, const platform::Bundle* bundle) {
  if (!control) return;
  std::string prefix;
  std::string baseTitle;
  int lastUsed = 0;
  if (control->numberOfItems() == 0) {
    // An option that does not end in "%d" leaves the prefix empty, so keywords are bare numbers.
    if (option.size() >= 2 && option.ends_with("%d")) prefix = option.substr(0, option.size() - 2);
    baseTitle = _localizedStringInPlugin(prefix, bundle).value_or(prefix);
  } else if (const platform::ui::MenuItem* last = control->lastItem(); !last->representedObject().isNone()) {
    const Value* keyword = last->representedObject().find("optionKeyword");
    auto [head, number] = splitAtFirstDigit(keyword ? keyword->toText() : std::string());
    if (!number.empty()) {
      prefix = head;
      lastUsed = std::atoi(number.c_str());
      const std::string& title = last->title();
      // A title that does not end in the keyword's number leaves the title base empty, so new
      // titles are bare numbers.
      if (title.ends_with(number)) baseTitle = title.substr(0, title.size() - number.size());
    }
  }
  // Nothing is added when lastNo is not above the last number already used.
  for (int n = lastUsed + 1; n <= lastNo; ++n)
    addMenuItem(&control->menu(), key, platform::format("%@%d", baseTitle, n),
                platform::format("%@%d", prefix, n));
}

}  // namespace ComTavRinKZ2M4_Plugin
