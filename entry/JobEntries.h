#pragma once
// The entries a panel saves beside the options: how the job is named, the
// job name itself, the favorite the settings came from and the colour profile.
// They travel as custom entries under fixed keys.

#include <functional>
#include <optional>
#include <string>

#include "entry/PrintSettingsStore.h"

namespace ComTavRinKZ2M4_Plugin {

class JobEntries {
 public:
  using Ticket = PrintSettingsStore::Ticket;

  // "TNSpecificJobName", "JobName", "FavoriteName" (only when a favorite is
  // selected) and "ProfilePath".
  void save(PrintSettingsStore& store, Ticket* ticket, const std::optional<std::string>& favoritePath) const;
  // Takes each entry that is stored; an entry that is absent keeps its value.
  // A stored, non-empty favorite path goes to selectFavorite in its turn,
  // before the profile path is read.
  void restore(PrintSettingsStore& store, Ticket* ticket,
               const std::function<void(const std::string&)>& selectFavorite);

  std::string _specificJobNameValue = "Auto";
  std::string _escapedJobNameValue;
  std::string _jobNameValue;
  std::string _selectedProfilePath;
};

}  // namespace ComTavRinKZ2M4_Plugin
