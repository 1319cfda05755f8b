/*
 * Tests the favorites pop-up of the sample product's main panel against favorite files written
 * into the fixture's favorites folder. SetUp writes the bundle resources the panel loads
 * (miscellaneous.plist, a convert table that maps panel keys such as StapleMode to favorite tags
 * such as FN_STAPLE, layouts and English strings) and takes the single favorites folder from
 * AppPreference. Each test writes favorites with writeFavorite, shows a panel, drives it through
 * choose, staple and the panel's button actions, and checks the pop-up titles, the selection,
 * whether the delete button is enabled, and the values that reach the print option, the dialog and
 * the print settings. Modal dialogs and alerts are answered in advance with ScriptedInteraction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MainPanelFixture.h"
#include "favorites/AppPreference.h"
#include "favorites/FavoriteFile.h"
#include "favorites/FavoriteWindowController.h"
#include "favorites/SaveFavoriteWindowController.h"
#include "options/PasswordScrambler.h"
#include "platform/LanguagePreferences.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/ScriptedInteraction.h"
#include "rvsl/RVSLUI.h"
#include "util/BundleFunctions.h"

using ComTavRinKZ2M4_Plugin::FavoriteFile;
using ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa;
using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace ps = platform::print;
namespace ui = platform::ui;

namespace {

// Builds a convert-table item list, for example items({{"None", 0}}) gives one dictionary with
// optionKeyword "None" and tagValue 0.
Value items(std::initializer_list<std::pair<const char*, int>> choices) {
  Array list;
  for (const auto& [keyword, tag] : choices)
    list.push_back(Value(Dictionary{{"optionKeyword", Value(keyword)}, {"tagValue", Value(tag)}}));
  return Value(list);
}

// Builds a convert-table entry with a tagKey, an optional item list, and tagValueType "Boolean"
// when boolean is true.
Value tag(const char* key, std::optional<Value> itemList = {}, bool boolean = false) {
  Dictionary entry{{"tagKey", Value(key)}};
  if (itemList) entry["items"] = *itemList;
  if (boolean) entry["tagValueType"] = Value("Boolean");
  return Value(entry);
}

// The favorites row of the sample product's main view, with favorite files
// in the fixture's favorites folder and a convert table of the keys they use.
class FavoritesPopup : public entry_tests::MainPanel {
 protected:
  void SetUp() override {
    MainPanel::SetUp();
    const std::string resources = bundlePath + "/Contents/Resources/";
    // Names the resources the panel loads; convertTableFileName must match the ConvertTable.plist
    // written next.
    writePlist(resources + "miscellaneous.plist",
               Value(Dictionary{{"KZPrintPanel", Value(Dictionary{
                                                     {"convertTableFileName", Value("ConvertTable")},
                                                     {"panesTreeFileName", Value("PanesTree")},
                                                     {"ppdFileName", Value("KZ-Press")},
                                                     {"productFolderName", Value("KZ Print Server")},
                                                     {"subFolderName", Value("Test")},
                                                 })}}));
    // Favorite files store tags and values, and this table maps them to panel keys and keywords;
    // for example FN_STAPLE "6" shows as StapleMode TopEdge and "8" as LeftEdge.
    writePlist(
        resources + "ConvertTable.plist",
        Value(Dictionary{
            {"AutoTraySettingToBypass", tag("PP_BYPASS", {}, true)},
            {"Collate", tag("FN_COLLATE", {}, true)},
            {"Comment", tag("CM_TEXT")},
            {"Darkness", tag("PP_DARK")},
            {"Duplex", tag("PP_DUPLEX", items({{"None", 0}, {"DuplexNoTumble", 1}, {"DuplexTumble", 2}}))},
            {"NumCopies", tag("PP_COPIES")},
            {"PagePrintOnCenter", tag("PP_CENTER", {}, true)},
            {"StapleMode", tag("FN_STAPLE", items({{"None", 0}, {"TopEdge", 6}, {"LeftEdge", 8}}))},
            {"TNFormPassword", tag("SC_FORMPASS")},
            {"TNInputSlot", tag("PP_TRAY")},
        }));
    // The real layouts and strings are copied from the source tree so the favorite dialogs can be
    // built.
    for (const char* layout : {"SaveFavorite.layout", "Favorite.layout"})
      writeFile(resources + layout,
                entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/" + std::string(layout)));
    writeFile(resources + "en.lproj/Localizable.strings",
              entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/en.lproj/Localizable.strings"));
    // Settings handed to the panes; Darkness "2.0" is later compared with a favorite's "2".
    givePanes(Dictionary{{"Comment", Value("note")}, {"Darkness", Value("2.0")}});
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(bundle);
    // The test needs exactly one favorites folder; every favorite file is written there.
    const auto folders =
        ComTavRinKZ2M4_Plugin::AppPreference::sharedInstance()->favoriteFolderPathArray(true);
    ASSERT_EQ(folders.size(), 1u);
    folder = folders.front();
  }

  void TearDown() override {
    // Clears the language override so later tests do not inherit "en".
    platform::LanguagePreferences::setPreferredLanguages({});
    MainPanel::TearDown();
  }

  // A favorite file with the settings in InputMgr format; its path.
  std::string writeFavorite(const std::string& name, const Dictionary& options,
                            const std::string& comment = "") {
    // Writing failures are reported but do not stop the test; the path is returned either way.
    FavoriteFile favorite;
    favorite.setOptions(options);
    favorite.setComment(comment);
    const std::string path = folder + "/" + name + ".pfj";
    EXPECT_TRUE(favorite.writeToFile(path));
    return path;
  }

  // The titles, the favorite files by name (they come in the folder's
  // order), each changed entry kept right in front of its favorite.
  std::vector<std::string> titles(const KvmoPDEByCocoa& panel) const {
    std::vector<std::string> list;
    for (const auto& item : panel.favoritePopUp()->itemArray())
      list.push_back(item->isSeparatorItem() ? "---" : item->title());
    // Only entries after the first separator are sorted; "Default Settings" and a changed default
    // entry keep their pop-up order.
    auto files = std::find(list.begin(), list.end(), "---");
    if (files == list.end()) return list;
    // Strips the 9-character "Changed: " prefix and sorts on (name, !changed), so "Changed: A"
    // becomes ("A", false) and comes just before ("A", true).
    const auto byName = [](const std::string& title) {
      const bool changed = title.starts_with("Changed: ");
      return std::pair(changed ? title.substr(9) : title, !changed);
    };
    std::stable_sort(files + 1, list.end(),
                     [&](const std::string& a, const std::string& b) { return byName(a) < byName(b); });
    return list;
  }
  std::string selected(const KvmoPDEByCocoa& panel) const {
    return panel.favoritePopUp()->titleOfSelectedItem();
  }
  bool deleteEnabled(const KvmoPDEByCocoa& panel) const { return panel.deleteFavoriteButton()->isEnabled(); }
  // The dialog hides the favorites row; choosing goes through its action.
  void choose(KvmoPDEByCocoa& panel, const std::string& title) {
    ASSERT_TRUE(panel.favoritePopUp()->selectItemWithTitle(title)) << title;
    panel.selectFavorite(panel.favoritePopUp().get());
  }
  // The user picks a staple setting on the main view.
  void staple(KvmoPDEByCocoa& panel, const std::string& title) {
    // Picks the item by title through the control's own choosing, the way a user would.
    ASSERT_TRUE(panel.mainControl("StapleMode")->popupButton->chooseItemWithTitle(title)) << title;
  }

  // The single favorites folder found in SetUp.
  std::string folder;
};

TEST_F(FavoritesPopup, TheChangedEntryComesAndGoesWithTheSettings) {
  writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
  writeFavorite("B", Dictionary{{"FN_STAPLE", Value("0")}});
  auto panel = showPanel();
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "A", "B"}));
  // Delete is off for the default entry and on only for a favorite file that is selected and
  // unchanged.
  EXPECT_FALSE(deleteEnabled(*panel));
  choose(*panel, "A");
  EXPECT_EQ(value(*panel, "StapleMode"), "TopEdge");
  EXPECT_TRUE(deleteEnabled(*panel));

  // A different staple value than A's makes the panel add a changed entry and select it.
  staple(*panel, "2 Staples, Left");
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "Changed: A", "A", "B"}));
  EXPECT_EQ(selected(*panel), "Changed: A");
  EXPECT_FALSE(deleteEnabled(*panel));
  // In the unsorted pop-up, the item at index 2 must carry A's path and a 16 by 16 generic file
  // icon.
  const auto& item = *panel->favoritePopUp()->itemAtIndex(2);
  EXPECT_EQ(item.representedObject(), Value(folder + "/A.pfj"));
  ASSERT_TRUE(item.image());
  EXPECT_EQ(item.image()->name(), "UnknownFileType");
  EXPECT_EQ(item.image()->size(), (ui::Size{16, 16}));

  // Choosing the changed entry keeps the changed settings.
  choose(*panel, "Changed: A");
  EXPECT_EQ(value(*panel, "StapleMode"), "LeftEdge");
  EXPECT_EQ(titles(*panel).size(), 5u);
  EXPECT_FALSE(deleteEnabled(*panel));

  // A second change keeps the one entry; going back to the favorite's value removes it.
  staple(*panel, "2 Staples, Bottom");
  EXPECT_EQ(titles(*panel).size(), 5u);
  // Top is A's own value, so the settings match A again and the changed entry goes away.
  staple(*panel, "2 Staples, Top");
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "A", "B"}));
  EXPECT_EQ(selected(*panel), "A");
  EXPECT_TRUE(deleteEnabled(*panel));

  // Choosing another favorite while one is changed drops the entry.
  staple(*panel, "2 Staples, Left");
  choose(*panel, "B");
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "A", "B"}));
  EXPECT_EQ(value(*panel, "StapleMode"), "None");
  EXPECT_EQ(selected(*panel), "B");
}

// The default favorite stands for the driver's defaults: leaving them shows
// the changed entry, and choosing the default favorite brings them back.
TEST_F(FavoritesPopup, TheDefaultFavoriteIsComparedWithTheDriverDefaults) {
  auto panel = showPanel();
  staple(*panel, "2 Staples, Left");
  // Without favorite files there is no separator, and the changed entry comes before the default
  // one.
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Changed: Default Settings", "Default Settings"}));
  EXPECT_EQ(selected(*panel), "Changed: Default Settings");
  EXPECT_FALSE(deleteEnabled(*panel));
  choose(*panel, "Default Settings");
  EXPECT_EQ(value(*panel, "StapleMode"), "None");
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings"}));
  // Choosing the default puts the driver's value back into the print option itself, not only into
  // the control.
  EXPECT_EQ(panel->printOption()->at("StapleMode"), Value("None"));
}

TEST_F(FavoritesPopup, ValuesAreComparedAsNumbersBooleansAndClearPasswords) {
  // Secure fields keep their passwords scrambled, each time with another start byte.
  const auto scrambled = [](const char* password) {
    // The scrambled text differs on every call, so equal passwords can only compare as equal after
    // unscrambling.
    return *ComTavRinKZ2M4_Plugin::encryptString(ComTavRinKZ2M4_Plugin::kPasswordScrambleKey, password);
  };
  writeFavorite("A", Dictionary{{"PP_DARK", Value("2")},
                                {"PP_CENTER", Value("1")},
                                {"PP_TRAY", Value("Auto")},
                                {"SC_FORMPASS", Value(scrambled("secret"))}});
  auto panel = showPanel();
  choose(*panel, "A");
  struct Case {
    const char* key;
    Value current;
    bool differs;
  } cases[] = {
      {"Darkness", Value("2.0"), false},
      {"Darkness", Value("2.5"), true},
      {"Darkness", Value("Auto"), true},
      {"TNInputSlot", Value("3"), true},
      {"TNInputSlot", Value("Auto"), false},
      {"PagePrintOnCenter", Value(true), false},
      {"PagePrintOnCenter", Value("True"), false},
      {"PagePrintOnCenter", Value(false), true},
      {"TNFormPassword", Value(scrambled("secret")), false},
      {"TNFormPassword", Value(scrambled("Secret")), true},
      // only in the panel's settings
      {"Comment", Value("anything"), false},
  };
  // Each check passes a single key, so only that setting is compared with favorite A.
  for (const Case& c : cases)
    EXPECT_EQ(panel->_isDifferFromCurrentFavorite(Dictionary{{c.key, c.current}}), c.differs)
        << c.key << " " << c.current.toText();
}

TEST_F(FavoritesPopup, ApplyingAFavoriteReplacesItsValuesAndKeepsTheRest) {
  writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")},
                                {"PP_COPIES", Value("3")},
                                {"PP_TRAY", Value("Tray2")},
                                {"PP_BYPASS", Value("1")},
                                {"FN_COLLATE", Value("0")},
                                {"PP_DUPLEX", Value("2")}});
  auto panel = showPanel();
  // Set directly, and A has no CM_TEXT, so choosing A must leave this value alone.
  panel->mutablePrintOption()->insert_or_assign("Comment", Value("mine"));
  choose(*panel, "A");
  const Dictionary& option = *panel->printOption();
  EXPECT_EQ(option.at("StapleMode"), Value("TopEdge"));
  EXPECT_EQ(option.at("Comment"), Value("mine"));
  EXPECT_EQ(value(*panel, "StapleMode"), "TopEdge");
  // Copies go to the dialog's field, the tray goes to the print settings, and bypass "1" disables
  // the bypass tray button.
  EXPECT_EQ(dialog->copies->stringValue(), "3");
  const Value* slot = settings->find("TNInputSlot");
  ASSERT_TRUE(slot);
  EXPECT_EQ(*slot, Value("Tray2"));
  EXPECT_FALSE(panel->bypassPaperTraySelectionButton()->isEnabled());
  EXPECT_EQ(dialog->collate->state(), ui::kOffState);
  EXPECT_EQ(dialog->twoSided->state(), ui::kOnState);
  std::int32_t duplex = 0;
  ps::PMGetDuplex(settings.get(), &duplex);
  // PP_DUPLEX 2 maps to DuplexTumble, which turns two-sided on and sets tumble duplex in the print
  // settings.
  EXPECT_EQ(duplex, ps::kPMDuplexTumble);
  // Three titles means no changed entry after applying.
  EXPECT_EQ(titles(*panel).size(), 3u);
}

TEST_F(FavoritesPopup, AFavoriteThatCannotBeReadChangesNothing) {
  writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
  writeFile(folder + "/Broken.pfj", "not a favorite");
  auto panel = showPanel();
  choose(*panel, "A");
  // A favorite that cannot be read leaves A's applied values in place.
  choose(*panel, "Broken");
  EXPECT_EQ(value(*panel, "StapleMode"), "TopEdge");
  staple(*panel, "2 Staples, Left");
  // With the unreadable favorite chosen, changing a setting adds no changed entry.
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "A", "Broken"}));
}

TEST_F(FavoritesPopup, DeletingAsksAndRemovesOnlyWhatIsGone) {
  struct Case {
    const char* name;
    const char* answer;
    bool goneBefore;  // the file went away behind the panel's back
    std::vector<std::string> titlesAfter;
    bool fileAfter;
  } cases[] = {
      {"yes", "Yes", false, {"Default Settings"}, false},
      {"no", "No", false, {"Default Settings", "---", "A"}, true},
      {"failed", "Yes", true, {"Default Settings", "---", "A"}, false},
  };
  for (const Case& c : cases) {
    const std::string path = writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
    auto panel = showPanel();
    choose(*panel, "A");
    // Removed only after choosing, so the pop-up still lists A.
    if (c.goneBefore) std::filesystem::remove(path);
    ui::ScriptedInteraction user;
    user.answerAlertWithButton(c.answer);
    panel->clickedDeleteFavoriteButton(panel->deleteFavoriteButton().get());
    ASSERT_EQ(user.alerts().size(), 1u) << c.name;
    EXPECT_EQ(user.alerts()[0].messageText, "Warning") << c.name;
    EXPECT_EQ(user.alerts()[0].informativeText,
              "Are you sure you want to delete the selected favorite? This cannot be undone.")
        << c.name;
    EXPECT_EQ(user.alerts()[0].buttonTitles, (std::vector<std::string>{"Yes", "No"})) << c.name;
    EXPECT_EQ(titles(*panel), c.titlesAfter) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), c.fileAfter) << c.name;
    // Only a real delete shrinks the pop-up to the default entry alone.
    const bool deleted = c.titlesAfter.size() == 1;
    EXPECT_EQ(selected(*panel), deleted ? "Default Settings" : "A") << c.name;
    EXPECT_EQ(deleteEnabled(*panel), !deleted) << c.name;
    // Deleting puts the main panel back to its defaults.
    EXPECT_EQ(value(*panel, "StapleMode"), deleted ? "None" : "TopEdge") << c.name;
    // Clears the file so the next case starts from a fresh favorite.
    std::filesystem::remove(path);
  }
}

TEST_F(FavoritesPopup, TheSelectedFavoriteAndTheProfileTravelWithThePrintSettings) {
  const std::string path = writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
  writeFavorite("B", Dictionary{{"FN_STAPLE", Value("0")}});
  {
    auto panel = showPanel();
    choose(*panel, "A");
    panel->jobEntries()._selectedProfilePath = "/profiles/P.cps";
    // Saving stores the chosen favorite's path and the profile path under custom print-settings
    // keys.
    ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));
  }
  ASSERT_TRUE(custom("FavoriteName"));
  EXPECT_EQ(*custom("FavoriteName"), Value(path));
  EXPECT_EQ(*custom("ProfilePath"), Value("/profiles/P.cps"));
  {
    auto panel = showPanel();
    // Restoring reads those keys back, selects A again and restores the profile path.
    ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
    EXPECT_EQ(selected(*panel), "A");
    EXPECT_TRUE(deleteEnabled(*panel));
    EXPECT_EQ(panel->jobEntries()._selectedProfilePath, "/profiles/P.cps");
    // Changed since the favorite was chosen: the job's settings come back as
    // they were saved, under the changed entry.
    staple(*panel, "2 Staples, Left");
    // The saved path is still A's, even though the settings now differ from it.
    ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));
    EXPECT_EQ(*custom("FavoriteName"), Value(path));
  }
  {
    auto panel = showPanel();
    ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
    // The settings differ from A, so restoring selects the changed entry.
    EXPECT_EQ(selected(*panel), "Changed: A");
    EXPECT_EQ(value(*panel, "StapleMode"), "LeftEdge");
    EXPECT_FALSE(deleteEnabled(*panel));
    // The default favorite stores no path.
    choose(*panel, "Default Settings");
    // The stale value is cleared first, so the check below shows that saving with the default
    // selected writes no path at all.
    ps::PMPrintSettingsSetValue(
        settings.get(), ComTavRinKZ2M4_Plugin::PrintSettingsStore::customKey("FavoriteName"), Value());
    ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));
    EXPECT_FALSE(custom("FavoriteName"));
  }
}

TEST_F(FavoritesPopup, AStoredFavoriteThatIsGoneLeavesTheFirstItem) {
  writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
  // Points the stored favorite at a file that does not exist.
  ps::PMPrintSettingsSetValue(settings.get(),
                              ComTavRinKZ2M4_Plugin::PrintSettingsStore::customKey("FavoriteName"),
                              Value(folder + "/Gone.pfj"));
  auto panel = showPanel();
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  // The missing file leaves the first item, the default entry, selected.
  EXPECT_EQ(panel->favoritePopUp()->indexOfSelectedItem(), 0);
  EXPECT_FALSE(deleteEnabled(*panel));
}

TEST_F(FavoritesPopup, SavingWritesTheSettingsAsANewFavoriteAndSelectsIt) {
  const std::string path = writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}}, "first");
  auto panel = showPanel();
  choose(*panel, "A");
  staple(*panel, "2 Staples, Left");
  {
    // Cancelled: nothing is written and the changed entry stays.
    ui::ScriptedInteraction user;
    // Each ScriptedInteraction answers only while it exists, so the cancelled save uses its own
    // scope.
    user.onModalWindow([](ui::Window& window) { ui::ScriptedInteraction::pressButton(window, "Cancel"); });
    panel->clickedSaveFavoriteButton(panel->saveFavoriteButton().get());
    EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "Changed: A", "A"}));
  }
  ui::ScriptedInteraction user;
  std::string shownName, shownComment;
  user.onModalWindow([&](ui::Window& window) {
    // The controller is read while its window is still open, before the fields are changed.
    auto controller = ComTavRinKZ2M4_Plugin::SaveFavoriteWindowController::sharedInstance();
    shownName = controller->nameField()->stringValue();
    shownComment = controller->commentField()->stringValue();
    ASSERT_TRUE(ui::ScriptedInteraction::typeIntoField(window, "NameEdit", "B"));
    ASSERT_TRUE(ui::ScriptedInteraction::typeIntoField(window, "CommentEdit", "second"));
    ASSERT_TRUE(ui::ScriptedInteraction::pressButton(window, "Save"));
  });
  panel->clickedSaveFavoriteButton(panel->saveFavoriteButton().get());
  // The dialog starts from the favorite the settings came from.
  EXPECT_EQ(shownName, "A");
  EXPECT_EQ(shownComment, "first");
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"Default Settings", "---", "A", "B"}));
  EXPECT_EQ(selected(*panel), "B");
  EXPECT_TRUE(deleteEnabled(*panel));
  const FavoriteFile saved(folder + "/B.pfj");
  EXPECT_EQ(saved.comment(), "second");
  ASSERT_TRUE(saved.options());
  // The new favorite holds the changed staple setting, LeftEdge, which the table stores as "8",
  // while A's file is left unchanged.
  EXPECT_EQ(saved.options()->at("FN_STAPLE"), Value("8"));
  EXPECT_EQ(FavoriteFile(path).options(), (Dictionary{{"FN_STAPLE", Value("6")}}));
  // The new favorite is what the panel now shows.
  EXPECT_FALSE(panel->_isDifferFromCurrentFavorite(*panel->printOption()));
}

TEST_F(FavoritesPopup, AfterTheManagerTheFavoriteIsChosenAgainIfItIsStillThere) {
  struct Case {
    const char* what;
    const char* button;
    const char* renameTo;  // A's new name in the manager
    std::vector<std::string> titlesAfter;
    std::string selectedAfter;
  } cases[] = {
      // cancelled: the pop-up is not even read again
      {"cancel", "Cancel", nullptr, {"Default Settings", "---", "A"}, "A"},
      {"ok", "OK", nullptr, {"Default Settings", "---", "A", "C"}, "A"},
      // the settings are A's, not the driver's defaults
      {"renamed",
       "OK",
       "Q",
       {"Changed: Default Settings", "Default Settings", "---", "C", "Q"},
       "Changed: Default Settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts with an empty folder so that files from earlier cases do not show up.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    writeFavorite("A", Dictionary{{"FN_STAPLE", Value("6")}});
    auto panel = showPanel();
    choose(*panel, "A");
    ui::ScriptedInteraction user;
    user.onModalWindow([&](ui::Window& window) {
      // C is written while the manager is open, so it appears only if the pop-up is read again
      // afterwards.
      writeFavorite("C", Dictionary{});
      if (c.renameTo) {
        auto controller = ComTavRinKZ2M4_Plugin::FavoriteWindowController::sharedInstance();
        const auto& rows = controller->favoriteItemArray();
        // Finds A's row in the manager's list and selects it before renaming it.
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
          if (rows[row]->name() == "A") {
            ASSERT_TRUE(controller->favoriteList()->selectRow(row));
          }
        ASSERT_TRUE(ui::ScriptedInteraction::typeIntoField(window, "NameEdit", c.renameTo));
      }
      ASSERT_TRUE(ui::ScriptedInteraction::pressButton(window, c.button));
    });
    // Opens the favorites manager; its modal window is answered by the script above.
    panel->clickedBrowseFavoriteButton(nullptr);
    EXPECT_EQ(titles(*panel), c.titlesAfter);
    EXPECT_EQ(selected(*panel), c.selectedAfter);
    // A's staple setting stays in every case; after a rename it no longer matches any favorite or
    // the driver defaults.
    EXPECT_EQ(value(*panel, "StapleMode"), "TopEdge");
  }
}

}  // namespace
