/*
 * Turns the toolkit's current windows into one HTML fragment for the page. render() writes a state
 * div carrying the beep count, modal depth and alert flag, then each visible window that is not a
 * sheet, with a visible attached sheet nested inside its parent's section. renderChildren walks
 * subviews in screen order, and renderView writes one element per control class, each with its
 * ViewIds path as id and data-op, data-target and data-arg attributes naming what a click on it
 * does. Frames are converted from the toolkit's bottom-left origin to top-left CSS offsets, and
 * all text passes through escape().
 */
#include "host/web/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <numeric>

#include "host/web/FileChoices.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace kzhost::web {

namespace ui = platform::ui;

// Escapes the five characters that could close an attribute value or open a tag, so the result can
// go into element text or into a quoted attribute.
std::string ViewRenderer::escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // Message lines are separated by carriage returns.
      case '\r':
        // A carriage return becomes "\n"; every other control character passes through unchanged.
        out += '\n';
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

std::string number(double value) {
  // NaN is written as 0; otherwise %.10g keeps up to ten significant digits and drops trailing
  // zeros, so 12.5 gives "12.5" and 1e12 gives "1e+12".
  if (std::isnan(value)) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

const char* flag(bool value) { return value ? "true" : "false"; }

// The frame as CSS: the toolkit's origin is at the lower left of the superview.
std::string placement(const ui::Rect& frame, double parentHeight) {
  // The top offset is measured down from the parent's top: a child from y=30 to y=50 in a 200-high
  // parent gets top:150px.
  return "left:" + number(frame.minX()) + "px;top:" + number(parentHeight - frame.maxY()) +
         "px;width:" + number(frame.size.width) + "px;height:" + number(frame.size.height) + "px";
}

bool isLabel(const ui::View& view) {
  // Only a visible, non-editable text field with some text counts as a label that can name a
  // neighbouring control.
  auto* field = dynamic_cast<const ui::TextField*>(&view);
  return field && !field->isEditable() && !field->isHidden() && !field->stringValue().empty();
}

// A date as the browser's datetime-local input writes it, in UTC.
std::string isoDate(double seconds) {
  // Fractional seconds are floored, so 1.9 seconds past the epoch shows as 00:00:01.
  const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
  std::tm tm{};
  // gmtime_r gives UTC, whatever time zone the host runs in.
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  return buffer;
}

// A view that lies wholly above its superview's top edge, such as a row the
// panel cuts off by shrinking its view, is clipped away by the toolkit: the
// page does not show it either. A tab's pane is the exception: the page
// scrolls it (below).
bool isCutOff(const ui::View& view, const ui::View& superview) {
  // When the superview sits directly in a TabView, as a tab's pane does, nothing in it counts as
  // cut off.
  if (dynamic_cast<const ui::TabView*>(superview.superview())) return false;
  // In bottom-up coordinates a view whose minY reaches the superview's height lies wholly above
  // it: in a 100-high view a child at y=100 is cut off, one at y=99 is not.
  return view.frame().minY() >= superview.frame().size.height;
}

// The height the view's subviews are placed in: a view whose subviews reach
// above its top (a pane taller than its tab) shows them from the top down,
// and the page scrolls it, as a scroll view would.
double contentHeight(const ui::View& view) {
  // Starts from the view's own height and grows to the top of its highest visible, uncut child: a
  // 100-high pane with a child reaching y=140 lays out in 140, so placement() gives that child
  // top:0 rather than a negative offset.
  double height = view.frame().size.height;
  for (const auto& child : view.subviews())
    if (!child->isHidden() && !isCutOff(*child, view)) height = std::max(height, child->frame().maxY());
  return height;
}

// A pop-up's items as the options of a select, valued by their indexes.
void renderItems(std::string& out, const ui::PopUpButton& popup) {
  // Option values are item indexes, not titles; separators keep their index too, so the numbering
  // matches the pop-up's own indexing.
  for (int k = 0; k < popup.numberOfItems(); ++k) {
    ui::MenuItem* item = popup.itemAtIndex(k);
    if (item->isSeparatorItem()) {
      out += "<option disabled value=\"" + std::to_string(k) + "\">&#8212;&#8212;</option>";
      continue;
    }
    out += "<option value=\"" + std::to_string(k) + "\"" +
           (k == popup.indexOfSelectedItem() ? " selected" : "") +
           (popup.isItemEnabledAtIndex(k) ? "" : " disabled") + (item->isHidden() ? " hidden" : "") +
           (item->toolTip().empty() ? "" : " title=\"" + ViewRenderer::escape(item->toolTip()) + "\"") + ">" +
           ViewRenderer::escape(item->title()) + "</option>";
  }
}

}  // namespace

std::string ViewRenderer::render(const RenderState& state) {
  // Drops ids of closed windows before this render assigns ids to any new ones.
  ids_.forgetClosedWindows();
  ui::Application& app = ui::Application::shared();
  // Modal depth is written as 0 whenever no modal window exists, whatever the session depth
  // reports.
  std::string out = "<div id=\"kz-state\" data-beeps=\"" + std::to_string(app.beepCount()) +
                    "\" data-modal-depth=\"" +
                    std::to_string(app.modalWindow() ? app.modalSessionDepth() : 0) + "\" data-alert=\"" +
                    flag(state.alert) + "\">\n";
  const ui::Window* modal = app.modalWindow();
  for (ui::Window* window : app.windows()) {
    // Sheets show with their parent; the parent draws them.
    if (!window->isVisible() || window->sheetParent()) continue;
    renderWindow(out, *window, window == modal);
  }
  // The alert comes after all windows, and the message, settings and job follow only when the
  // state carries them.
  if (state.alert) renderAlert(out, *state.alert);
  if (!state.message.empty())
    out += "<p id=\"kz-message\" role=\"status\">" + escape(state.message) + "</p>\n";
  if (!state.saved.empty()) out += "<pre id=\"kz-saved\">" + escape(state.saved) + "</pre>\n";
  if (!state.job.empty())
    out += "<p id=\"kz-job\" role=\"status\" data-job-id=\"" + escape(state.job) + "\">job-id " +
           escape(state.job) + "</p>\n";
  // The favorites select is disabled while a modal window or an alert is up.
  if (state.favorites) renderFavorites(out, *state.favorites, state.favoritesLabel, modal || state.alert);
  out += "</div>\n";
  return out;
}

void ViewRenderer::renderWindow(std::string& out, ui::Window& window, bool modal) {
  // windowId assigns an id the first time it meets a window, so rendering is what numbers new
  // windows.
  const std::string id = ids_.windowId(window);
  ui::Application& app = ui::Application::shared();
  const bool sheet = window.sheetParent() != nullptr;
  // Modal windows and sheets get role dialog and aria-modal; every other window is a plain region.
  out += "<section class=\"window" + std::string(modal ? " modal" : "") + (sheet ? " sheet" : "") +
         "\" id=\"" + id + "\" role=\"" + (modal || sheet ? "dialog" : "region") + "\" aria-label=\"" +
         escape(window.title()) + "\" data-class=\"" + escape(window.className()) + "\" data-title=\"" +
         escape(window.title()) + "\" data-key-window=\"" + flag(app.keyWindow() == &window) + "\"" +
         (modal || sheet ? " aria-modal=\"true\"" : "") + ">\n";
  if (!window.title().empty()) out += "<h2>" + escape(window.title()) + "</h2>\n";
  ui::View& content = *window.contentView();
  // The content box takes the window frame's size, not the content view's.
  out += "<div class=\"content\" data-style=\"width:" + number(window.frame().size.width) +
         "px;height:" + number(window.frame().size.height) + "px\">\n";
  renderChildren(out, content, id);
  // An open panel's file list is written after its controls, inside the same content box.
  if (auto* panel = dynamic_cast<ui::OpenPanel*>(&window)) renderFiles(out, *panel, id);
  out += "</div>\n";
  // The attached sheet is rendered inside its parent's section with modal passed as false, yet its
  // sheet flag still gives it role dialog and aria-modal.
  if (const auto& attached = window.attachedSheet(); attached && attached->isVisible())
    renderWindow(out, *attached, false);
  out += "</section>\n";
}

void ViewRenderer::renderChildren(std::string& out, ui::View& view, const std::string& id) {
  // A TabView writes a tablist of its visible tabs and only the selected tab's pane, so controls
  // on other tabs are not in the page at all.
  if (auto* tabs = dynamic_cast<ui::TabView*>(&view)) {
    const std::string tabId = id;
    if (tabs->showsTabs()) {
      out += "<div role=\"tablist\">";
      for (int k = 0; k < tabs->numberOfTabViewItems(); ++k) {
        ui::TabViewItem* item = tabs->tabViewItemAtIndex(k);
        if (item->isHidden()) continue;
        const bool selected = item == tabs->selectedTabViewItem();
        // Tab buttons keep the item index k in their ids even when earlier tabs are hidden, so
        // "X.tab2" always means the third item; only the selected tab takes the tab stop.
        out += "<button type=\"button\" role=\"tab\" id=\"" + tabId + ".tab" + std::to_string(k) +
               "\" data-op=\"tab\" data-target=\"" + tabId + "\" data-arg=\"" + std::to_string(k) +
               "\" data-identifier=\"" + escape(item->identifier()) + "\" aria-selected=\"" + flag(selected) +
               "\" tabindex=\"" + (selected ? "0" : "-1") + "\"" +
               (item->toolTip().empty() ? "" : " title=\"" + escape(item->toolTip()) + "\"") + ">" +
               escape(item->label()) + "</button>";
      }
      out += "</div>\n";
    }
    if (ui::TabViewItem* selected = tabs->selectedTabViewItem()) {
      // The pane's id uses the "t" step ViewIds::view understands, so ids inside it resolve only
      // while this tab stays selected.
      const std::string pane = ViewIds::tab(id, static_cast<std::size_t>(tabs->indexOfSelectedTabViewItem()));
      ui::View& paneView = *selected->view();
      // The pane is placed against the TabView's own frame height, not its contentHeight.
      out += "<div role=\"tabpanel\" class=\"view\" id=\"" + pane + "\" aria-labelledby=\"" + tabId + ".tab" +
             std::to_string(tabs->indexOfSelectedTabViewItem()) + "\" data-style=\"" +
             placement(paneView.frame(), view.frame().size.height) + "\">\n";
      renderChildren(out, paneView, pane);
      out += "</div>\n";
    }
    return;
  }
  const auto& subviews = view.subviews();
  // Reading order is the order on screen, top to bottom and left to right,
  // so that the keyboard moves through the controls as the eye does.
  std::vector<std::size_t> order(subviews.size());
  std::iota(order.begin(), order.end(), 0);
  // Views whose top edges (maxY) lie within 4 points of each other share a row and go left to
  // right; otherwise the higher one comes first. Tops at 200 and 198 are one row; 200 and 190 are
  // two.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const ui::Rect& fa = subviews[a]->frame();
    const ui::Rect& fb = subviews[b]->frame();
    if (std::abs(fa.maxY() - fb.maxY()) > 4) return fa.maxY() > fb.maxY();
    return fa.minX() < fb.minX();
  });
  for (std::size_t i : order) {
    ui::View& child = *subviews[i];
    // Field editors are never written as elements of their own.
    if (dynamic_cast<ui::FieldEditor*>(&child)) continue;
    // A control without a title of its own is labelled by the label to its left.
    std::string labelledBy;
    const ui::Rect& f = child.frame();
    // nearest starts beyond any real distance, so the first qualifying label is taken and only a
    // strictly nearer one replaces it.
    double nearest = 1e9;
    for (std::size_t j = 0; j < subviews.size(); ++j) {
      if (j == i || !isLabel(*subviews[j])) continue;
      const ui::Rect& l = subviews[j]->frame();
      // Beside it on the left, or just above it.
      const bool left = l.maxX() <= f.minX() + 4 && l.maxY() > f.minY() && l.minY() < f.maxY();
      const bool above =
          l.minY() >= f.maxY() - 4 && l.minY() - f.maxY() < 24 && l.minX() < f.maxX() && l.maxX() > f.minX();
      if (!left && !above) continue;
      // A label that is both left and above is measured as left, by the horizontal gap.
      const double distance = left ? f.minX() - l.maxX() : l.minY() - f.maxY();
      if (distance < nearest) {
        nearest = distance;
        // The label's id is built from its subview index, the same id it gets when rendered, so
        // aria-labelledby points at that element.
        labelledBy = ViewIds::child(id, j);
      }
    }
    // Ids use the subview's index, not its place in reading order, so a control's id does not
    // change when frames move.
    renderView(out, child, ViewIds::child(id, i), &view, labelledBy);
  }
}

void ViewRenderer::renderView(std::string& out, ui::View& view, const std::string& id, const ui::View* parent,
                              const std::string& labelledBy) {
  auto* control = dynamic_cast<ui::Control*>(&view);
  const bool hidden = view.isHidden();
  // Both the cut-off test and the placement below measure against the parent; a view with no
  // parent is placed against a height of 0.
  const bool cutOff = parent && isCutOff(view, *parent);
  const bool enabled = !control || control->isEnabled();
  // What every element carries.
  std::string common = " id=\"" + id + "\" data-class=\"" + escape(view.className()) + "\" data-enabled=\"" +
                       flag(enabled) + "\" data-hidden=\"" + flag(hidden) + "\" data-tag=\"" +
                       std::to_string(view.tag()) + "\" data-style=\"" +
                       placement(view.frame(), parent ? contentHeight(*parent) : 0) + "\"";
  // placement uses the parent's contentHeight, so children of a pane taller than its tab are
  // measured down from its highest child.
  if (!view.identifier().empty()) common += " data-identifier=\"" + escape(view.identifier()) + "\"";
  // keyOf_ may be empty; a view it gives no key gets no data-key.
  if (const std::string key = keyOf_ ? keyOf_(view) : std::string(); !key.empty())
    common += " data-key=\"" + escape(key) + "\"";
  if (view.hasToolTip() && !view.toolTip().empty()) common += " title=\"" + escape(view.toolTip()) + "\"";
  if (control && !control->action().empty()) common += " data-action=\"" + escape(control->action()) + "\"";
  if (cutOff) common += " data-cut-off=\"true\"";
  // Hidden and cut-off views are still written, with the hidden attribute, so their ids stay in
  // the page.
  if (hidden || cutOff) common += " hidden";
  const std::string disabled = enabled ? "" : " disabled";
  const std::string labelled = labelledBy.empty() ? "" : " aria-labelledby=\"" + labelledBy + "\"";

  if (auto* button = dynamic_cast<ui::Button*>(&view)) {
    // data-value is the button's state as an integer.
    const std::string value = std::to_string(button->state());
    const std::string title = escape(button->title());
    switch (button->buttonType()) {
      case ui::ButtonType::Switch:
      case ui::ButtonType::Radio: {
        const bool radio = button->buttonType() == ui::ButtonType::Radio;
        // A button with its own title is labelled by that title; the nearby label is used only
        // when the title is empty, here and for every button type below.
        out += "<label class=\"view\"" + common + " data-value=\"" + value + "\"><input type=\"" +
               (radio ? "radio" : "checkbox") + "\" id=\"" + id +
               ".input\" data-op=\"click\" data-target=\"" + id + "\"" +
               (button->state() == ui::kOnState ? " checked" : "") +
               (button->state() == ui::kMixedState ? " aria-checked=\"mixed\"" : "") + disabled +
               (title.empty() ? labelled : "") + "> " + title + "</label>\n";
        return;
      }
      case ui::ButtonType::Disclosure:
        out += "<button type=\"button\" class=\"view disclosure\"" + common +
               " data-op=\"click\" data-value=\"" + value + "\" aria-expanded=\"" +
               flag(button->state() == ui::kOnState) + "\"" + disabled + (title.empty() ? labelled : "") +
               ">" + (title.empty() ? "&#9656;" : title) + "</button>\n";
        return;
      default:
        // A key equivalent of return marks the default button, escape the cancel button; only
        // push-on-push-off buttons report aria-pressed.
        out += "<button type=\"button\" class=\"view\"" + common + " data-op=\"click\" data-value=\"" +
               value + "\"" + (button->keyEquivalent() == "\r" ? " data-default=\"true\"" : "") +
               (button->keyEquivalent() == "\x1b" ? " data-cancel=\"true\"" : "") +
               (button->buttonType() == ui::ButtonType::PushOnPushOff
                    ? std::string(" aria-pressed=\"") + flag(button->state() == ui::kOnState) + "\""
                    : std::string()) +
               disabled + (title.empty() ? labelled : "") + ">" + title + "</button>\n";
        return;
    }
  }
  if (auto* popup = dynamic_cast<ui::PopUpButton*>(&view)) {
    out += "<select class=\"view\"" + common + " data-op=\"choose\" data-value=\"" +
           std::to_string(popup->indexOfSelectedItem()) + "\" data-title=\"" +
           escape(popup->titleOfSelectedItem()) + "\"" + disabled + labelled + ">";
    renderItems(out, *popup);
    out += "</select>\n";
    return;
  }
  if (auto* matrix = dynamic_cast<ui::Matrix*>(&view)) {
    // data-selected is the flat index row × columns + column: row 1, column 2 of a 3-column matrix
    // gives 5.
    out += "<div class=\"view matrix\" role=\"radiogroup\"" + common + " data-value=\"" +
           escape(matrix->objectValue().toText()) + "\" data-selected=\"" +
           std::to_string(matrix->selectedRow() * matrix->numberOfColumns() + matrix->selectedColumn()) +
           "\"" + labelled + ">";
    for (std::size_t k = 0; k < matrix->cells().size(); ++k) {
      const ui::Cell& cell = *matrix->cells()[k];
      const bool on = &cell == matrix->selectedCell();
      // All cells' radios share the matrix id as their name, so the browser keeps one checked; a
      // cell is disabled when the matrix or the cell itself is.
      out += "<label><input type=\"radio\" name=\"" + id + "\" id=\"" + id + ".c" + std::to_string(k) +
             "\" data-op=\"choose\" data-target=\"" + id + "\" data-arg=\"" + std::to_string(k) +
             "\" data-tag=\"" + std::to_string(cell.tag()) + "\"" + (on ? " checked" : "") +
             (enabled && cell.isEnabled() ? "" : " disabled") + "> " + escape(cell.title()) + "</label>";
    }
    out += "</div>\n";
    return;
  }
  if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
    if (!field->isEditable()) {
      // Every non-editable field becomes a span, even an empty or hidden one, whether or not it
      // counts as a label.
      out += "<span class=\"view label\"" + common + " data-value=\"" + escape(field->stringValue()) + "\">" +
             escape(field->stringValue()) + "</span>\n";
      return;
    }
    // A secure field puts none of its text in the page: value and data-value stay empty.
    const bool secure = dynamic_cast<ui::SecureTextField*>(&view) != nullptr;
    out +=
        "<input class=\"view\" type=\"" + std::string(secure ? "password" : "text") + "\"" + common +
        " data-op=\"type\" value=\"" + (secure ? std::string() : escape(field->stringValue())) +
        "\" data-value=\"" + (secure ? std::string() : escape(field->stringValue())) + "\" data-editing=\"" +
        flag(field->isEditing()) + "\"" +
        (field->placeholderString().empty() ? std::string()
                                            : " placeholder=\"" + escape(field->placeholderString()) + "\"") +
        disabled + labelled + ">\n";
    return;
  }
  if (auto* stepper = dynamic_cast<ui::Stepper*>(&view)) {
    out += "<span class=\"view stepper\" role=\"spinbutton\"" + common + " data-value=\"" +
           number(stepper->doubleValue()) + "\" aria-valuenow=\"" + number(stepper->doubleValue()) +
           "\" aria-valuemin=\"" + number(stepper->minValue()) + "\" aria-valuemax=\"" +
           number(stepper->maxValue()) + "\"" + labelled + "><button type=\"button\" id=\"" + id +
           ".up\" data-op=\"step\" data-target=\"" + id + "\" data-arg=\"up\" aria-label=\"+\"" + disabled +
           ">&#9650;</button><button type=\"button\" id=\"" + id + ".down\" data-op=\"step\" data-target=\"" +
           id + "\" data-arg=\"down\" aria-label=\"-\"" + disabled + ">&#9660;</button></span>\n";
    return;
  }
  if (auto* slider = dynamic_cast<ui::Slider*>(&view)) {
    std::string step = "any";
    // A tick-only slider steps by the gap between ticks: min 0, max 100 and 5 ticks give step 25;
    // otherwise any value is allowed.
    if (slider->allowsTickMarkValuesOnly() && slider->numberOfTickMarks() > 1)
      step = number((slider->maxValue() - slider->minValue()) / (slider->numberOfTickMarks() - 1));
    out += "<input class=\"view\" type=\"range\"" + common + " data-op=\"slide\" min=\"" +
           number(slider->minValue()) + "\" max=\"" + number(slider->maxValue()) + "\" step=\"" + step +
           "\" value=\"" + number(slider->doubleValue()) + "\" data-value=\"" +
           number(slider->doubleValue()) + "\" data-ticks=\"" + std::to_string(slider->numberOfTickMarks()) +
           "\"" + disabled + labelled + ">\n";
    return;
  }
  if (auto* picker = dynamic_cast<ui::DatePicker*>(&view)) {
    const double seconds = picker->dateValue().secondsSince1970;
    // The element flags pick the input type and the shown text.
    const bool hasTime = (picker->datePickerElements() & ui::DatePicker::kHourMinute) != 0;
    const bool hasDate = (picker->datePickerElements() & ui::DatePicker::kYearMonth) != 0;
    const std::string iso = isoDate(seconds);
    // Date and time: the full ISO text; date only: its first 10 characters (YYYY-MM-DD); time
    // only: from index 11 on (HH:MM:SS). data-value keeps the exact seconds.
    const std::string shown = hasDate && hasTime ? iso : hasDate ? iso.substr(0, 10) : iso.substr(11);
    out += "<input class=\"view\" type=\"" +
           std::string(hasDate && hasTime ? "datetime-local"
                       : hasDate          ? "date"
                                          : "time") +
           "\" step=\"1\"" + common + " data-op=\"date\" value=\"" + shown + "\" data-value=\"" +
           number(seconds) + "\" data-text=\"" + escape(picker->stringValue()) + "\"" +
           (picker->minDate() ? " data-min=\"" + number(picker->minDate()->secondsSince1970) + "\"" : "") +
           (picker->maxDate() ? " data-max=\"" + number(picker->maxDate()->secondsSince1970) + "\"" : "") +
           disabled + labelled + ">\n";
    return;
  }
  if (auto* outline = dynamic_cast<ui::OutlineView*>(&view)) {
    out += "<ul class=\"view tree\" role=\"tree\"" + common + " data-selected=\"" +
           std::to_string(outline->selectedRow()) + "\"" + labelled + ">";
    // Rows are written flat in display order; nesting shows only through aria-level and left
    // padding.
    for (int row = 0; row < outline->numberOfRows(); ++row) {
      ui::OutlineItem item = outline->itemAtRow(row);
      const bool expandable = outline->isExpandable(item);
      const bool selected = row == outline->selectedRow();
      // aria-level is the outline level plus one, since outline levels start at 0; padding is
      // level × indentation, so level 2 with 16 points of indentation gives 32px. Only expandable
      // rows get the expand toggle, whose data-op is separate from the row's own selection.
      out +=
          "<li role=\"treeitem\" id=\"" + id + ".r" + std::to_string(row) +
          "\" data-op=\"row\" data-target=\"" + id + "\" data-arg=\"" + std::to_string(row) +
          "\" aria-level=\"" + std::to_string(outline->levelForRow(row) + 1) + "\" aria-selected=\"" +
          flag(selected) + "\" tabindex=\"" + (selected ? "0" : "-1") + "\"" +
          (expandable ? std::string(" aria-expanded=\"") + flag(outline->isItemExpanded(item)) + "\"" : "") +
          " data-style=\"padding-left:" + number(outline->levelForRow(row) * outline->indentationPerLevel()) +
          "px\">" +
          (expandable ? "<button type=\"button\" tabindex=\"-1\" data-op=\"expand\" data-target=\"" + id +
                            "\" data-arg=\"" + std::to_string(row) + "\" aria-hidden=\"true\">" +
                            (outline->isItemExpanded(item) ? "&#9662;" : "&#9656;") + "</button>"
                      : std::string()) +
          escape(outline->valueAtRow(row).toText()) + "</li>";
    }
    out += "</ul>\n";
    return;
  }
  if (auto* box = dynamic_cast<ui::Box*>(&view)) {
    // A separator box becomes an hr and its subviews are not rendered.
    if (box->boxType() == ui::Box::BoxType::Separator) {
      out += "<hr class=\"view\"" + common + ">\n";
      return;
    }
    // Any other box becomes a fieldset with its title as the legend and its subviews rendered
    // inside.
    out += "<fieldset class=\"view box\"" + common + ">";
    if (!box->title().empty()) out += "<legend>" + escape(box->title()) + "</legend>";
    out += "\n";
    renderChildren(out, view, id);
    out += "</fieldset>\n";
    return;
  }
  // Every other view, a TabView included, becomes a div; a Control also carries its string value,
  // and renderChildren takes the tab branch for a TabView.
  const bool tabs = dynamic_cast<ui::TabView*>(&view) != nullptr;
  out += "<div class=\"view" + std::string(tabs ? " tabs" : "") + "\"" + common +
         (control ? " data-value=\"" + escape(control->stringValue()) + "\"" : std::string()) + ">\n";
  renderChildren(out, view, id);
  out += "</div>\n";
}

void ViewRenderer::renderFiles(std::string& out, const ui::OpenPanel& panel, const std::string& id) {
  // Between the name field and the buttons.
  out += "<ul class=\"files\" role=\"listbox\" id=\"" + id + ".files\" aria-label=\"" +
         escape(std::filesystem::path(panel.directory()).filename().string()) +
         "\" data-style=\"position:absolute;left:20px;top:58px;width:400px;height:90px\">";
  // Each name goes back to the page as data-arg, so a choice names the file rather than its
  // position in the list.
  const std::vector<std::string> names = FileChoices::offered(panel);
  for (std::size_t k = 0; k < names.size(); ++k) {
    // A file is selected when its path is the panel's path; with no path yet, the first name takes
    // the tab stop.
    const bool selected = panel.path() == FileChoices::pathOf(panel, names[k]);
    out += "<li role=\"option\" id=\"" + id + ".f" + std::to_string(k) +
           "\" data-op=\"file\" data-target=\"" + id + "\" data-arg=\"" + escape(names[k]) +
           "\" aria-selected=\"" + flag(selected) + "\" tabindex=\"" +
           (selected || (k == 0 && panel.path().empty()) ? "0" : "-1") + "\">" + escape(names[k]) + "</li>";
  }
  out += "</ul>\n";
}

void ViewRenderer::renderFavorites(std::string& out, const ui::PopUpButton& popUp, const std::string& label,
                                   bool blocked) {
  // The page moves it into its own button row; the panel's pop-up behind a
  // dialog or an alert takes no choice, and neither does the chooser.
  out += "<select id=\"kz-favorite\" data-label=\"" + escape(label) + "\" data-value=\"" +
         std::to_string(popUp.indexOfSelectedItem()) + "\" data-title=\"" +
         escape(popUp.titleOfSelectedItem()) + "\"" + (blocked ? " disabled" : "") + ">";
  // The options are written exactly as for the panel's own pop-ups, indexed by item.
  renderItems(out, popUp);
  out += "</select>\n";
}

void ViewRenderer::renderAlert(std::string& out, const ui::Alert& alert) {
  out +=
      "<div class=\"alert\" id=\"alert\" role=\"alertdialog\" aria-modal=\"true\" "
      "aria-labelledby=\"alert.message\" aria-describedby=\"alert.informative\">\n";
  out += "<p id=\"alert.message\">" + escape(alert.messageText()) + "</p>\n";
  out += "<p id=\"alert.informative\">" + escape(alert.informativeText()) + "</p>\n<div class=\"buttons\">";
  for (std::size_t k = 0; k < alert.buttons().size(); ++k) {
    const ui::Button& button = *alert.buttons()[k];
    // data-arg is the button's tag, not its position; the first button is marked default and takes
    // focus.
    out += "<button type=\"button\" id=\"alert.b" + std::to_string(k) + "\" data-op=\"alert\" data-arg=\"" +
           std::to_string(button.tag()) + "\"" + (k == 0 ? " data-default=\"true\" autofocus" : "") + ">" +
           escape(button.title()) + "</button>";
  }
  out += "</div>\n</div>\n";
}

}  // namespace kzhost::web
