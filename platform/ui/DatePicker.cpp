/*
 * Keeps the picker's date inside its optional earliest and latest bounds: every path that stores a
 * date goes through bounded(), and changing either bound clamps the current date again. A user
 * pick is refused while the picker is disabled or hidden; otherwise the date is stored before the
 * action is sent.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>

#include "platform/Format.h"

namespace platform::ui {

Date DatePicker::bounded(Date date) const {
  double s = date.secondsSince1970;
  // A not-a-number date is replaced before the bound checks run: by the earliest bound if one is
  // set, otherwise by 0 seconds.
  if (std::isnan(s)) s = minDate_ ? minDate_->secondsSince1970 : 0;
  if (maxDate_ && s > maxDate_->secondsSince1970) s = maxDate_->secondsSince1970;
  // The earliest date wins over a latest date set below it.
  if (minDate_ && s < minDate_->secondsSince1970) s = minDate_->secondsSince1970;
  return Date{s};
}

void DatePicker::setMinDate(std::optional<Date> date) {
  minDate_ = date;
  date_ = bounded(date_);
}

void DatePicker::setMaxDate(std::optional<Date> date) {
  maxDate_ = date;
  date_ = bounded(date_);
}

void DatePicker::setDateValue(Date date) { date_ = bounded(date); }

void DatePicker::setObjectValue(const Value& value) {
  // A value that is neither a date nor a number is ignored, and the date stays as it was.
  if (value.isDate())
    setDateValue(value.asDate());
  else if (value.isNumber())
    setDateValue(Date{value.doubleValue()});
}

std::string DatePicker::stringValue() const {
  // Whole seconds, as the text form of a date value.
  return format("%.0f", std::floor(date_.secondsSince1970));
}

bool DatePicker::pickDate(Date date) {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  setDateValue(date);
  sendAction();
  return true;
}

}  // namespace platform::ui
