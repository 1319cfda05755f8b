/*
 * Keeps value_ within the range on every set, and a step past an end lands exactly on one of the
 * ends.
 */
#include "platform/ui/Stepper.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Stepper::setMinValue(double v) {
  min_ = v;
  value_ = std::max(value_, min_);
}

void Stepper::setMaxValue(double v) {
  max_ = v;
  value_ = std::min(value_, max_);
}

void Stepper::setDoubleValue(double d) {
  if (std::isnan(d)) d = min_;
  value_ = std::clamp(d, min_, std::max(min_, max_));
}

bool Stepper::step(int direction) {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  double next = value_ + direction * increment_;
  // Wrapping lands on the opposite end, not on a remainder: with max 59, value 58 and increment 5,
  // the next value is 63, which becomes 0 with wrapping and 59 without.
  if (next > max_)
    next = valueWraps_ ? min_ : max_;
  else if (next < min_)
    next = valueWraps_ ? max_ : min_;
  value_ = next;
  sendAction();
  return true;
}

}  // namespace platform::ui
