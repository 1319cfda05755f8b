#pragma once
// A slider: a value between a minimum and a maximum, with tick marks spread
// evenly over the range. When only tick values are allowed, every value
// given snaps to the nearest tick mark.

#include "platform/ui/Control.h"

namespace platform::ui {

class Slider : public Control {
 public:
  enum class TickMarkPosition { Below, Above };

  explicit Slider(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "Slider"; }

  double minValue() const { return min_; }
  void setMinValue(double v);
  double maxValue() const { return max_; }
  void setMaxValue(double v);
  double altIncrementValue() const { return altIncrement_; }
  void setAltIncrementValue(double v) { altIncrement_ = v; }

  int numberOfTickMarks() const { return ticks_; }
  void setNumberOfTickMarks(int count);
  bool allowsTickMarkValuesOnly() const { return tickValuesOnly_; }
  void setAllowsTickMarkValuesOnly(bool only);
  TickMarkPosition tickMarkPosition() const { return tickPosition_; }
  void setTickMarkPosition(TickMarkPosition position) { tickPosition_ = position; }
  // The value of tick mark i (one tick mark sits in the middle); an index
  // out of range raises RangeException.
  double tickMarkValueAtIndex(int index) const;
  // The tick mark value nearest to a value (the value itself without ticks).
  double closestTickMarkValueToValue(double value) const;
  // The index of the tick mark nearest to a value (-1 without tick marks).
  int indexOfTickMarkNearestValue(double value) const;

  // The value, within the range (and on a tick mark when only those are allowed).
  double doubleValue() const override { return value_; }
  void setDoubleValue(double d) override;
  Value objectValue() const override { return Value(value_); }
  void setObjectValue(const Value& value) override { setDoubleValue(value.doubleValue()); }

  // The user drags the knob to a value: false while disabled; otherwise the
  // value is set as above and the action sent.
  bool slideTo(double value);

 private:
  double min_ = 0, max_ = 1, value_ = 0, altIncrement_ = 0;
  int ticks_ = 0;
  bool tickValuesOnly_ = false;
  TickMarkPosition tickPosition_ = TickMarkPosition::Below;
};

}  // namespace platform::ui
