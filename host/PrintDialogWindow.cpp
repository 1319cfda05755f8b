/*
 * Builds the dialog's standard controls (copies, collation, two-sided with a binding-edge pop-up)
 * into a window and ties each to the shared print settings. The constructor lays out the controls,
 * hides those the plug-in asked to hide, fills them from the settings and then writes their values
 * back, so that settings and controls agree from the start. The user-facing methods act through
 * the controls, so each change reaches the settings through the same action handlers a click or an
 * edit fires. Hidden controls refuse input.
 */
#include "host/PrintDialogWindow.h"

#include <cstdlib>

namespace kzhost {

namespace ps = platform::print;
namespace ui = platform::ui;

namespace {

// The binding edges the dialog offers beside its two-sided check box, by mode.
const std::pair<const char*, std::int32_t> kBindings[] = {
    {"Long-Edge Binding", ps::kPMDuplexNoTumble},
    {"Short-Edge Binding", ps::kPMDuplexTumble},
    {"One-Sided, Rotated", ps::kPMSimplexTumble},
};

// The names chooseDuplex accepts, compared exactly and case-sensitively, with the duplex mode each
// stands for.
const std::pair<const char*, std::int32_t> kDuplexNames[] = {
    {"None", ps::kPMDuplexNone},
    {"DuplexNoTumble", ps::kPMDuplexNoTumble},
    {"DuplexTumble", ps::kPMDuplexTumble},
    {"SimplexTumble", ps::kPMSimplexTumble},
};

}  // namespace

PrintDialogWindow::PrintDialogWindow(std::shared_ptr<ps::PrintSettings> settings, Hidden hidden)
    : settings_(std::move(settings)), window_(std::make_shared<ui::Window>(ui::Rect(0, 0, 520, 480))) {
  window_->setTitle("Print");
  ui::View& content = *window_->contentView();

  // The copies field sits where the dialog has always put it: panels that
  // reach into the dialog find it by this frame.
  copies_ = std::make_shared<ui::TextField>(ui::Rect(95, 4, 70, 22));
  copies_->setSendsActionOnEndEditing(true);
  copies_->setAction("copiesChanged:", [this](ui::View*) { copiesChanged(); });
  collate_ = ui::Button::checkBox("Collated", ui::Rect(175, 4, 90, 22));
  collate_->setAction("collatedSelected:", [this](ui::View*) { collatedSelected(); });
  twoSided_ = ui::Button::checkBox("Two-Sided", ui::Rect(275, 4, 90, 22));
  twoSided_->setAction("twoSidedSelected:", [this](ui::View*) { twoSidedSelected(); });
  binding_ = std::make_shared<ui::PopUpButton>(ui::Rect(370, 2, 140, 26));
  // Each item's tag is its duplex mode, which is how bindingMode reads the mode and how items are
  // found by mode.
  for (const auto& [title, mode] : kBindings) binding_->addItemWithTitle(title).setTag(mode);
  binding_->setAction("bindingSelected:", [this](ui::View*) { bindingSelected(); });
  copies_->setHidden(hidden.copies);
  collate_->setHidden(hidden.collate);
  twoSided_->setHidden(hidden.duplex);
  binding_->setHidden(hidden.duplex);
  for (const auto& control :
       {std::static_pointer_cast<ui::View>(copies_), std::static_pointer_cast<ui::View>(collate_),
        std::static_pointer_cast<ui::View>(twoSided_), std::static_pointer_cast<ui::View>(binding_)})
    content.addSubview(control);

  // The controls show the settings the dialog opened with, and the settings
  // hold what the controls show from then on.
  platform::Value copies;
  ps::PMPrintSettingsGetValue(settings_.get(), kPMCopiesKey, &copies);
  // A missing, non-numeric or non-positive value shows as "1"; for example, a stored 0 shows "1".
  copies_->setStringValue(copies.isNumber() && copies.intValue() > 0 ? std::to_string(copies.intValue())
                                                                     : "1");
  bool collate = true;
  ps::PMGetCollate(settings_.get(), &collate);
  collate_->setState(collate ? ui::kOnState : ui::kOffState);
  std::int32_t mode = ps::kPMDuplexNone;
  ps::PMGetDuplex(settings_.get(), &mode);
  twoSided_->setState(mode != ps::kPMDuplexNone ? ui::kOnState : ui::kOffState);
  // While printing one-sided, the pop-up still shows long-edge, so switching two-sided on without
  // choosing an edge gives kPMDuplexNoTumble.
  binding_->selectItemWithTag(mode != ps::kPMDuplexNone ? mode : ps::kPMDuplexNoTumble);
  // Writes the shown copies and collation back, so a defaulted "1" or collation that was never
  // stored is saved in the settings.
  copiesChanged();
  collatedSelected();
  ps::PMSetDuplex(settings_.get(), mode);
}

void PrintDialogWindow::showPanelView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // Offset 40 from the origin, clear of the controls' row, which spans y 2 to 28.
  view->setFrameOrigin({0, 40});
  window_->contentView()->addSubview(view);
}

std::optional<std::int32_t> PrintDialogWindow::duplexMode(const std::string& duplexName) {
  for (const auto& [name, mode] : kDuplexNames)
    if (duplexName == name) return mode;
  return std::nullopt;
}

bool PrintDialogWindow::typeCopies(const std::string& copies) {
  if (copies_->isHiddenOrHasHiddenAncestor()) return false;
  // Typing alone leaves the settings unchanged; commitEditing ends editing, which fires
  // copiesChanged.
  return copies_->typeText(copies) && copies_->commitEditing();
}

bool PrintDialogWindow::setCollate(bool collate) {
  if (collate_->isHiddenOrHasHiddenAncestor()) return false;
  // Clicks only when the state differs; a box already in the wanted state answers true without a
  // click.
  return (collate_->state() == ui::kOnState) == collate || collate_->performClick();
}

bool PrintDialogWindow::chooseDuplex(const std::string& duplexName) {
  auto mode = duplexMode(duplexName);
  if (!mode || twoSided_->isHiddenOrHasHiddenAncestor()) return false;
  const bool on = twoSided_->state() == ui::kOnState;
  if (*mode == ps::kPMDuplexNone) return !on || twoSided_->performClick();
  // The edge is chosen first: when two-sided is off, the click that follows fires twoSidedSelected
  // with the new edge. For example, off plus "DuplexTumble" selects short-edge, then the click
  // stores kPMDuplexTumble.
  if (!binding_->chooseItemAtIndex(binding_->indexOfItemWithTag(*mode))) return false;
  return on || twoSided_->performClick();
}

void PrintDialogWindow::copiesChanged() {
  // strtol reads leading digits, so "3x" gives 3, while "abc" gives 0 and leaves the stored copies
  // unchanged.
  const long copies = std::strtol(copies_->stringValue().c_str(), nullptr, 10);
  if (copies > 0) ps::PMPrintSettingsSetValue(settings_.get(), kPMCopiesKey, platform::Value(copies));
}

void PrintDialogWindow::collatedSelected() {
  ps::PMSetCollate(settings_.get(), collate_->state() == ui::kOnState);
}

void PrintDialogWindow::twoSidedSelected() {
  ps::PMSetDuplex(settings_.get(), twoSided_->state() == ui::kOnState ? bindingMode() : ps::kPMDuplexNone);
}

void PrintDialogWindow::bindingSelected() {
  if (twoSided_->state() == ui::kOnState) ps::PMSetDuplex(settings_.get(), bindingMode());
}

std::int32_t PrintDialogWindow::bindingMode() const {
  const ui::MenuItem* item = binding_->selectedItem();
  // With no item selected, the mode falls back to long-edge binding.
  return item ? static_cast<std::int32_t>(item->tag()) : ps::kPMDuplexNoTumble;
}

}  // namespace kzhost
