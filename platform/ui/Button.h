#pragma once
// Push buttons, check boxes (switch buttons) and radio buttons: one class,
// told apart by the button type of its cell.

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class Button : public Control {
 public:
  Button() = default;
  explicit Button(Rect frame) : Control(frame) {}
  static std::shared_ptr<Button> pushButton(std::string title, Rect frame = {});
  static std::shared_ptr<Button> checkBox(std::string title, Rect frame = {});
  static std::shared_ptr<Button> radioButton(std::string title, Rect frame = {});
  // A disclosure triangle, closed (off) at first; a click opens or closes it.
  static std::shared_ptr<Button> disclosureTriangle(Rect frame = {});

  std::string className() const override { return "Button"; }

  const std::string& title() const { return cell()->title(); }
  void setTitle(std::string title) { cell()->setTitle(std::move(title)); }
  ButtonType buttonType() const { return cell()->buttonType(); }
  void setButtonType(ButtonType type) { cell()->setButtonType(type); }
  bool isCheckBox() const { return buttonType() == ButtonType::Switch; }

  int state() const { return cell()->state(); }
  void setState(int state) { cell()->setState(state); }
  bool allowsMixedState() const { return cell()->allowsMixedState(); }
  void setAllowsMixedState(bool allows) { cell()->setAllowsMixedState(allows); }

  std::shared_ptr<Image> image() const { return cell()->image(); }
  void setImage(std::shared_ptr<Image> image) { cell()->setImage(std::move(image)); }
  // "\r" makes the window's default button, "\x1b" its cancel button.
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }

  // The value is the state.
  Value objectValue() const override { return Value(state()); }
  void setObjectValue(const Value& value) override { setState(static_cast<int>(value.intValue())); }
  double doubleValue() const override { return state(); }
  void setDoubleValue(double d) override { setState(static_cast<int>(d)); }

  // A check box or toggle moves to its next state, a radio button turns on;
  // then the action is sent.
  bool performClick() override;

 private:
  std::string keyEquivalent_;
};

}  // namespace platform::ui
