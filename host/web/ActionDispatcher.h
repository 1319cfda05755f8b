#pragma once
// What the browser asks a control to do, done through the control as a
// user's input does it: clicks through the control's own click (its action
// follows), typing keystroke by keystroke through the field editor (so that
// formatters refuse and beep), pop-up and matrix choices, stepper arrows,
// slider drags, picked dates, tab and tree selection, Return and Escape.
// Input goes only where a user could put it: to the alert while one waits,
// to the modal dialog while one runs, to a sheet rather than its window.
// Files are named only as a file panel allows (FileChoices).

#include <string>

namespace kzhost::web {

class InteractionBridge;
class ViewIds;

struct WebAction {
  std::string target;  // an element id (ViewIds)
  std::string op;      // click, choose, type, enter, step, slide, date, tab, row, expand, key, alert, file
  std::string arg;
};

struct ActionOutcome {
  int status = 200;  // 200 done; 404 no such element; 409 refused; 400 not understood
  std::string message;
};

class ActionDispatcher {
 public:
  ActionDispatcher(ViewIds& ids, InteractionBridge& interactions) : ids_(ids), interactions_(interactions) {}

  ActionOutcome perform(const WebAction& action);

 private:
  ViewIds& ids_;
  InteractionBridge& interactions_;
};

}  // namespace kzhost::web
