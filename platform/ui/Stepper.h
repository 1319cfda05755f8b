#pragma once
// A stepper: a value between a minimum and a maximum that the user moves by
// an increment; past an end it wraps to the other end when wrapping is on,
// else it stops there.

#include "platform/ui/Control.h"

namespace platform::ui {

class Stepper : public Control {
 public:
  explicit Stepper(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "Stepper"; }

  double minValue() const { return min_; }
  void setMinValue(double v);
  double maxValue() const { return max_; }
  void setMaxValue(double v);
  double increment() const { return increment_; }
  void setIncrement(double v) { increment_ = v; }
  bool valueWraps() const { return valueWraps_; }
  void setValueWraps(bool wraps) { valueWraps_ = wraps; }
  bool autorepeat() const { return autorepeat_; }
  void setAutorepeat(bool repeat) { autorepeat_ = repeat; }

  // The value, kept within [minimum, maximum].
  double doubleValue() const override { return value_; }
  void setDoubleValue(double d) override;
  Value objectValue() const override { return Value(value_); }
  void setObjectValue(const Value& value) override { setDoubleValue(value.doubleValue()); }

  // The user clicks an arrow: false (nothing happens) while disabled;
  // otherwise the value moves and the action is sent.
  bool stepUp() { return step(+1); }
  bool stepDown() { return step(-1); }
  bool performClick() override { return stepUp(); }

 private:
  bool step(int direction);
  double min_ = 0, max_ = 59, increment_ = 1, value_ = 0;
  bool valueWraps_ = true;
  bool autorepeat_ = true;
};

}  // namespace platform::ui
