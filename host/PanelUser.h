#pragma once
// What the user does inside the panel, for the host's --set and --job-name:
// the host is the print dialog and knows only the platform, so changing an
// option control of a pane or using the panel's job-name dialog (plug-in
// objects) lives in a module loaded for it, like the print server commands.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/print/PrintDialogExtension.h"

namespace platform::ui {
class PopUpButton;
}

namespace kzhost {

enum class PanelChange {
  NotAnOption,  // no option control edits the key: a PPD choice, if anything
  Applied,      // the control holds the value (perhaps after a repair)
  Refused,      // the panel's rules kept another value
  NotAChoice,   // the control offers no such value
  Disabled,     // the control cannot be changed now
};

enum class JobNameChange {
  Applied,   // the dialog took the name (or Auto) and closed with OK
  Refused,   // the field refused a character, or the dialog refused the name: cancelled
  NoDialog,  // the panel shows no job-name button, or the button opens no dialog
};

// One option control of the panel as a user sees it.
struct PanelOption {
  std::string key;
  std::string title;
  // Value and title of each choice offered; empty for a text entry.
  std::vector<std::pair<std::string, std::string>> choices;
  std::string value;
  bool enabled = true;
  bool hidden = false;
};

// A favorite as the favorites manager lists it.
struct FavoriteRow {
  std::string name;
  std::string comment;
  std::string path;
};

// What the user does in the favorites manager before pressing OK.
struct FavoriteRequest {
  enum class Kind { List, Rename, Delete, Import, Export };
  Kind kind = Kind::List;
  std::string name;   // the favorite renamed, deleted or exported
  std::string other;  // the new name, the file imported or the file exported to
};

enum class FavoriteChange {
  Applied,   // done; a manager request was committed with OK
  Refused,   // the dialog refused it with a message (`said`), or there is no such favorite
  NoDialog,  // the panel opened no such dialog
};

// The favorites dialogs a user opens from the panel.
enum class FavoriteDialog { Save, Manager };

struct PanelUser {
  // Changes the control of `key` to `value` as a click or typing would, so
  // the panel's rules run; `report` gets one line per other option the
  // panel changed on the way ("KEY: OLD -> NEW").
  PanelChange (*change)(platform::print::PrintDialogPanel& panel, const std::string& key,
                        const std::string& value, std::vector<std::string>& report);
  // What the option control of `key` shows: its title, its choices with
  // their titles, its value, whether it is enabled and whether it is hidden,
  // one item a line. False when no option control edits the key.
  bool (*describe)(platform::print::PrintDialogPanel& panel, const std::string& key, std::string& text);
  // Clicks the panel's job-name button and, in the dialog it opens, chooses
  // Auto (no name) or types the name, then presses OK. A refused name
  // cancels the dialog; `said` gets the dialog's alert text, if it showed one.
  JobNameChange (*jobName)(platform::print::PrintDialogPanel& panel, const std::optional<std::string>& name,
                           std::string& said);
  // Every option control the panel registered, by key.
  void (*options)(platform::print::PrintDialogPanel& panel, std::vector<PanelOption>& options);
  // Chooses the favorite of that name in the panel's favorites pop-up.
  FavoriteChange (*selectFavorite)(platform::print::PrintDialogPanel& panel, const std::string& name,
                                   std::string& said);
  // Presses the panel's Save... button and saves the current settings under
  // the name and comment through the save dialog, whose checks apply.
  FavoriteChange (*saveFavorite)(platform::print::PrintDialogPanel& panel, const std::string& name,
                                 const std::optional<std::string>& comment, std::string& said);
  // Opens the favorites manager from the panel, does what is asked and
  // presses OK (Cancel after a refusal); `rows` gets the favorites the
  // manager lists afterwards.
  FavoriteChange (*manageFavorites)(platform::print::PrintDialogPanel& panel, const FavoriteRequest& request,
                                    std::vector<FavoriteRow>& rows, std::string& said);
  // The job's name as the job-name dialog shows it, for naming the printed
  // job; false when the panel names the job automatically (or has no name).
  bool (*shownJobName)(platform::print::PrintDialogPanel& panel, std::string& name);
  // Opens the favorites save dialog or the favorites manager as the panel's
  // Save... and manage buttons do, and leaves it to whoever answers the
  // application's interaction hook; false when the panel has no such dialog.
  bool (*showFavoriteDialog)(platform::print::PrintDialogPanel& panel, FavoriteDialog dialog);
  // The panel's favorites pop-up, which the dialog hides, and the text of
  // its row's label; null when the panel has none.
  platform::ui::PopUpButton* (*favoritePopUp)(platform::print::PrintDialogPanel& panel, std::string& label);
  // Chooses the item at `index` of the favorites pop-up as a user's choice
  // does; Refused for an index that names no item or a separator.
  FavoriteChange (*chooseFavorite)(platform::print::PrintDialogPanel& panel, int index);
};

using PanelUserEntry = const PanelUser* (*)();
inline constexpr const char* kPanelUserModule = "kzprint-host-panel.so";
inline constexpr const char* kPanelUserEntry = "kzhostPanelUser";

}  // namespace kzhost
