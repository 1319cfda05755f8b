// Control descriptions come from the description files that pane bundles
// ship, written by hand. The input is such a file (a property list); every
// description in it is read through every accessor the controls, their
// builder and the constraint engine use, and the answers must keep the
// ranges they promise.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/PropertyList.h"
#include "rvsl/RVSLControlDescription.h"

using ComTavRinKZ2M4_Plugin::RVSLChoice;
using ComTavRinKZ2M4_Plugin::RVSLControlDescription;

namespace {

// A fixed "now" keeps date defaults repeatable.
constexpr double kNow = 1700000000;

void readAll(const RVSLControlDescription& d, const std::string& keyword) {
  using Kind = RVSLControlDescription::Kind;
  (void)d.mainKeyword();
  const std::string type = d.controlType();
  const Kind kind = d.kind();
  if (kind == Kind::TextFieldNumber || kind == Kind::TextFieldText || kind == Kind::SecureTextFieldText)
    fuzz::check(d.isTextEntryType(), "an entry field kind that is not a text entry type", keyword);
  (void)d.usabilityProblem();

  (void)d.text();
  (void)d.labelKey();
  (void)d.labelKey(keyword);
  (void)d.textForMessage();
  (void)d.headText();
  if (const std::optional<double> width = d.headTextWidth()) (void)std::isfinite(*width);
  fuzz::check(d.headColumnWidth("") == 0, "a head column without a head text has a width", keyword);
  (void)d.headColumnWidth("Head");
  (void)d.headTitleText();
  (void)d.descText();
  (void)d.descriptionLine();
  (void)d.buttonText();
  (void)d.groupTitle();
  (void)d.minIconText();
  (void)d.maxIconText();
  // Without a string table every label is its key.
  fuzz::check(d.localizedLabel(nullptr, keyword) == d.labelKey(keyword),
              "a label without a table is not its key", keyword);
  (void)d.mainKeywordText(nullptr, keyword);

  (void)d.minValue();
  (void)d.maxValue();
  (void)d.defaultText();
  if (const std::optional<std::string> value = d.getDefault(kNow))
    fuzz::check(!value->empty(), "an empty default is applied", keyword);
  (void)d.initialValue();
  const std::vector<RVSLChoice> choices = d.choices();
  const int count = d.getChoicesCount();
  fuzz::check(count == -1 || count == static_cast<int>(choices.size()),
              "the choice count is not the choices'", keyword);
  std::set<std::string> seen;
  for (const RVSLChoice& choice : choices) {
    (void)choice.menuRole(nullptr);
    // The first choice of a value names it.
    if (choice.choice && seen.insert(*choice.choice).second)
      fuzz::check(d.choiceText(*choice.choice) == choice.text, "a choice's label is not found by its value",
                  *choice.choice);
  }

  fuzz::check(d.maxDigit() > 0, "an entry field without room for a digit", keyword);
  const std::int32_t unit = d.textUnit();
  fuzz::check(unit >= RVSLControlDescription::kUnitEMail && unit <= RVSLControlDescription::kUnitAnyText,
              "a text unit outside the four", keyword);
  (void)d.textType();
  (void)d.isEnabledButton();
  (void)d.isEnabledIcon();
  (void)d.icon();
  (void)d.minIcon();
  (void)d.maxIcon();
  (void)d.isHidden();
  (void)d.isTargetOnlyHidden();
  if (!d.hasGroupMain()) fuzz::check(!d.isGroupMain(), "a group head without the flag", keyword);
  (void)d.showsGroupIcon();
  (void)d.groupIcon();
  (void)d.isParagraph();
  (void)d.holizontally();
  (void)d.blankLineCount();
  (void)d.isInvert();
  (void)d.otherControls();
  (void)d.otherControlsEnableChoice();
  (void)d.disableForPDE();
  (void)d.getSpreadValue();
  (void)d.getConflictDictionary();
  (void)d.getUnrestorableConflictDictionary();
  (void)d.getConditionDictionary();
  (void)d.getLogicalSumConditionDictionary();
  (void)d.getCooperationDictionary();
  (void)d.getHideDictionary();

  // Date values: whatever the text, whole seconds come out.
  if (const std::optional<std::string> text = d.defaultText()) {
    const std::string seconds = RVSLControlDescription::dateTextToSecondsText(*text, kNow);
    fuzz::check(!seconds.empty() && seconds.find_first_not_of("-0123456789") == std::string::npos,
                "a date that is not whole seconds", seconds);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz::hasNulByte(fuzz::asText(data, size))) return 0;
  const std::optional<platform::Value> file = platform::PropertyList::read(fuzz::asText(data, size));
  if (!file) return 0;
  // A file of descriptions by keyword, or one description on its own.
  readAll(RVSLControlDescription::fromValue(*file), "");
  const platform::Dictionary* descriptions = file->dictionaryIf();
  if (!descriptions) return 0;
  for (const auto& [keyword, value] : *descriptions) {
    const RVSLControlDescription d = RVSLControlDescription::descriptionFor(*descriptions, keyword);
    fuzz::check(d.dictionary() == RVSLControlDescription::fromValue(value).dictionary(),
                "a description differs from its entry in the file", keyword);
    readAll(d, keyword);
    (void)RVSLControlDescription::getMainKeywordType(*descriptions, keyword);
  }
  return 0;
}
