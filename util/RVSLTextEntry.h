#pragma once
// What the option entry fields share: RVSLTextField (plain) and
// RVSLSecureTextField (masked) behave alike over two toolkit fields, so the
// checks live here once, over either base.
//
// Numeric mode: only numbers of the unit's precision within the range may be
// typed; the end of editing clamps and rewrites the number in the unit's
// format (reporting an out-of-range number first) and posts the keyword.
// Text mode: the unit is a text kind; the field remembers the text accepted at
// the last end of editing and posts the keyword when it changed.
//
// Units (precision in numeric mode, text kind in text mode):
//   0, 2, 6  integer                "%.0f"
//   1, 4     two decimals           "%.02f"
//   3        one decimal            "%.01f"
//   5        three decimals         "%.03f"
//   7        e-mail address text
//   8        ASCII text
//   9        page-number text
//   10       any text
// Another unit reads as an integer unit in numeric mode and as plain text in
// text mode.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/NotificationCenter.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/TextField.h"

namespace ComTavRinKZ2M4_Plugin {

// Posted by a dialog that is about to take its fields' values: every numeric
// field loaded from a layout checks its range.
inline constexpr const char* kValidateNotification = "VALIDATE";
// Posted (no object) by such a field whose number was out of range.
inline constexpr const char* kTextFieldValidateCancelNotification = "TEXTFIELD_VALIDATE_CANCEL";
// The resource bundle with the out-of-range message "IDM_MSG58".
inline constexpr const char* kRVSLTextFieldBundleIdentifier = "jp.tavrin.rvsl.RVSLTextField";

template <class Field>
class RVSLTextEntry : public Field {
 public:
  enum : std::int32_t {
    kUnitEMail = 7,
    kUnitASCII = 8,
    kUnitPageNumbers = 9,
    kUnitAnyText = 10,
  };

  // A field built in code: text mode, unit 0, range [0, 0] and a length
  // limit of 256 until the builder sets them.
  explicit RVSLTextEntry(platform::ui::Rect frame = {});
  ~RVSLTextEntry() override;

  // ---- Settings ----
  void setNum(bool numeric) { isNum = numeric; }
  void setDigit(std::int32_t digits) { mMaxDigit = digits; }
  // The minimum; like the maximum it is written with the current unit's
  // byte-string format to know how long a negative number may be typed.
  void setMin(double minimum);
  // The maximum; the length limit becomes the length of the maximum written
  // with the current unit's byte-string format (so set the unit first).
  void setMax(double maximum);
  // The unit; for units up to 6 a non-empty text is rewritten as its number
  // in the new unit's format.
  void setUnit(std::int32_t unit);
  // The keyword posted after editing; may be empty (then nothing is posted).
  virtual void setKeyword(const std::string& keyword) { rvsltextkeyword = keyword; }

  bool isNumeric() const { return isNum; }
  std::int32_t unit() const { return mUnit; }
  std::int32_t maxDigit() const { return mMaxDigit; }
  double maxValue() const { return mMaxValue; }
  double minValue() const { return mMinValue; }
  // The text accepted at the last end of editing (text mode); none before.
  const std::optional<std::string>& acceptedText() const { return sValue; }
  const std::string& keyword() const { return rvsltextkeyword; }

  // ---- Formats and numbers ----
  std::string unitFormat() const { return unitFormatFor(mUnit); }
  std::string unitCFormat() const { return unitCFormatFor(mUnit); }
  static std::string unitFormatFor(std::int32_t unit);
  static std::string unitCFormatFor(std::int32_t unit);
  // Units 1, 3, 4, 5 take a decimal point while typing.
  static bool isDecimalUnit(std::int32_t unit);
  // Decimals allowed while typing: 2, 1, 2, 3 for units 1, 3, 4, 5; else 0.
  static int decimalPlacesFor(std::int32_t unit);

  // The field's number within [minimum, maximum] (below the minimum gives the
  // minimum, else above the maximum the maximum); the integer form truncates
  // and stays within the range of long.
  double doubleValueInRange() const;
  long intValueInRange() const;
  // The text becomes the number in range written with the unit format, in black.
  void validateTextField();
  // Set the number, then validateTextField.
  void setDoubleValue(double value) override;

  // ---- Checks ----
  // The text that a keystroke would make: accepted? (numeric mode: a number
  // of the unit's form, and for the plain field not above the maximum; text
  // mode: always).
  bool shouldChangeTextTo(const std::string& text) const;
  bool isNumFormat(const std::string& text) const;
  bool isTextFormat(const std::string& text) const;

  // ---- Editing ----
  // A stepper (or any control) gives its value: the field takes it, becomes
  // its window's focus and runs the end-of-editing step. Integer units take
  // the whole number; decimal units keep the stepper's decimals.
  void takeIntValueFrom(platform::ui::Control& sender);
  // The out-of-range alert: "IDM_MSG58" of the bundle
  // "jp.tavrin.rvsl.RVSLTextField" as a format with the minimum and the
  // maximum. Nothing is shown when the bundle is missing (a log line says so).
  void errorMsg();
  // The "VALIDATE" check (fields loaded from a layout run it on the notification).
  void validate();

  // Applies the layout keys "num", "unit", "max", "min", "digit", "keyword"
  // (in that order, as the digit rule needs); raises for any other key or a
  // value of the wrong type.
  void configureFromLayout(const platform::Dictionary& attributes);

  // Toolkit hooks.
  bool textShouldChangeText(platform::ui::FieldEditor& editor, platform::ui::TextRange range,
                            const std::string& replacement) override;
  void textDidEndEditing(platform::ui::TextMovement movement) override;

 protected:
  // The plain field also refuses a number above the maximum while typing;
  // the masked one leaves that to the end of editing.
  virtual bool refusesNumbersAboveMaximum() const = 0;
  // A field that a layout made: numeric, unit 2, four digits, the whole range
  // of doubles, and it answers "VALIDATE". Needs a shared owner.
  void takeLayoutDefaults();

 private:
  // The end-of-editing step; the toolkit's own handling runs only when the
  // toolkit called (movement given).
  void finishEditing(std::optional<platform::ui::TextMovement> movement);

  bool isNum = false;
  std::int32_t mUnit = 0;
  std::int32_t mMaxDigit = 256;
  std::int32_t mMinDigit = 0;  // length of the written minimum, once one is set
  double mMaxValue = 0;
  double mMinValue = 0;
  std::optional<std::string> sValue;
  std::string rvsltextkeyword;
  platform::ObservationToken validateObservation_;
};

extern template class RVSLTextEntry<platform::ui::TextField>;
extern template class RVSLTextEntry<platform::ui::SecureTextField>;

}  // namespace ComTavRinKZ2M4_Plugin
