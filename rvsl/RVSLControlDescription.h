#pragma once
// A control description: the dictionary that a pane bundle's description file
// holds for one option control (its main keyword, kind, offered values,
// labels, layout flags and constraint entries). This class answers every key
// of it typed and with its default, so that the option control, its builder
// and the constraint engine read a description one way.
//
// Readings are lenient the way property-list readers are:
// - text keys take strings as they are, numbers in decimal and booleans as
//   "True"/"False" (how booleans travel wherever text is required); any other
//   value counts as missing;
// - boolean keys take any value that answers a boolean reading (true, 1, "YES");
// - integer keys take numbers or numeric texts.
//
// The pane bundle's string table "UI" localizes every label key; a key that
// the table lacks is shown as it is.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

// One entry of "choices".
struct RVSLChoice {
  std::optional<std::string> choice;  // "choice": the option value
  std::optional<std::string> text;    // "text": its label key
  bool separator = false;             // "separator" is present

  // How a pop-up menu shows the entry: an item when its label localizes to a
  // non-empty text, else a separator line when it has "separator", else
  // nothing at all (which shifts later items against their choices).
  enum class MenuRole { Item, Separator, None };
  MenuRole menuRole(const platform::Bundle* bundle) const;
};

class RVSLControlDescription {
 public:
  // The control kinds of "control_type".
  enum class Kind {
    None,  // no "control_type", or one that builds only its labels
    CheckBox,
    PopupButton,
    RadioButton,
    HRadioButton,
    Slider,
    TextFieldNumber,
    TextFieldText,
    SecureTextFieldText,
    DatePicker,
  };

  // Text kinds of an entry field ("text_type"), as entry-field units.
  enum : std::int32_t { kUnitEMail = 7, kUnitASCII = 8, kUnitNumOfPage = 9, kUnitAnyText = 10 };

  static constexpr std::int32_t kDefaultMaxDigit = 256;
  static constexpr double kDefaultHeadTextWidth = 36;
  // Keys of constraint entries that are never keywords or value patterns.
  static constexpr std::string_view kTitleKey = "title";
  static constexpr std::string_view kMessageKey = "message";

  RVSLControlDescription() = default;
  explicit RVSLControlDescription(platform::Dictionary description);
  // A value that is not a dictionary gives the empty description.
  static RVSLControlDescription fromValue(const platform::Value& value);

  const platform::Dictionary& dictionary() const { return description_; }
  bool isEmpty() const { return description_.empty(); }

  // Kind.
  std::optional<std::string> mainKeyword() const;  // none: the engine does not register it
  std::string controlType() const;                 // "" when missing
  Kind kind() const;                               // from the exact "control_type"
  // Values are read as the field's text for every type that begins with
  // "TextField" or "SecureTextField"; only the three exact types build a field.
  bool isTextEntryType() const;
  // Why the description cannot make a usable control; none when it can. A
  // check box needs two choices; pop-ups and radio lists need choices; a
  // slider with an empty "choices" array has no stop (without the key it is a
  // plain numeric slider).
  std::optional<std::string> usabilityProblem() const;

  // Labels (keys into table "UI" of the pane bundle).
  std::string text() const;  // "text", "" when missing
  // "text_<paneName>" when the pane name is not empty and the description has
  // it, else "text".
  std::string labelKey(std::string_view paneName = {}) const;
  std::optional<std::string> textForMessage() const;
  std::optional<std::string> headText() const;
  // "head_text_width" when it is present and not empty; none otherwise.
  std::optional<double> headTextWidth() const;
  // The head column's width: 0 without a (localized, non-empty) head text,
  // else "head_text_width" or 36.
  double headColumnWidth(std::string_view localizedHeadText) const;
  std::optional<std::string> headTitleText() const;
  std::optional<std::string> descText() const;
  // The description line of a numeric entry: "desc_text", used as a format
  // with the minimum and the maximum (in that order) when it contains "%@"
  // and both are present and not empty.
  std::optional<std::string> descriptionLine() const;
  std::optional<std::string> buttonText() const;
  std::optional<std::string> groupTitle() const;
  std::optional<std::string> minIconText() const;
  std::optional<std::string> maxIconText() const;

  // Localized labels.
  std::string localizedLabel(const platform::Bundle* bundle, std::string_view paneName = {}) const;
  // The control's name in constraint messages: the localized
  // "text_for_message", else the localized label.
  std::string mainKeywordText(const platform::Bundle* bundle, std::string_view paneName = {}) const;

  // Values.
  std::optional<std::string> minValue() const;  // "min" as text
  std::optional<std::string> maxValue() const;  // "max" as text
  // "default" as it is written; none when missing.
  std::optional<std::string> defaultText() const;
  // The value applied on reset: "default", none when missing or empty; for a
  // "DatePicker" turned into whole seconds since 1970 (at the time now).
  std::optional<std::string> getDefault() const;
  std::optional<std::string> getDefault(double now) const;
  // The value used while building: "defchoice", else "default".
  std::optional<std::string> initialValue() const;
  std::vector<RVSLChoice> choices() const;
  // The number of "choices"; -1 when the key is missing or not an array.
  int getChoicesCount() const;
  // The label key of the choice with this value; none when no choice has it.
  std::optional<std::string> choiceText(std::string_view value) const;

  // Entry fields.
  // "max_digit"; 256 when missing, 0 or negative.
  std::int32_t maxDigit() const;
  // The entry-field unit for "text_type": 7 "EMAIL", 9 "NUMOFPAGE", 8
  // "ASCII", 10 anything else.
  std::int32_t textUnit() const;
  std::optional<std::string> textType() const;
  bool isEnabledButton() const;

  // Icons and layout flags.
  bool isEnabledIcon() const;
  std::optional<std::string> icon() const;
  std::optional<std::string> minIcon() const;
  std::optional<std::string> maxIcon() const;
  bool isHidden() const;
  bool isTargetOnlyHidden() const;
  bool isGroupMain() const;
  // Whether "isGroupMain" is present at all (the height rule tells an absent
  // flag from a false one).
  bool hasGroupMain() const;
  // A group head shows the group icon unless it is a check box or radio list
  // that shows icons of its own.
  bool showsGroupIcon() const;
  std::string groupIcon() const;  // "groupIcon", else "group_icon"
  bool isParagraph() const;
  bool holizontally() const;
  std::int64_t blankLineCount() const;
  bool isInvert() const;

  // Children and PDE restrictions. A child keyword that is not a text is kept
  // as "" so that positions still match (it builds an empty child).
  std::vector<std::string> otherControls() const;
  std::optional<std::string> otherControlsEnableChoice() const;
  std::vector<std::string> disableForPDE() const;

  // Constraint entries (null when missing or not dictionaries).
  bool getSpreadValue() const;  // "isEnableSpread"
  const platform::Dictionary* getConflictDictionary() const;
  const platform::Dictionary* getUnrestorableConflictDictionary() const;
  const platform::Dictionary* getConditionDictionary() const;
  const platform::Dictionary* getLogicalSumConditionDictionary() const;
  const platform::Dictionary* getCooperationDictionary() const;
  const platform::Dictionary* getHideDictionary() const;

  // Generic readings of any key, with the rules above.
  std::optional<std::string> textOf(std::string_view key) const;
  bool boolOf(std::string_view key) const;
  std::optional<std::int64_t> integerOf(std::string_view key) const;
  const platform::Dictionary* dictionaryOf(std::string_view key) const;

  // ---- Class-wide helpers ----

  // "checkbox" when the description of the keyword has "defchoice" "True" or
  // "False" and exactly two choices; "unknown" otherwise (no description too).
  static std::string getMainKeywordType(const platform::Dictionary& descriptions, std::string_view keyword);

  // The description file that the controls of a bundle share: for a bundle
  // inside "<plug-in>/Contents/PlugIns", the enclosing plug-in bundle is
  // asked; its Info.plist key "TNPOD" names "<plug-in>/Contents/Resources/
  // <TNPOD>.plist". None when there is no "TNPOD" text, it is not a plain
  // file name, or no file is there.
  static std::optional<std::string> getUIFilePath(const std::string& bundlePath);
  static std::optional<std::string> getUIFilePath(const platform::Bundle* bundle);
  // The descriptions of a bundle: the file getUIFilePath finds, else the
  // bundle's resource "UI.plist"; none when neither reads as a dictionary.
  static std::optional<platform::Dictionary> descriptionFile(const platform::Bundle* bundle);
  // The same file, shared rather than copied (none as above).
  static std::shared_ptr<const platform::Dictionary> sharedDescriptionFile(const platform::Bundle* bundle);
  // The description of a keyword in a description file (empty when missing).
  static RVSLControlDescription descriptionFor(const platform::Dictionary& descriptions,
                                               std::string_view keyword);

  // The key looked up in table "UI" of the bundle; the key itself where the
  // table has no entry or there is no bundle.
  static std::string localizedUIString(const platform::Bundle* bundle, std::string_view key);

  // "DatePicker" values: "now", "now" followed by a number of seconds (which
  // may be negative), or seconds since 1970-01-01 00:00 UTC. A text that is
  // none of these reads as a number from its start (0 when it has none).
  static double dateFromText(std::string_view text, double now);
  static double dateFromText(std::string_view text);
  // Whole seconds since 1970 as decimal text (truncated toward zero; kept
  // within 64 bits, so dates past 2038 stay right).
  static std::string secondsText(double secondsSince1970);
  // The two together.
  static std::string dateTextToSecondsText(std::string_view text, double now);
  static std::string dateTextToSecondsText(std::string_view text);
  // Seconds since 1970 now.
  static double currentTime();

 private:
  const platform::Value* find(std::string_view key) const;

  platform::Dictionary description_;
  // Read once: the engine asks for them with every value that it reads, and
  // the description never changes after construction.
  Kind kind_ = Kind::None;
  bool textEntry_ = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
