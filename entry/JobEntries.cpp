/*
 * Writes and reads the job-naming entries through the PrintSettingsStore under fixed keys. restore
 * applies the entries in the same order that save writes them, and each entry that is present
 * overwrites its field.
 */
#include "entry/JobEntries.h"

namespace ComTavRinKZ2M4_Plugin {

void JobEntries::save(PrintSettingsStore& store, Ticket* ticket,
                      const std::optional<std::string>& favoritePath) const {
  // Written every time, empty text included, so the next restore sets this field to the saved
  // value.
  store.setCustomString(ticket, "TNSpecificJobName", _specificJobNameValue);
  store.setCustomString(ticket, "JobName", _escapedJobNameValue);
  // Without a selected favorite, no FavoriteName entry is written.
  if (favoritePath && !favoritePath->empty()) store.setCustomString(ticket, "FavoriteName", *favoritePath);
  store.setCustomString(ticket, "ProfilePath", _selectedProfilePath);
}

void JobEntries::restore(PrintSettingsStore& store, Ticket* ticket,
                         const std::function<void(const std::string&)>& selectFavorite) {
  auto entry = [&](const char* key) {
    std::optional<std::string> value;
    // The status is ignored: an entry that cannot be read leaves the optional empty and counts as
    // absent.
    store.getCustomString(ticket, key, &value);
    return value;
  };
  if (auto value = entry("TNSpecificJobName")) _specificJobNameValue = *value;
  // The stored name fills both the escaped and the plain job name; the plain name is not saved on
  // its own.
  if (auto value = entry("JobName")) _escapedJobNameValue = _jobNameValue = *value;
  if (auto value = entry("FavoriteName"); value && !value->empty() && selectFavorite) selectFavorite(*value);
  if (auto value = entry("ProfilePath")) _selectedProfilePath = *value;
}

}  // namespace ComTavRinKZ2M4_Plugin
