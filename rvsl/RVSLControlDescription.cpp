/*
 * Wraps one control's description dictionary and answers each of its keys through a few lenient
 * readers. Texts come from strings, numbers or booleans, booleans from the value's own boolean
 * reading, and integers from numbers, texts or booleans. The constructor resolves "control_type"
 * once into kind_ and textEntry_, which usabilityProblem, getDefault and showsGroupIcon then
 * consult. Class-wide helpers find a bundle's description file (through the Info.plist key
 * "TNPOD", else the resource "UI.plist"), take one keyword's description out of it, localize label
 * keys through table "UI", and turn DatePicker texts into whole seconds since 1970.
 */
#include "rvsl/RVSLControlDescription.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "rvsl/RVSLValuePattern.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

// Only the three scalar kinds are converted with toText. A null pointer, a dictionary, an array or
// any other kind counts as missing, which is how every text key and every choice field is read.
std::optional<std::string> textOfValue(const Value* v) {
  if (!v) return std::nullopt;
  if (v->isString() || v->isNumber() || v->isBool()) return v->toText();
  return std::nullopt;
}

// An empty text counts as missing wherever this is used: head_text_width, min and max in
// descriptionLine, default in getDefault, and groupIcon.
bool isNonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

// A path with one more component, as path joining does it: one "/" between.
std::string appendingPathComponent(std::string path, std::string_view component) {
  while (!component.empty() && component.front() == '/') component.remove_prefix(1);
  // Leading slashes of the component are stripped first, so ("/x", "/y") gives "/x/y"; an empty
  // path gives the stripped component alone, so ("", "/a") gives "a".
  if (path.empty()) return std::string(component);
  if (path.back() != '/') path.push_back('/');
  path.append(component);
  return path;
}

// Rejects "", ".", "..", any name holding "/" and any holding a NUL, so the "TNPOD" name can only
// name a file directly in Contents/Resources.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::shared_ptr<const Dictionary> readDictionary(const std::string& path) {
  // Every control with children reads the file while the panes are built.
  auto value = platform::PropertyList::readFileShared(path);
  // The aliasing constructor points at the dictionary inside the value while sharing ownership of
  // the whole value, so the dictionary stays alive as long as any holder keeps the pointer.
  if (value && value->isDictionary()) return std::shared_ptr<const Dictionary>(value, &value->asDictionary());
  // A file that is missing, does not parse, or holds something other than a dictionary at its top
  // is logged and gives null.
  platform::systemLog(platform::format("### ## descriptionFile: unreadable description file %@", path));
  return nullptr;
}

}  // namespace

RVSLChoice::MenuRole RVSLChoice::menuRole(const platform::Bundle* bundle) const {
  // An item takes precedence over the separator flag: an entry whose text localizes to something
  // non-empty is an item even when it also has "separator". A null bundle leaves the key as it is,
  // so then only an empty or missing "text" falls through.
  if (text && !RVSLControlDescription::localizedUIString(bundle, *text).empty()) return MenuRole::Item;
  return separator ? MenuRole::Separator : MenuRole::None;
}

RVSLControlDescription::RVSLControlDescription(Dictionary description)
    : description_(std::move(description)) {
  // Exact, case-sensitive names; any other "control_type" leaves kind_ at None.
  static const std::pair<std::string_view, Kind> kinds[] = {
      {"CheckBox", Kind::CheckBox},
      {"PopupButton", Kind::PopupButton},
      {"RadioButton", Kind::RadioButton},
      {"HRadioButton", Kind::HRadioButton},
      {"Slider", Kind::Slider},
      {"TextField_number", Kind::TextFieldNumber},
      {"TextField_text", Kind::TextFieldText},
      {"SecureTextField_text", Kind::SecureTextFieldText},
      {"DatePicker", Kind::DatePicker},
  };
  // description_ has already been filled by the member initializer here, so controlType reads the
  // moved-in dictionary.
  const std::string type = controlType();
  for (const auto& [name, k] : kinds)
    if (type == name) kind_ = k;
  // A prefix test, unlike kind_: "TextField_date" gives Kind::None yet counts as a text entry.
  textEntry_ = type.starts_with("TextField") || type.starts_with("SecureTextField");
}

RVSLControlDescription RVSLControlDescription::fromValue(const Value& value) {
  // The dictionary is copied into the new description; any other value yields the default, empty
  // one.
  if (const Dictionary* d = value.dictionaryIf()) return RVSLControlDescription(*d);
  return RVSLControlDescription();
}

const Value* RVSLControlDescription::find(std::string_view key) const {
  return platform::dictFind(description_, key);
}

std::optional<std::string> RVSLControlDescription::textOf(std::string_view key) const {
  return textOfValue(find(key));
}

bool RVSLControlDescription::boolOf(std::string_view key) const {
  const Value* v = find(key);
  // A missing key gives false; a present key gives whatever the value's boolean reading is.
  return v && v->boolValue();
}

std::optional<std::int64_t> RVSLControlDescription::integerOf(std::string_view key) const {
  const Value* v = find(key);
  // Containers and other kinds give none rather than a converted number; a boolean is also read
  // through intValue.
  if (!v || !(v->isNumber() || v->isString() || v->isBool())) return std::nullopt;
  return v->intValue();
}

const Dictionary* RVSLControlDescription::dictionaryOf(std::string_view key) const {
  const Value* v = find(key);
  // The pointer refers into description_ and lives only as long as this description object does.
  return v ? v->dictionaryIf() : nullptr;
}

// ---- Kind ----

std::optional<std::string> RVSLControlDescription::mainKeyword() const { return textOf("mainKeyword"); }

std::string RVSLControlDescription::controlType() const { return textOf("control_type").value_or(""); }

RVSLControlDescription::Kind RVSLControlDescription::kind() const { return kind_; }

bool RVSLControlDescription::isTextEntryType() const { return textEntry_; }

// getChoicesCount gives -1 without a "choices" array. So a CheckBox with no key fails (-1 < 2), as
// does one with a single choice. A PopupButton fails on -1 or 0, and a Slider fails only on 0,
// since -1 means a plain numeric slider. No other kind is ever reported.
std::optional<std::string> RVSLControlDescription::usabilityProblem() const {
  const int count = getChoicesCount();
  switch (kind()) {
    case Kind::CheckBox:
      if (count < 2) return "a CheckBox needs two choices (checked, then unchecked)";
      break;
    case Kind::PopupButton:
    case Kind::RadioButton:
    case Kind::HRadioButton:
      if (count <= 0) return "a " + controlType() + " needs choices";
      break;
    case Kind::Slider:
      if (count == 0) return "a Slider with an empty choices array has no stop";
      break;
    default:
      break;
  }
  return std::nullopt;
}

// ---- Labels ----

std::string RVSLControlDescription::text() const { return textOf("text").value_or(""); }

std::string RVSLControlDescription::labelKey(std::string_view paneName) const {
  // A present pane-specific key wins even when its text is empty; e.g. paneName "Finishing" reads
  // "text_Finishing" before "text".
  if (!paneName.empty())
    if (auto paneText = textOf("text_" + std::string(paneName))) return *paneText;
  return text();
}

std::optional<std::string> RVSLControlDescription::textForMessage() const {
  return textOf("text_for_message");
}
std::optional<std::string> RVSLControlDescription::headText() const { return textOf("head_text"); }
std::optional<std::string> RVSLControlDescription::headTitleText() const { return textOf("head_title_text"); }
std::optional<std::string> RVSLControlDescription::descText() const { return textOf("desc_text"); }
std::optional<std::string> RVSLControlDescription::buttonText() const { return textOf("button_text"); }
std::optional<std::string> RVSLControlDescription::groupTitle() const { return textOf("groupTitle"); }
std::optional<std::string> RVSLControlDescription::minIconText() const { return textOf("min_icon_text"); }
std::optional<std::string> RVSLControlDescription::maxIconText() const { return textOf("max_icon_text"); }

std::optional<double> RVSLControlDescription::headTextWidth() const {
  auto width = textOf("head_text_width");
  // An empty text is treated like a missing one rather than read as a number.
  if (!isNonEmpty(width)) return std::nullopt;
  return RVSLValuePattern::numericReading(*width);
}

double RVSLControlDescription::headColumnWidth(std::string_view localizedHeadText) const {
  // E.g. an empty localized head text gives 0 even with "head_text_width" set; a non-empty one
  // without the key gives 36.
  if (localizedHeadText.empty()) return 0;
  return headTextWidth().value_or(kDefaultHeadTextWidth);
}

std::optional<std::string> RVSLControlDescription::descriptionLine() const {
  auto desc = descText();
  if (!desc) return std::nullopt;
  auto min = minValue();
  auto max = maxValue();
  // E.g. desc_text "Enter %@ to %@" with min "1" and max "999" gives "Enter 1 to 999"; when min is
  // missing or empty the text comes back unchanged, "%@" included.
  if (desc->find("%@") != std::string::npos && isNonEmpty(min) && isNonEmpty(max))
    return platform::format(*desc, *min, *max);
  return desc;
}

std::string RVSLControlDescription::localizedLabel(const platform::Bundle* bundle,
                                                   std::string_view paneName) const {
  return localizedUIString(bundle, labelKey(paneName));
}

std::string RVSLControlDescription::mainKeywordText(const platform::Bundle* bundle,
                                                    std::string_view paneName) const {
  // "text_for_message" wins whenever it is present, even when empty.
  if (auto forMessage = textForMessage()) return localizedUIString(bundle, *forMessage);
  return localizedLabel(bundle, paneName);
}

// ---- Values ----

std::optional<std::string> RVSLControlDescription::minValue() const { return textOf("min"); }
std::optional<std::string> RVSLControlDescription::maxValue() const { return textOf("max"); }
std::optional<std::string> RVSLControlDescription::defaultText() const { return textOf("default"); }

std::optional<std::string> RVSLControlDescription::getDefault() const { return getDefault(currentTime()); }

std::optional<std::string> RVSLControlDescription::getDefault(double now) const {
  auto value = defaultText();
  if (!isNonEmpty(value)) return std::nullopt;
  // Only a DatePicker converts: with now at 1000.5, "now-60" gives 940.5 and then the text "940".
  // Every other kind returns the text as written.
  if (kind() == Kind::DatePicker) return dateTextToSecondsText(*value, now);
  return value;
}

std::optional<std::string> RVSLControlDescription::initialValue() const {
  // A present "defchoice" wins even when it is empty.
  if (auto choice = textOf("defchoice")) return choice;
  return defaultText();
}

std::vector<RVSLChoice> RVSLControlDescription::choices() const {
  std::vector<RVSLChoice> result;
  const Value* v = find("choices");
  const platform::Array* entries = v ? v->arrayIf() : nullptr;
  if (!entries) return result;
  result.reserve(entries->size());
  for (const Value& entry : *entries) {
    // Entries keep their places even when malformed: values are found by index.
    RVSLChoice choice;
    // A non-dictionary entry stays in the list as a choice with no value, no text and no
    // separator.
    if (const Dictionary* d = entry.dictionaryIf()) {
      choice.choice = textOfValue(platform::dictFind(*d, "choice"));
      choice.text = textOfValue(platform::dictFind(*d, "text"));
      // Only presence counts: a "separator" set to false still marks the entry.
      choice.separator = platform::dictFind(*d, "separator") != nullptr;
    }
    result.push_back(std::move(choice));
  }
  return result;
}

int RVSLControlDescription::getChoicesCount() const {
  const Value* v = find("choices");
  const platform::Array* entries = v ? v->arrayIf() : nullptr;
  // The -1 separates a missing or non-array key from an empty array (0); usabilityProblem relies
  // on that difference.
  return entries ? static_cast<int>(entries->size()) : -1;
}

std::optional<std::string> RVSLControlDescription::choiceText(std::string_view value) const {
  // Choices are rebuilt from the array on each call. Among duplicate values the first one wins,
  // and its text may itself be none.
  for (const RVSLChoice& c : choices())
    if (c.choice && *c.choice == value) return c.text;
  return std::nullopt;
}

// ---- Entry fields ----

std::int32_t RVSLControlDescription::maxDigit() const {
  auto digits = integerOf("max_digit");
  // E.g. 0, -3 or a missing key all give 256.
  if (!digits || *digits <= 0) return kDefaultMaxDigit;
  // Values above INT32_MAX are clamped, so 5000000000 gives 2147483647.
  return *digits > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(*digits);
}

std::optional<std::string> RVSLControlDescription::textType() const { return textOf("text_type"); }

std::int32_t RVSLControlDescription::textUnit() const {
  const std::string type = textType().value_or("");
  // Exact, case-sensitive matches: "email" gets the any-text unit 10.
  if (type == "EMAIL") return kUnitEMail;
  if (type == "NUMOFPAGE") return kUnitNumOfPage;
  if (type == "ASCII") return kUnitASCII;
  return kUnitAnyText;
}

bool RVSLControlDescription::isEnabledButton() const { return boolOf("isEnabledButton"); }

// ---- Icons and layout flags ----

bool RVSLControlDescription::isEnabledIcon() const { return boolOf("isEnabledIcon"); }
std::optional<std::string> RVSLControlDescription::icon() const { return textOf("icon"); }
std::optional<std::string> RVSLControlDescription::minIcon() const { return textOf("min_icon"); }
std::optional<std::string> RVSLControlDescription::maxIcon() const { return textOf("max_icon"); }
bool RVSLControlDescription::isHidden() const { return boolOf("isHidden"); }
bool RVSLControlDescription::isTargetOnlyHidden() const { return boolOf("isTargetOnlyHidden"); }
bool RVSLControlDescription::isGroupMain() const { return boolOf("isGroupMain"); }
// True even for a false flag, unlike isGroupMain.
bool RVSLControlDescription::hasGroupMain() const { return find("isGroupMain") != nullptr; }

bool RVSLControlDescription::showsGroupIcon() const {
  if (!isGroupMain()) return false;
  const Kind k = kind();
  // E.g. a group-main PopupButton with isEnabledIcon shows the group icon; a group-main CheckBox
  // with isEnabledIcon does not.
  const bool ownIcons = k == Kind::CheckBox || k == Kind::RadioButton || k == Kind::HRadioButton;
  return !(ownIcons && isEnabledIcon());
}

std::string RVSLControlDescription::groupIcon() const {
  auto name = textOf("groupIcon");
  // An empty "groupIcon" falls back just as a missing one does.
  return isNonEmpty(name) ? *name : "group_icon";
}

bool RVSLControlDescription::isParagraph() const { return boolOf("isParagraph"); }
bool RVSLControlDescription::holizontally() const { return boolOf("holizontally"); }
std::int64_t RVSLControlDescription::blankLineCount() const {
  // A missing or non-scalar value gives 0.
  return integerOf("blank_line_count").value_or(0);
}
bool RVSLControlDescription::isInvert() const { return boolOf("isInvert"); }

// ---- Children ----

std::vector<std::string> RVSLControlDescription::otherControls() const {
  std::vector<std::string> keywords;
  const Value* v = find("other_controls");
  // Unlike textOf, a number here also becomes "", so only string entries name children.
  if (const platform::Array* entries = v ? v->arrayIf() : nullptr)
    for (const Value& entry : *entries)
      keywords.push_back(entry.isString() ? entry.asString() : std::string());
  return keywords;
}

std::optional<std::string> RVSLControlDescription::otherControlsEnableChoice() const {
  return textOf("other_controls_enable_choice");
}

std::vector<std::string> RVSLControlDescription::disableForPDE() const {
  std::vector<std::string> values;
  const Value* v = find("disableForPDE");
  // Here numbers and booleans become texts and containers are dropped, so positions are not kept
  // the way otherControls keeps them.
  if (const platform::Array* entries = v ? v->arrayIf() : nullptr)
    for (const Value& entry : *entries)
      if (auto text = textOfValue(&entry)) values.push_back(*text);
  return values;
}

// ---- Constraint entries ----

bool RVSLControlDescription::getSpreadValue() const { return boolOf("isEnableSpread"); }
// All six rule getters return pointers into description_, null when the key is missing or not a
// dictionary.
const Dictionary* RVSLControlDescription::getConflictDictionary() const { return dictionaryOf("conflict"); }
const Dictionary* RVSLControlDescription::getUnrestorableConflictDictionary() const {
  return dictionaryOf("unrestorable_conflict");
}
const Dictionary* RVSLControlDescription::getConditionDictionary() const { return dictionaryOf("condition"); }
const Dictionary* RVSLControlDescription::getLogicalSumConditionDictionary() const {
  return dictionaryOf("logical_sum_condition");
}
const Dictionary* RVSLControlDescription::getCooperationDictionary() const {
  return dictionaryOf("cooperation");
}
const Dictionary* RVSLControlDescription::getHideDictionary() const { return dictionaryOf("hide"); }

// ---- Class-wide helpers ----

std::string RVSLControlDescription::getMainKeywordType(const Dictionary& descriptions,
                                                       std::string_view keyword) {
  // A missing keyword yields the empty description, which fails both tests below.
  const RVSLControlDescription d = descriptionFor(descriptions, keyword);
  const auto defchoice = d.textOf("defchoice");
  // Case-sensitive: "true", or three choices, gives "unknown".
  if (defchoice && (*defchoice == "True" || *defchoice == "False") && d.getChoicesCount() == 2)
    return "checkbox";
  return "unknown";
}

std::optional<std::string> RVSLControlDescription::getUIFilePath(const std::string& bundlePath) {
  // A pane bundle inside a plug-in shares the plug-in's description file.
  std::string path = bundlePath;
  // Everything from the first "Contents/PlugIns" on is cut, so
  // "/P.plugin/Contents/PlugIns/Pane.bundle" becomes "/P.plugin/" and the plug-in's Info.plist is
  // read. A bundle not inside one uses its own.
  if (auto cut = path.find("Contents/PlugIns"); cut != std::string::npos) path.erase(cut);
  auto info = platform::PropertyList::readFileShared(appendingPathComponent(path, "Contents/Info.plist"));
  if (!info || !info->isDictionary()) return std::nullopt;
  // Only a string value yields a name; the check below keeps it from reaching outside
  // Contents/Resources.
  const std::string* name = platform::dictString(info->asDictionary(), "TNPOD");
  if (!name || !isPlainFileName(*name)) return std::nullopt;
  std::string candidate =
      appendingPathComponent(path, "Contents/Resources") + platform::format("/%@.plist", *name);
  // A directory carrying the name is not accepted as the file.
  if (!platform::FileServices::fileExists(candidate) || platform::FileServices::isDirectory(candidate))
    return std::nullopt;
  return candidate;
}

std::optional<std::string> RVSLControlDescription::getUIFilePath(const platform::Bundle* bundle) {
  if (!bundle) return std::nullopt;
  return getUIFilePath(bundle->bundlePath());
}

std::shared_ptr<const Dictionary> RVSLControlDescription::sharedDescriptionFile(
    const platform::Bundle* bundle) {
  if (!bundle) return nullptr;
  // Once a "TNPOD" file is found, its reading is returned even when it is null; "UI.plist" is
  // tried only when getUIFilePath finds no file.
  if (auto path = getUIFilePath(bundle)) return readDictionary(*path);
  if (auto path = bundle->pathForResource("UI", "plist")) return readDictionary(*path);
  return nullptr;
}

std::optional<Dictionary> RVSLControlDescription::descriptionFile(const platform::Bundle* bundle) {
  auto shared = sharedDescriptionFile(bundle);
  // Copies the shared dictionary; callers that only read can use sharedDescriptionFile and skip
  // the copy.
  return shared ? std::optional<Dictionary>(*shared) : std::nullopt;
}

RVSLControlDescription RVSLControlDescription::descriptionFor(const Dictionary& descriptions,
                                                              std::string_view keyword) {
  const Value* v = platform::dictFind(descriptions, keyword);
  // A missing keyword and a non-dictionary entry both give the empty description, whose kind is
  // None.
  return v ? fromValue(*v) : RVSLControlDescription();
}

std::string RVSLControlDescription::localizedUIString(const platform::Bundle* bundle, std::string_view key) {
  // Without a bundle the key itself is the text.
  if (!bundle) return std::string(key);
  return bundle->localizedString(key, "", "UI");
}

// ---- Dates ----

double RVSLControlDescription::currentTime() {
  using namespace std::chrono;
  // system_clock counts from 1970-01-01 UTC, and the double keeps the fraction of a second.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double RVSLControlDescription::dateFromText(std::string_view text, double now) {
  constexpr std::string_view kNow = "now";
  // "now" alone adds the reading of the empty rest; "now-60" with now at 1000 gives 940.
  if (text.starts_with(kNow)) return now + RVSLValuePattern::numericReading(text.substr(kNow.size()));
  return RVSLValuePattern::numericReading(text);
}

double RVSLControlDescription::dateFromText(std::string_view text) {
  return dateFromText(text, currentTime());
}

std::string RVSLControlDescription::secondsText(double secondsSince1970) {
  // NaN has no integer value, so it gives "0".
  if (std::isnan(secondsSince1970)) return "0";
  // Truncation goes toward zero: -1.7 gives "-1" and 1.7 gives "1".
  const double whole = std::trunc(secondsSince1970);
  // The bounds sit just inside the int64 range, so the cast below cannot overflow. Anything beyond
  // them, infinities included, is clamped to INT64_MAX or INT64_MIN.
  if (whole >= 9.2e18) return std::to_string(INT64_MAX);
  if (whole <= -9.2e18) return std::to_string(INT64_MIN);
  return std::to_string(static_cast<std::int64_t>(whole));
}

std::string RVSLControlDescription::dateTextToSecondsText(std::string_view text, double now) {
  return secondsText(dateFromText(text, now));
}

std::string RVSLControlDescription::dateTextToSecondsText(std::string_view text) {
  return dateTextToSecondsText(text, currentTime());
}

}  // namespace ComTavRinKZ2M4_Plugin
