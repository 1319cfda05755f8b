/*
 * Implements the checks that both entry fields share. Each keystroke goes through
 * textShouldChangeText, which builds the text the edit would make. In numeric mode that text is
 * tested against the unit's pattern, a length limit derived from the written minimum and maximum,
 * and the unit's decimal count. The end of editing, reached from the toolkit or from
 * takeIntValueFrom, clamps and rewrites the number, showing the alert first when it is out of
 * range. validate does the same on the notification that takeLayoutDefaults subscribes to.
 */
#include "util/RVSLTextEntry.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <regex>

#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::ui::FieldEditor;
using platform::ui::TextMovement;
using platform::ui::TextRange;

namespace {

// Whole-text patterns (the text must match from its first to its last character).
const std::regex& decimalPattern() {
  // Every part is optional, so half-typed texts such as "-", "." or "-." match; "1.2.3" does not.
  static const std::regex pattern("^-?[0-9]*[.]?[0-9]*$");
  return pattern;
}
const std::regex& integerPattern() {
  static const std::regex pattern("^-?[0-9]*$");
  return pattern;
}
const std::regex& eMailPattern() {
  // At least two characters must stand before the @.
  static const std::regex pattern("^[0-9a-zA-Z][0-9a-zA-Z_+-.]+@[0-9a-zA-Z][0-9a-zA-Z_.-]+.[0-9a-zA-Z]+$");
  return pattern;
}
// Page numbers and ranges ("1-3,5"): a text made of these characters only.
const std::regex& pageNumberPattern() {
  static const std::regex pattern("^[,0-9-]*$");
  return pattern;
}
const std::regex& plainTextPattern() {
  // isTextFormat uses this for every unit except the e-mail and page-number kinds.
  static const std::regex pattern("^[A-Z0-9a-z._%+-]*$");
  return pattern;
}

// The number a text stands for, as the field reads its own text.
double numberOf(const std::string& text) { return platform::Value(text).doubleValue(); }

// Counts characters the way the field editor does; mMaxDigit and mMinDigit hold lengths in the
// same count.
std::int64_t characters(const std::string& text) {
  return static_cast<std::int64_t>(FieldEditor::characterCount(text));
}

}  // namespace

template <class Field>
RVSLTextEntry<Field>::RVSLTextEntry(platform::ui::Rect frame) : Field(frame) {}

template <class Field>
RVSLTextEntry<Field>::~RVSLTextEntry() {
  platform::NotificationCenter::defaultCenter().removeObserver(validateObservation_);
}

template <class Field>
void RVSLTextEntry<Field>::setMin(double minimum) {
  mMinValue = minimum;
  // With unit 1 and minimum -12.5, "%.2f" writes "-12.50", so mMinDigit becomes 6.
  mMinDigit = static_cast<std::int32_t>(characters(platform::format(unitCFormat(), minimum)));
}

template <class Field>
void RVSLTextEntry<Field>::setMax(double maximum) {
  mMaxValue = maximum;
  // With unit 2 and maximum 9999, "%.0f" writes "9999", so at most four characters may be typed; a
  // maximum set before a later unit change keeps the old unit's length.
  mMaxDigit = static_cast<std::int32_t>(characters(platform::format(unitCFormat(), maximum)));
}

template <class Field>
void RVSLTextEntry<Field>::setUnit(std::int32_t unit) {
  // With unit 1, a text "3" is rewritten as "3.00"; units 7 and above are text kinds and keep
  // their text.
  mUnit = unit;
  // An empty field stays empty: there is no number in it to rewrite.
  if (unit <= 6 && !this->stringValue().empty())
    Field::setStringValue(platform::format(unitFormat(), this->doubleValue()));
}

template <class Field>
std::string RVSLTextEntry<Field>::unitFormatFor(std::int32_t unit) {
  // Any unit not listed, text kinds and negative units included, falls to the integer format.
  switch (unit) {
    case 1:
    case 4:
      return "%.02f";
    case 3:
      return "%.01f";
    case 5:
      return "%.03f";
    default:
      return "%.0f";
  }
}

template <class Field>
std::string RVSLTextEntry<Field>::unitCFormatFor(std::int32_t unit) {
  // Produces the same precision as unitFormatFor for each unit; only the spelling of the
  // two-decimal format differs.
  switch (unit) {
    case 1:
    case 4:
      return "%.2f";
    case 3:
      return "%.01f";
    case 5:
      return "%.03f";
    default:
      return "%.0f";
  }
}

template <class Field>
bool RVSLTextEntry<Field>::isDecimalUnit(std::int32_t unit) {
  return unit == 1 || unit == 3 || unit == 4 || unit == 5;
}

template <class Field>
int RVSLTextEntry<Field>::decimalPlacesFor(std::int32_t unit) {
  switch (unit) {
    case 1:
    case 4:
      return 2;
    case 3:
      return 1;
    case 5:
      return 3;
    default:
      return 0;
  }
}

template <class Field>
double RVSLTextEntry<Field>::doubleValueInRange() const {
  // A NaN fails both comparisons and is returned unchanged.
  double value = this->doubleValue();
  if (value < mMinValue) return mMinValue;
  if (value > mMaxValue) return mMaxValue;
  return value;
}

template <class Field>
long RVSLTextEntry<Field>::intValueInRange() const {
  // A NaN fails the first negated test below and yields the least long.
  double value = doubleValueInRange();
  // A range as wide as the doubles' would overflow the conversion.
  if (!(value > static_cast<double>(std::numeric_limits<long>::min())))
    return std::numeric_limits<long>::min();
  if (!(value < static_cast<double>(std::numeric_limits<long>::max())))
    return std::numeric_limits<long>::max();
  // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<long>(value);
}

template <class Field>
void RVSLTextEntry<Field>::validateTextField() {
  // With unit 3 and range [0, 10], a field holding 12.34 becomes "10.0".
  Field::setStringValue(platform::format(unitFormat(), doubleValueInRange()));
  this->setTextColor(platform::ui::Color::black());
}

template <class Field>
void RVSLTextEntry<Field>::setDoubleValue(double value) {
  // The toolkit first writes the number in its own form; validateTextField then clamps it and
  // rewrites it in the unit's format.
  Field::setDoubleValue(value);
  validateTextField();
}

template <class Field>
bool RVSLTextEntry<Field>::isNumFormat(const std::string& text) const {
  // An empty text is always accepted so the field can be cleared.
  if (text.empty()) return true;
  const bool decimal = isDecimalUnit(mUnit);
  if (!std::regex_match(text, decimal ? decimalPattern() : integerPattern())) return false;
  const bool negative = text.front() == '-';
  // A minus sign is refused outright when no negative number is in range.
  if (negative && mMinValue >= 0) return false;
  // The pattern leaves only ASCII, so bytes are characters here.
  std::int64_t limit = static_cast<std::int64_t>(mMaxDigit) + (negative ? 1 : 0);
  // A minimum written longer than the maximum (-500 against 10) must still
  // be typeable in full.
  if (negative) limit = std::max<std::int64_t>(limit, mMinDigit);
  // With mMaxDigit 4, "12345" is refused; a negative text gets one extra character for its minus,
  // so "-1234" passes.
  if (static_cast<std::int64_t>(text.size()) > limit) return false;
  if (decimal) {
    auto point = text.find('.');
    // Unit 1 allows two decimals: "1.23" passes and "1.234" is refused.
    if (point != std::string::npos && static_cast<int>(text.size() - point - 1) > decimalPlacesFor(mUnit))
      return false;
  }
  return true;
}

template <class Field>
bool RVSLTextEntry<Field>::isTextFormat(const std::string& text) const {
  if (text.empty()) return true;
  // Every unit other than e-mail and page numbers, unit 10 included, uses the plain pattern.
  const std::regex& pattern = mUnit == kUnitEMail         ? eMailPattern()
                              : mUnit == kUnitPageNumbers ? pageNumberPattern()
                                                          : plainTextPattern();
  return std::regex_match(text, pattern) && characters(text) <= mMaxDigit;
}

template <class Field>
bool RVSLTextEntry<Field>::shouldChangeTextTo(const std::string& text) const {
  // Text kinds are not enforced while typing: a half-typed address or page
  // range is rarely valid on its way.
  if (!isNum) return true;
  if (!isNumFormat(text)) return false;
  // Only the maximum is enforced while typing, because a number below the minimum may be on its
  // way to one in range, such as "5" typed toward "50" with minimum 10.
  return !(refusesNumbersAboveMaximum() && numberOf(text) > mMaxValue);
}

template <class Field>
bool RVSLTextEntry<Field>::textShouldChangeText(FieldEditor& editor, TextRange range,
                                                const std::string& replacement) {
  // The check sees the whole text after the edit, not just the replacement, so typing, pasting and
  // deleting are judged alike.
  if (!shouldChangeTextTo(editor.stringByReplacing(range, replacement))) return false;
  return Field::textShouldChangeText(editor, range, replacement);
}

template <class Field>
void RVSLTextEntry<Field>::textDidEndEditing(TextMovement movement) {
  finishEditing(movement);
}

template <class Field>
void RVSLTextEntry<Field>::finishEditing(std::optional<TextMovement> movement) {
  // Observers of the keyword may drop the view that holds this field.
  std::shared_ptr<platform::ui::View> keep;
  // weak_from_this is expired for a field with no shared owner, where shared_from_this would
  // throw; such a field goes without the guard.
  if (!this->weak_from_this().expired()) keep = this->shared_from_this();
  const std::string text = this->stringValue();
  // sValue is set only in text mode, so for an unchanged text this return skips both the toolkit's
  // end-of-editing handling and the keyword post.
  if (sValue && *sValue == text) return;
  if (isNum) {
    const double value = this->doubleValue();
    // The alert comes before the clamp, so it appears while the typed number is still shown.
    if (value < mMinValue || value > mMaxValue) errorMsg();
    validateTextField();
  } else {
    sValue = text;
  }
  // A call from takeIntValueFrom carries no movement, so the toolkit's own handling is skipped
  // there.
  if (movement) Field::textDidEndEditing(*movement);
  if (!rvsltextkeyword.empty()) platform::NotificationCenter::defaultCenter().post(rvsltextkeyword);
}

template <class Field>
void RVSLTextEntry<Field>::takeIntValueFrom(platform::ui::Control& sender) {
  // Integer units take the sender's intValue, so the sender's decimals never reach an integer
  // field.
  const double value = isDecimalUnit(mUnit) ? sender.doubleValue() : static_cast<double>(sender.intValue());
  setDoubleValue(value);
  // Focus moves only when the field is not already being edited, so an active edit keeps its
  // editor.
  if (platform::ui::Window* window = this->window(); window && !this->isEditing())
    window->makeFirstResponder(this);
  finishEditing(std::nullopt);
}

template <class Field>
void RVSLTextEntry<Field>::errorMsg() {
  auto bundle = BSBundleWithIdentifier(kRVSLTextFieldBundleIdentifier);
  if (!bundle) {
    platform::systemLog(platform::format("### ## errorMsg: no bundle %@", kRVSLTextFieldBundleIdentifier));
    return;
  }
  // Each limit as it fits a 32-byte buffer.
  auto written = [this](double limit) { return platform::format(unitCFormat(), limit).substr(0, 31); };
  // The localized string is itself the format; its two placeholders receive the minimum and the
  // maximum written in the unit's byte-string format.
  const std::string message =
      platform::format(bundle->localizedString("IDM_MSG58", "", ""), written(mMinValue), written(mMaxValue));
  auto alert = platform::ui::Alert::alertWithMessage("", "", "", "", message);
  alert->runModal();
}

template <class Field>
void RVSLTextEntry<Field>::validate() {
  // Disabled fields and text-mode fields skip the check entirely.
  if (!this->isEnabled() || !isNum) return;
  const double value = this->doubleValue();
  if (value < mMinValue || value > mMaxValue) {
    // The cancel notice is posted before the modal alert, so observers receive it before the alert
    // appears.
    platform::NotificationCenter::defaultCenter().post(kTextFieldValidateCancelNotification);
    errorMsg();
  }
  // The rewrite runs even when the number is in range, so every number ends up in the unit's
  // format.
  validateTextField();
}

template <class Field>
void RVSLTextEntry<Field>::takeLayoutDefaults() {
  isNum = true;
  mUnit = 2;
  mMaxDigit = 4;
  mMaxValue = std::numeric_limits<double>::max();
  mMinValue = -std::numeric_limits<double>::max();
  // Removing any earlier observation first keeps a second call from registering the field twice.
  platform::NotificationCenter::defaultCenter().removeObserver(validateObservation_);
  std::weak_ptr<platform::ui::View> weak = this->weak_from_this();
  validateObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      this, std::string(kValidateNotification), nullptr, [this, weak](const platform::Notification&) {
        // The lock fails once the field is destroyed, so a later notification does nothing.
        if (auto self = weak.lock()) validate();
      });
}

template <class Field>
void RVSLTextEntry<Field>::configureFromLayout(const platform::Dictionary& attributes) {
  // Keys are checked before any is applied, so an unknown key raises with the field unchanged.
  for (const auto& [key, value] : attributes)
    if (key != "num" && key != "unit" && key != "max" && key != "min" && key != "digit" && key != "keyword")
      platform::raise(platform::kInvalidArgumentException, "unknown key \"" + key + "\"");
  auto integer = [](const platform::Value& v) {
    std::int64_t i = v.asInteger();
    // A "unit" of 2^31, for example, raises instead of wrapping to a negative unit.
    if (i < INT32_MIN || i > INT32_MAX)
      platform::raise(platform::kInvalidArgumentException, "number out of range");
    return static_cast<std::int32_t>(i);
  };
  // The unit comes before max and min so their lengths use its format, and digit comes after max
  // so an explicit digit replaces the derived length.
  if (const auto* v = platform::dictFind(attributes, "num")) setNum(v->asBool());
  if (const auto* v = platform::dictFind(attributes, "unit")) setUnit(integer(*v));
  if (const auto* v = platform::dictFind(attributes, "max")) setMax(v->asReal());
  if (const auto* v = platform::dictFind(attributes, "min")) setMin(v->asReal());
  if (const auto* v = platform::dictFind(attributes, "digit")) setDigit(integer(*v));
  if (const auto* v = platform::dictFind(attributes, "keyword")) setKeyword(v->asString());
}

// Explicit instantiations for the two toolkit bases, matching the header's extern declarations.
template class RVSLTextEntry<platform::ui::TextField>;
template class RVSLTextEntry<platform::ui::SecureTextField>;

}  // namespace ComTavRinKZ2M4_Plugin
