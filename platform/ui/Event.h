#pragma once
// The input event being handled: what a window's key and mouse handling sees
// and what an action may ask about (was it the Return key?).

#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

struct Event {
  enum class Type { None, KeyDown, KeyUp, LeftMouseDown, LeftMouseUp, RightMouseDown, RightMouseUp };
  enum Modifier : unsigned { Shift = 1u << 17, Control = 1u << 18, Option = 1u << 19, Command = 1u << 20 };

  Type type = Type::None;
  // Key events: the characters the key produced, and the same ignoring
  // modifiers ("\r" for Return, "\x03" for Enter, "\x1b" for Escape, "\t" for Tab).
  std::string characters;
  std::string charactersIgnoringModifiers;
  unsigned modifierFlags = 0;
  // Mouse events: where, in window coordinates.
  Point location;

  static Event keyDown(std::string characters, unsigned modifiers = 0) {
    Event e;
    e.type = Type::KeyDown;
    e.characters = characters;
    e.charactersIgnoringModifiers = std::move(characters);
    e.modifierFlags = modifiers;
    return e;
  }
  static Event mouseDown(Point where, bool right = false) {
    Event e;
    e.type = right ? Type::RightMouseDown : Type::LeftMouseDown;
    e.location = where;
    return e;
  }
  bool isKeyDown() const { return type == Type::KeyDown; }
  bool isMouseDown() const { return type == Type::LeftMouseDown || type == Type::RightMouseDown; }
  // Return or Enter.
  bool isReturnOrEnter() const {
    return isKeyDown() && (charactersIgnoringModifiers == "\r" || charactersIgnoringModifiers == "\x03");
  }
};

}  // namespace platform::ui
