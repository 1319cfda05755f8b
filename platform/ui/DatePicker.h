#pragma once
// A date picker: one point in time, shown as a text with a stepper or
// graphically (a calendar for the date elements, a clock for the time
// elements). Earliest and latest dates, when set, bound every date given.

#include <optional>

#include "platform/Value.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class DatePicker : public Control {
 public:
  enum class Style {
    TextFieldAndStepper,  // text with a stepper beside it
    ClockAndCalendar,     // graphical: a calendar and / or a clock
    TextField,            // text only
  };
  // Which parts of the date are shown and edited; combine with "|".
  enum Elements : unsigned {
    kHourMinute = 0x000c,
    kHourMinuteSecond = 0x000e,
    kTimeZone = 0x0010,
    kYearMonth = 0x00c0,
    kYearMonthDay = 0x00e0,
    kEra = 0x0100,
  };

  explicit DatePicker(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "DatePicker"; }

  Style datePickerStyle() const { return style_; }
  void setDatePickerStyle(Style style) { style_ = style; }
  unsigned datePickerElements() const { return elements_; }
  void setDatePickerElements(unsigned elements) { elements_ = elements; }

  // Bounds (none: unbounded). Setting a bound moves a date outside it inside.
  const std::optional<Date>& minDate() const { return minDate_; }
  void setMinDate(std::optional<Date> date);
  const std::optional<Date>& maxDate() const { return maxDate_; }
  void setMaxDate(std::optional<Date> date);

  // The date, within the bounds (a not-a-number date reads as the earliest
  // bound, else 1970-01-01).
  Date dateValue() const { return date_; }
  void setDateValue(Date date);

  // The value is the date; numbers are seconds since 1970.
  Value objectValue() const override { return Value(date_); }
  void setObjectValue(const Value& value) override;
  double doubleValue() const override { return date_.secondsSince1970; }
  void setDoubleValue(double d) override { setDateValue(Date{d}); }
  std::string stringValue() const override;

  // The user picks a date: false while disabled or hidden; otherwise the
  // date is set as above and the action sent.
  bool pickDate(Date date);

 private:
  Date bounded(Date date) const;

  Style style_ = Style::TextFieldAndStepper;
  unsigned elements_ = kYearMonthDay | kHourMinuteSecond;
  std::optional<Date> minDate_, maxDate_;
  Date date_;
};

}  // namespace platform::ui
