/*
 * Normalises cell states to on, off or a permitted mixed state, and picks the state a click moves
 * to.
 */
#include "platform/ui/Cell.h"

namespace platform::ui {

void Cell::setState(int state) {
  if (state == kOffState)
    state_ = kOffState;
  else if (state == kMixedState && allowsMixedState_)
    state_ = kMixedState;
  else
    state_ = kOnState;
}

void Cell::setAllowsMixedState(bool allows) {
  allowsMixedState_ = allows;
  // Withdrawing permission turns a mixed state into on, so the state stays within the allowed set.
  if (!allows && state_ == kMixedState) state_ = kOnState;
}

int Cell::nextState() const {
  switch (state_) {
    case kMixedState:
      return kOnState;
    case kOnState:
      return kOffState;
    default:
      return allowsMixedState_ ? kMixedState : kOnState;
  }
}

}  // namespace platform::ui
