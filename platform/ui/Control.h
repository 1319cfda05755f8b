#pragma once
// A control: a view with a cell, an enabled state, a value and a target/action.

#include <memory>
#include <string>

#include "platform/Value.h"
#include "platform/ui/ActionTarget.h"
#include "platform/ui/Cell.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Control : public View {
 public:
  Control();
  explicit Control(Rect frame);

  std::string className() const override { return "Control"; }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }

  // The cell that carries title, tag, state and represented object. Every
  // control has one; a matrix answers its selected cell (none without one).
  virtual Cell* cell() { return cell_.get(); }
  const Cell* cell() const { return const_cast<Control*>(this)->cell(); }
  // The represented object of the cell (none without a cell).
  Value representedObject() const;
  void setRepresentedObject(Value object);

  // Target (not owned: it must outlive the control or be cleared) and action.
  ActionTarget* target() const { return target_; }
  void setTarget(ActionTarget* target) { target_ = target; }
  // The selector name; "" when there is none.
  const std::string& action() const { return action_; }
  // An action resolved through the target each time it is sent.
  void setAction(std::string selector);
  // An action that runs this callable, whatever the target.
  void setAction(std::string selector, ActionHandler handler);
  // Whether sending the action would run something.
  bool hasAction() const;
  // Runs the action with this control as sender; false when there is none.
  bool sendAction();

  // The user clicks the control: nothing while it is disabled; otherwise it
  // changes as a click changes it and sends its action. Answers whether the
  // click was taken.
  virtual bool performClick();

  // The value: each kind of control keeps it in its own form.
  virtual Value objectValue() const { return value_; }
  virtual void setObjectValue(const Value& value) { value_ = value; }
  virtual std::string stringValue() const { return objectValue().toText(); }
  virtual void setStringValue(const std::string& s) { setObjectValue(Value(s)); }
  virtual double doubleValue() const { return objectValue().doubleValue(); }
  virtual void setDoubleValue(double d) { setObjectValue(Value(d)); }
  long intValue() const { return static_cast<long>(doubleValue()); }
  void setIntValue(long i) { setDoubleValue(static_cast<double>(i)); }

 protected:
  // Subclasses with their own kind of cell install it here.
  void setCell(std::shared_ptr<Cell> cell);

 private:
  bool enabled_ = true;
  std::shared_ptr<Cell> cell_;
  ActionTarget* target_ = nullptr;
  std::string action_;
  ActionHandler boundAction_;
  Value value_;
};

}  // namespace platform::ui
