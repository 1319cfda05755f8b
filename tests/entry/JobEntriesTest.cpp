/*
 * Checks that JobEntries saved through a PrintSettingsStore come back on restore with the same
 * specific mode, escaped job name and profile path. It also checks that restore hands the stored
 * favorite path to its callback before it reads the stored profile. A second test checks that a
 * missing or empty favorite writes no favorite key and never runs the callback. In that case
 * restore leaves an earlier job name in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/JobEntries.h"
#include "platform/print/PrintSettings.h"

using ComTavRinKZ2M4_Plugin::JobEntries;
using ComTavRinKZ2M4_Plugin::PrintSettingsStore;
namespace ps = platform::print;

namespace {

// Every instance builds fresh print settings, a dialog callback over them and a store made from
// that callback, so each test and each loop pass starts from its own empty store.
struct Settings {
  std::shared_ptr<ps::PrintSettings> settings = std::make_shared<ps::PrintSettings>();
  std::shared_ptr<ps::PrintDialogCallback> callback =
      std::make_shared<ps::PrintDialogCallback>(settings, nullptr, nullptr, true);
  std::unique_ptr<PrintSettingsStore> store =
      PrintSettingsStore::make(callback, true, "com.tavrin.kz2.psdriver.m4_plugin.main");
};

}  // namespace

TEST(JobEntries, SavedEntriesComeBackAndTheFavoriteIsChosenBeforeTheProfileIsRead) {
  Settings s;
  JobEntries saved;
  saved._specificJobNameValue = "Input";
  saved._escapedJobNameValue = "Report, 50%";
  saved._selectedProfilePath = "/profiles/a.cps";
  saved.save(*s.store, nullptr, std::string("/favorites/A.pfj"));

  JobEntries restored;
  // The placeholder records the profile before restore, so a callback seeing "before" proves that
  // the favorite is chosen first.
  restored._selectedProfilePath = "before";
  std::vector<std::string> seen;
  restored.restore(*s.store, nullptr, [&](const std::string& path) {
    // Choosing a favorite may change the profile; the stored profile is read after it.
    seen.push_back(path + " with profile " + restored._selectedProfilePath);
  });
  EXPECT_EQ(seen, std::vector<std::string>{"/favorites/A.pfj with profile before"});
  EXPECT_EQ(restored._specificJobNameValue, "Input");
  EXPECT_EQ(restored._escapedJobNameValue, "Report, 50%");
  // Restore fills the plain job name from the stored escaped text as it stands, so both fields
  // hold "Report, 50%".
  EXPECT_EQ(restored._jobNameValue, "Report, 50%");
  EXPECT_EQ(restored._selectedProfilePath, "/profiles/a.cps");
}

TEST(JobEntries, AbsentEntriesKeepTheirValuesAndNoFavoriteIsChosenWithoutOne) {
  // The absent optional and the empty string must act alike, and neither may count as a chosen
  // favorite.
  for (const std::optional<std::string>& favorite :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    Settings s;
    JobEntries saved;
    saved.save(*s.store, nullptr, favorite);
    EXPECT_EQ(s.settings->find(PrintSettingsStore::customKey("FavoriteName")), nullptr);

    // Restoring from a second store that nothing was saved to is what makes every entry absent.
    Settings empty;
    JobEntries restored;
    restored._escapedJobNameValue = restored._jobNameValue = "kept";
    bool chosen = false;
    restored.restore(*empty.store, nullptr, [&](const std::string&) { chosen = true; });
    EXPECT_FALSE(chosen);
    // With nothing stored, the mode reads "Auto" while the job name keeps the value set before
    // restore.
    EXPECT_EQ(restored._specificJobNameValue, "Auto");
    EXPECT_EQ(restored._jobNameValue, "kept");
  }
}
