/*
 * Null-tolerant helpers for controls. They read represented objects (an empty Value when there is
 * nothing to read), enable or disable controls and recolour plain labels to match, put a colon
 * after title labels, and install wrapping leaf browser cells in outline-view columns.
 */
#include "util/ControlFunctions.h"

#include "platform/Toolkit.h"
#include "platform/ui/Color.h"
#include "platform/ui/MenuItem.h"

namespace ComTavRinKZ2M4_Plugin {

platform::Value representedObjectOfSelectedItem(const platform::ui::PopUpButton* popUp) {
  // A null pop-up or no selected item gives an empty Value.
  if (!popUp) return {};
  const platform::ui::MenuItem* item = popUp->selectedItem();
  return item ? item->representedObject() : platform::Value();
}

platform::Value representedObjectForKey(const platform::ui::Control* control, std::string_view key) {
  if (!control) return {};
  platform::Value object = control->representedObject();
  // The key is looked up in a copy of the represented object, and the found value is returned by
  // copy; a missing key gives an empty Value.
  const platform::Value* value = object.find(key);
  return value ? *value : platform::Value();
}

namespace {

// Chosen on first use and kept: the toolkit's answer does not change while
// the process runs. Older toolkits dimmed labels with the secondary
// selected-control colour.
const platform::ui::Color& disabledLabelColor() {
  static const platform::ui::Color color = platform::toolkitVersionNumber() < 909
                                               ? platform::ui::Color::secondarySelectedControl()
                                               : platform::ui::Color::disabledControlText();
  return color;
}

}  // namespace

void setEnabledWithColor(platform::ui::TextField* label, bool enabled) {
  if (!label) return;
  label->setEnabled(enabled);
  // Enabled labels go back to the normal control text colour; disabled ones get the colour chosen
  // once below.
  label->setTextColor(enabled ? platform::ui::Color::controlText() : disabledLabelColor());
}

void setEnabledConrtols(bool enabled, const std::vector<std::shared_ptr<platform::ui::View>>& controls) {
  for (const auto& view : controls) {
    // Only non-editable text fields are treated as labels and recoloured. Other views go to the
    // Control branch, and views that are not Controls are left unchanged.
    if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view);
        field && !field->isEditable()) {
      setEnabledWithColor(field.get(), enabled);
    } else if (auto control = std::dynamic_pointer_cast<platform::ui::Control>(view)) {
      control->setEnabled(enabled);
    }
  }
}

void setTitleString(platform::ui::TextField* label, const std::string& text) {
  // "Name" becomes "Name:".
  if (label) label->setStringValue(text + ":");
}

}  // namespace ComTavRinKZ2M4_Plugin

namespace ComTavRinKZ2M4_Plugin {

std::shared_ptr<platform::ui::BrowserCell> setBrowserCellToColumn(platform::ui::OutlineView* table,
                                                                  std::string_view identifier) {
  // A null table or an unknown identifier gives nullptr and leaves every column unchanged.
  platform::ui::TableColumn* column = table ? table->tableColumnWithIdentifier(identifier) : nullptr;
  if (!column) return nullptr;
  auto cell = std::make_shared<platform::ui::BrowserCell>();
  // The cell is set up before it is installed, and the same cell is returned so the caller can
  // change it further.
  cell->setLeaf(true);
  cell->setWraps(true);
  column->setDataCell(cell);
  return cell;
}

}  // namespace ComTavRinKZ2M4_Plugin
