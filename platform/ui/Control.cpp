/*
 * Implements the control's cell ownership, its represented object and action dispatch, where a
 * bound handler wins over a selector resolved through the target at send time.
 */
#include "platform/ui/Control.h"

namespace platform::ui {

Control::Control() { setCell(std::make_shared<Cell>()); }

Control::Control(Rect frame) : View(frame) { setCell(std::make_shared<Cell>()); }

void Control::setCell(std::shared_ptr<Cell> cell) {
  // The old cell is detached first so it no longer points back to this control.
  if (cell_) cell_->setControlView(nullptr);
  cell_ = std::move(cell);
  if (cell_) cell_->setControlView(this);
}

Value Control::representedObject() const {
  const Cell* c = cell();
  return c ? c->representedObject() : Value();
}

void Control::setRepresentedObject(Value object) {
  if (Cell* c = cell()) c->setRepresentedObject(std::move(object));
}

void Control::setAction(std::string selector) {
  action_ = std::move(selector);
  // Clearing the bound handler makes later sends resolve the selector through the target.
  boundAction_ = nullptr;
}

void Control::setAction(std::string selector, ActionHandler handler) {
  action_ = std::move(selector);
  boundAction_ = std::move(handler);
}

bool Control::hasAction() const {
  if (boundAction_) return true;
  return target_ && !action_.empty() && static_cast<bool>(target_->actionForSelector(action_));
}

bool Control::sendAction() {
  ActionHandler handler = boundAction_;
  if (!handler && target_ && !action_.empty()) handler = target_->actionForSelector(action_);
  if (!handler) return false;
  // The handler may remove this control from its window; keep it alive.
  std::shared_ptr<View> keep;
  // shared_from_this would throw for a control not owned by a shared pointer, so such a control is
  // simply not pinned.
  if (!weak_from_this().expired()) keep = shared_from_this();
  handler(this);
  return true;
}

bool Control::performClick() {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  sendAction();
  return true;
}

}  // namespace platform::ui
