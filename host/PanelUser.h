#pragma once
// What the user does inside the panel, for the host's --set: the host is the
// print dialog and knows only the platform, so changing an option control of
// a pane (a plug-in object) lives in a module loaded for it, like the print
// server commands.

#include <string>
#include <vector>

#include "platform/print/PrintDialogExtension.h"

namespace kzhost {

enum class PanelChange {
  NotAnOption,  // no option control edits the key: a PPD choice, if anything
  Applied,      // the control holds the value (perhaps after a repair)
  Refused,      // the panel's rules kept another value
  NotAChoice,   // the control offers no such value
  Disabled,     // the control cannot be changed now
};

struct PanelUser {
  // Changes the control of `key` to `value` as a click or typing would, so
  // the panel's rules run; `report` gets one line per other option the
  // panel changed on the way ("KEY: OLD -> NEW").
  PanelChange (*change)(platform::print::PrintDialogPanel& panel, const std::string& key,
                        const std::string& value, std::vector<std::string>& report);
  // What confirming the panes does: their values become the panel's
  // settings, once they pass the panel's check of missing values.
  bool (*confirm)(platform::print::PrintDialogPanel& panel);
  // What the option control of `key` shows: its title, its choices with
  // their titles, its value, whether it is enabled and whether it is hidden,
  // one item a line. False when no option control edits the key.
  bool (*describe)(platform::print::PrintDialogPanel& panel, const std::string& key, std::string& text);
};

using PanelUserEntry = const PanelUser* (*)();
inline constexpr const char* kPanelUserModule = "kzprint-host-panel.so";
inline constexpr const char* kPanelUserEntry = "kzhostPanelUser";

}  // namespace kzhost
