/*
 * Turns one WebAction from the browser into input on the toolkit's controls and reports the result
 * as a status: 200 done, 400 for a malformed argument or the wrong kind of control, 404 for an
 * unknown id, and 409 when the current state or the control refuses. Answering an alert comes
 * first, and while an alert waits it is the only operation taken. Key and file operations address
 * windows; the rest address views found through ViewIds. Every target must pass takesInput, so
 * input reaches only what is on top: the modal dialog, or the sheet over a window.
 */
#include "host/web/ActionDispatcher.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "host/web/FileChoices.h"
#include "host/web/InteractionBridge.h"
#include "host/web/ViewIds.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Event.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace kzhost::web {

namespace ui = platform::ui;

namespace {

// 409 marks a request that was understood but that the panel's current state or the control turned
// down.
ActionOutcome refused(std::string why) { return {409, std::move(why)}; }

// At most nine characters, so any value fits a long and the later casts to int stay in range.
// strtol also takes a sign and leading spaces, so "-3" parses, while "12a" leaves end on the 'a'
// and is rejected.
std::optional<long> integer(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (!end || *end) return std::nullopt;
  return value;
}

// Trailing text is refused, and so are the infinities and NaN that strtod reads from words like
// "inf" or "nan", so controls only ever get finite numbers.
std::optional<double> real(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (!end || *end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "YYYY-MM-DD", "HH:MM[:SS]" or both joined by "T", in UTC, as the browser's
// date and time inputs write them; or seconds since 1970.
std::optional<double> dateSeconds(const std::string& text, double current) {
  // A bare number is taken as seconds first, even one that could pass for a year; only text that
  // strtod cannot read in full goes on to the date and time forms.
  if (auto seconds = real(text)) return seconds;
  std::tm tm{};
  // The fields start from the current value in UTC, so a date alone keeps the current time of day
  // and a time alone keeps the current date.
  const std::time_t now = static_cast<std::time_t>(std::floor(current));
  gmtime_r(&now, &tm);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // With a 'T' the text splits into a date and a time; without one, a colon marks a time alone,
  // and anything else is a date alone.
  const std::size_t t = text.find('T');
  std::string date = text, time;
  if (t != std::string::npos) {
    date = text.substr(0, t);
    time = text.substr(t + 1);
  } else if (text.find(':') != std::string::npos) {
    date.clear();
    time = text;
  }
  if (!date.empty()) {
    char tail = 0;
    // The trailing %c catches extra characters: a clean date fills exactly three fields, while a
    // date followed by anything fills four and is refused.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3) return std::nullopt;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
  }
  if (!time.empty()) {
    char tail = 0;
    const int n = std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &tail);
    // Two fields mean HH:MM and leave the seconds at zero, three mean HH:MM:SS, and a fourth field
    // (trailing text) is refused.
    if (n != 2 && n != 3) return std::nullopt;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = n == 3 ? s : 0;
  }
  // The sub-second part of the current value survives only when no time was given. Example:
  // current 1000.25 and a date one day later give timegm 87400 plus 0.25, which is 87400.25.
  const double fraction = current - std::floor(current);
  return static_cast<double>(timegm(&tm)) + (time.empty() ? fraction : 0);
}

// Whether the window takes input now: not behind a modal dialog or a sheet.
bool takesInput(const ui::Window& window) {
  // A window with an attached sheet hands its input to the sheet, and a hidden window takes none.
  if (!window.isVisible() || window.attachedSheet()) return false;
  const ui::Window* modal = ui::Application::shared().modalWindow();
  if (!modal) return true;
  // While a modal session runs, only the modal window itself, or a sheet whose chain of sheet
  // parents leads to it, takes input.
  for (const ui::Window* w = &window; w; w = w->sheetParent())
    if (w == modal) return true;
  return false;
}

}  // namespace

ActionOutcome ActionDispatcher::perform(const WebAction& action) {
  ui::Application& app = ui::Application::shared();
  if (action.op == "alert") {
    const auto response = integer(action.arg);
    // A missing alert is reported before a bad argument, so a stale answer gets 409 whatever it
    // holds.
    if (!interactions_.pendingAlert()) return refused("No alert is waiting for an answer.");
    if (!response || !interactions_.answerAlert(*response)) return {400, "The alert has no such button."};
    return {};
  }
  if (interactions_.pendingAlert()) return refused("Answer the alert first.");

  if (action.op == "key") {
    ui::Window* window = ids_.window(action.target);
    if (!window) return {404, "No such window."};
    if (!takesInput(*window)) return refused("The window does not take input now.");
    // Only the two key names map to a character; the empty string marks every other name, which is
    // refused just below.
    const std::string key = action.arg == "return" ? "\r" : action.arg == "escape" ? "\x1b" : "";
    if (key.empty()) return {400, "Only Return and Escape are sent to a window."};
    app.sendEvent(*window, ui::Event::keyDown(key));
    return {};
  }

  if (action.op == "file") {
    // A missing window and a window that is not an open panel both fail the cast and get 400, not
    // 404.
    auto* panel = dynamic_cast<ui::OpenPanel*>(ids_.window(action.target));
    if (!panel) return {400, "Files are chosen in an open panel."};
    if (!takesInput(*panel)) return refused("The window does not take input now.");
    // The name is checked against the folder's listing as it is now, so a file that vanished since
    // the page was drawn is refused.
    if (!FileChoices::isOffered(*panel, action.arg))
      return refused("Choose one of the files the panel lists.");
    panel->chooseFile(FileChoices::pathOf(*panel, action.arg));
    return {};
  }

  // All remaining operations address a view, which must sit in a window that takes input and must
  // not be hidden, by itself or through an ancestor.
  ui::View* view = ids_.view(action.target);
  if (!view) return {404, "No such element."};
  if (!view->window() || !takesInput(*view->window())) return refused("The window does not take input now.");
  if (view->isHiddenOrHasHiddenAncestor()) return refused("The control is hidden.");

  const std::string& op = action.op;
  if (op == "click") {
    auto* control = dynamic_cast<ui::Control*>(view);
    if (!control) return {400, "Only controls are clicked."};
    return control->performClick() ? ActionOutcome{} : refused("The control did not take the click.");
  }
  if (op == "choose") {
    const auto index = integer(action.arg);
    if (!index) return {400, "A choice is an index."};
    if (auto* popup = dynamic_cast<ui::PopUpButton*>(view))
      return popup->chooseItemAtIndex(static_cast<int>(*index))
                 ? ActionOutcome{}
                 : refused("The pop-up did not take the choice.");
    if (auto* matrix = dynamic_cast<ui::Matrix*>(view)) {
      // Matrix cells are numbered row by row, and forcing at least one column keeps the division
      // defined. Example: with 3 columns, index 7 becomes row 2, column 1.
      const int columns = std::max(1, matrix->numberOfColumns());
      if (*index < 0 || *index >= static_cast<long>(matrix->cells().size())) return {400, "No such cell."};
      return matrix->chooseCellAtRow(static_cast<int>(*index / columns), static_cast<int>(*index % columns))
                 ? ActionOutcome{}
                 : refused("The cell did not take the click.");
    }
    return {400, "Only pop-ups and matrices offer choices."};
  }
  if (op == "type" || op == "enter") {
    auto* field = dynamic_cast<ui::TextField*>(view);
    if (!field || !field->isEditable()) return {400, "Only editable text fields are typed into."};
    if (!field->isEnabled()) return refused("The field is disabled.");
    // A file panel's name field is the one place the page names a file: a
    // plain name, which stays in the panel's folder.
    if (auto* panel = dynamic_cast<ui::SavePanel*>(field->window()); panel && field->identifier() == "name") {
      // An open panel's name field is refused outright, so there a file can only be picked from
      // the listing.
      if (dynamic_cast<ui::OpenPanel*>(panel)) return refused("Choose one of the files the panel lists.");
      if (!FileChoices::isPlainName(action.arg))
        return refused("A file name without a folder: no \"/\", and not \".\" or \"..\".");
    }
    // The field is focused only when it is not already editing, so text sent to a field in
    // mid-edit continues in the same editor.
    if (field->window() && !field->isEditing() && !field->window()->makeFirstResponder(field))
      return refused("The field did not take the focus.");
    const bool typed = field->typeText(action.arg);
    // Leaving the field (Tab) or pressing Return ends the editing; the field
    // and its delegate may refuse, and then it keeps the focus.
    bool ended = false;
    // Ending runs even when typing fell short, so the field is not left in mid-edit; the typing
    // failure is reported only afterwards. Enter presses Return in the active field editor;
    // without one, the editing is committed.
    if (op == "enter" && field->currentEditor())
      ended = field->currentEditor()->insertNewline();
    else
      ended = field->commitEditing();
    if (!typed) return refused("The field did not take every character typed.");
    if (!ended) return refused("The field did not take the text.");
    return {};
  }
  if (op == "step") {
    auto* stepper = dynamic_cast<ui::Stepper*>(view);
    if (!stepper || (action.arg != "up" && action.arg != "down")) return {400, "A stepper steps up or down."};
    return (action.arg == "up" ? stepper->stepUp() : stepper->stepDown())
               ? ActionOutcome{}
               : refused("The stepper did not move.");
  }
  if (op == "slide") {
    auto* slider = dynamic_cast<ui::Slider*>(view);
    const auto value = real(action.arg);
    if (!slider || !value) return {400, "A slider slides to a number."};
    return slider->slideTo(*value) ? ActionOutcome{} : refused("The slider did not move.");
  }
  if (op == "date") {
    auto* picker = dynamic_cast<ui::DatePicker*>(view);
    if (!picker) return {400, "Only date pickers take dates."};
    const auto seconds = dateSeconds(action.arg, picker->dateValue().secondsSince1970);
    if (!seconds) return {400, "Not a date."};
    return picker->pickDate(platform::Date{*seconds}) ? ActionOutcome{}
                                                      : refused("The date picker did not move.");
  }
  if (op == "tab") {
    auto* tabs = dynamic_cast<ui::TabView*>(view);
    const auto index = integer(action.arg);
    if (!tabs || !index) return {400, "A tab is chosen by its index."};
    ui::TabViewItem* item = tabs->tabViewItemAtIndex(static_cast<int>(*index));
    // A hidden tab, or any tab of a view that shows no tabs, counts as no tab at all.
    if (!item || item->isHidden() || !tabs->showsTabs()) return {400, "No such tab."};
    return tabs->selectTabViewItem(item) ? ActionOutcome{} : refused("The tab was not selected.");
  }
  if (op == "row" || op == "expand") {
    auto* outline = dynamic_cast<ui::OutlineView*>(view);
    const auto row = integer(action.arg);
    // Both row operations bound the index by the rows shown now: zero up to numberOfRows minus
    // one.
    if (!outline || !row || *row < 0 || *row >= outline->numberOfRows()) return {400, "No such row."};
    if (op == "row")
      return outline->selectRow(static_cast<int>(*row)) ? ActionOutcome{}
                                                        : refused("The row was not selected.");
    // Expand toggles: an open row closes, a closed one opens, and a row that cannot open is
    // refused.
    ui::OutlineItem item = outline->itemAtRow(static_cast<int>(*row));
    if (!outline->isExpandable(item)) return refused("The row does not open.");
    if (outline->isItemExpanded(item))
      outline->collapseItem(item);
    else
      outline->expandItem(item);
    return {};
  }
  return {400, "Unknown action."};
}

}  // namespace kzhost::web
