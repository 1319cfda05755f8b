#pragma once
// A cell: the part of a control that carries a title, a state, a tag and a
// represented object. Every control has one; a matrix is a grid of them.

#include <memory>
#include <string>

#include "platform/Value.h"
#include "platform/ui/Color.h"

namespace platform::ui {

class Control;
class Image;

// States of check boxes and radio cells.
enum : int { kMixedState = -1, kOffState = 0, kOnState = 1 };

enum class ButtonType {
  MomentaryPushIn,  // a push button
  PushOnPushOff,    // a toggle that shows its state
  Switch,           // a check box
  Radio,            // a radio button
  Disclosure,       // a disclosure triangle: on when open
};

class Cell {
 public:
  Cell() = default;
  explicit Cell(std::string title) : title_(std::move(title)) {}
  virtual ~Cell() = default;
  Cell(const Cell&) = default;
  Cell& operator=(const Cell&) = default;

  // A copy of the cell's settings (a matrix makes new cells from a prototype).
  virtual std::shared_ptr<Cell> copy() const { return std::make_shared<Cell>(*this); }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // kOnState, kOffState or (when mixed states are allowed) kMixedState; any
  // other number reads as on, a mixed state without permission too.
  int state() const { return state_; }
  void setState(int state);
  bool allowsMixedState() const { return allowsMixedState_; }
  void setAllowsMixedState(bool allows);
  // The state a click moves to: off → on → off, or mixed → on → off → mixed.
  int nextState() const;

  ButtonType buttonType() const { return buttonType_; }
  void setButtonType(ButtonType type) { buttonType_ = type; }

  const Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(Value object) { representedObject_ = std::move(object); }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }

  // The control that shows the cell (not owned); none for a prototype.
  Control* controlView() const { return controlView_; }
  void setControlView(Control* control) { controlView_ = control; }

 private:
  std::string title_;
  long tag_ = 0;
  bool enabled_ = true;
  int state_ = kOffState;
  bool allowsMixedState_ = false;
  ButtonType buttonType_ = ButtonType::MomentaryPushIn;
  Value representedObject_;
  std::shared_ptr<Image> image_;
  Color textColor_ = Color::controlText();
  Control* controlView_ = nullptr;
};

}  // namespace platform::ui
