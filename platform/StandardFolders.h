#pragma once
// The folders the toolkit names for a user and for the machine, mapped to
// Linux conventions:
//   user's Library folder     ${XDG_DATA_HOME:-$HOME/.local/share}/KZPrint/Library
//   machine's Library folder  /var/lib/KZPrint/Library
//   user's preferences folder ${XDG_CONFIG_HOME:-$HOME/.config}/KZPrint/Preferences
//   home folder               $HOME, else the user's password entry
//   trash                     ${XDG_DATA_HOME:-$HOME/.local/share}/Trash
// (XDG variables count only when they hold an absolute path.)
// Both Library folders end in a component named "Library": callers cut paths
// after that word to find the user's own Library even from inside a container.
//
// A host or a test may point any of them elsewhere; giving none restores the
// default. Giving an empty path to a Library folder makes the platform yield no
// Library folder of that kind; for the other folders an empty path counts as none.

#include <optional>
#include <string>

namespace platform {

class StandardFolders {
 public:
  static std::optional<std::string> userLibraryFolder();
  static std::optional<std::string> machineLibraryFolder();
  static std::string userPreferencesFolder();
  static std::string homeFolder();
  static std::string trashFolder();

  static void setUserLibraryFolder(std::optional<std::string> path);
  static void setMachineLibraryFolder(std::optional<std::string> path);
  static void setUserPreferencesFolder(std::optional<std::string> path);
  static void setHomeFolder(std::optional<std::string> path);
  static void setTrashFolder(std::optional<std::string> path);
};

}  // namespace platform
