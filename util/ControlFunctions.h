#pragma once
// Small helpers on toolkit controls that the panel and its dialogs share.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/ui/BrowserCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"

namespace ComTavRinKZ2M4_Plugin {

// The selected item's represented object (none without a pop-up or a selection).
platform::Value representedObjectOfSelectedItem(const platform::ui::PopUpButton* popUp);
// The value under the key in the control cell's represented object, when that
// is a dictionary; none otherwise.
platform::Value representedObjectForKey(const platform::ui::Control* control, std::string_view key);

// Enables or dims a label: its text takes the control text colour when
// enabled and the disabled-control text colour when not.
void setEnabledWithColor(platform::ui::TextField* label, bool enabled);
// Each view in order: a text field that cannot be edited (a label) is dimmed
// with setEnabledWithColor; any other control is enabled or disabled.
void setEnabledConrtols(bool enabled, const std::vector<std::shared_ptr<platform::ui::View>>& controls);
// The label shows the text followed by ":".
void setTitleString(platform::ui::TextField* label, const std::string& text);
// Gives the table's column of that identifier a new browser-style cell that
// is a leaf and wraps its text, and answers it; none without table or column.
std::shared_ptr<platform::ui::BrowserCell> setBrowserCellToColumn(platform::ui::OutlineView* table,
                                                                  std::string_view identifier);

}  // namespace ComTavRinKZ2M4_Plugin
