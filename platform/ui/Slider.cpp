/*
 * Each setter that changes the range or the tick settings re-runs setDoubleValue on the current
 * value, so value_ stays clamped and, when required, on a tick.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Exception.h"

namespace platform::ui {

void Slider::setMinValue(double v) {
  min_ = v;
  setDoubleValue(value_);
}

void Slider::setMaxValue(double v) {
  max_ = v;
  setDoubleValue(value_);
}

void Slider::setNumberOfTickMarks(int count) {
  ticks_ = std::max(0, count);
  setDoubleValue(value_);
}

void Slider::setAllowsTickMarkValuesOnly(bool only) {
  tickValuesOnly_ = only;
  setDoubleValue(value_);
}

double Slider::tickMarkValueAtIndex(int index) const {
  if (index < 0 || index >= ticks_)
    raise(kRangeException, "tick mark " + std::to_string(index) + " of " + std::to_string(ticks_));
  // Example: with min 0, max 10 and five ticks, index 1 is 0 + 10 × 1 / 4 = 2.5.
  if (ticks_ == 1) return (min_ + max_) / 2;
  return min_ + (max_ - min_) * index / (ticks_ - 1);
}

int Slider::indexOfTickMarkNearestValue(double value) const {
  if (ticks_ <= 0) return -1;
  // Equal ends return 0, so the division below never divides by zero.
  if (ticks_ == 1 || max_ == min_) return 0;
  double position = (value - min_) / (max_ - min_) * (ticks_ - 1);
  // lround rounds halves away from zero: with the ticks above, 3.75 gives position 1.5 and tick 2.
  // The clamp maps values outside the range to the end ticks.
  return static_cast<int>(std::clamp(std::lround(position), 0L, static_cast<long>(ticks_ - 1)));
}

double Slider::closestTickMarkValueToValue(double value) const {
  int index = indexOfTickMarkNearestValue(value);
  return index < 0 ? value : tickMarkValueAtIndex(index);
}

void Slider::setDoubleValue(double d) {
  // Ordering the ends keeps the clamp bounds valid when min exceeds max.
  double lo = std::min(min_, max_), hi = std::max(min_, max_);
  // NaN would pass through the clamp unchanged, so it becomes the lower end.
  if (std::isnan(d)) d = lo;
  d = std::clamp(d, lo, hi);
  if (tickValuesOnly_ && ticks_ > 0) d = closestTickMarkValueToValue(d);
  value_ = d;
}

bool Slider::slideTo(double value) {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  setDoubleValue(value);
  sendAction();
  return true;
}

}  // namespace platform::ui
