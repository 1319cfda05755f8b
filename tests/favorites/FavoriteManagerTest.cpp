// The favorites manager: its rows, what a row enables and shows, the checks
// of a rename (the rules of names, files on disk and other rows' pending
// names), Delete, Import, Export, the Return rule of the name field, and the
// commit at OK, which must never lose a favorite nor touch an imported file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FavoritesFixture.h"
#include "favorites/FavoriteFile.h"
#include "favorites/FavoriteItem.h"
#include "favorites/FavoriteSettingsSource.h"
#include "favorites/FavoriteWindowController.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/ScriptedInteraction.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::BSLocalizedStringOrKey;
using ComTavRinKZ2M4_Plugin::FavoriteFile;
using ComTavRinKZ2M4_Plugin::FavoriteItem;
using ComTavRinKZ2M4_Plugin::FavoriteSettingsSource;
using ComTavRinKZ2M4_Plugin::FavoriteWindowController;
using ComTavRinKZ2M4_Plugin::ShowFavoriteModalDialog;
using platform::Dictionary;
using platform::Value;
namespace fs = std::filesystem;
namespace ui = platform::ui;

// Stands in for the panes: fixed defaults and current values, and a record
// of what the tree was asked to show.
class FakeSettings : public FavoriteSettingsSource {
 public:
  // Fixed driver defaults; a file row shows these with the file's own settings laid over them, so
  // Collate stays "True" in every file row.
  Dictionary defaultSettings() override { return {{"Collate", Value("True")}, {"Duplex", Value("None")}}; }
  // Only Duplex: with no print options handed in, the current-setting row shows exactly this
  // dictionary, not merged with the defaults.
  Dictionary currentSettings() override { return {{"Duplex", Value("DuplexNoTumble")}}; }
  // Keeps a pointer to the view only; the fake never owns it.
  void attachSettingsTree(ui::OutlineView& view) override { tree = &view; }
  // Records the last request, so a test can read what a row click made the tree show.
  void showSettings(const Dictionary& printOption, const std::string& profilePath) override {
    shown = printOption;
    shownProfile = profilePath;
  }
  ui::OutlineView* tree = nullptr;
  Dictionary shown;
  std::string shownProfile;
};

class FavoriteManager : public favorites_tests::FavoritesTest {
 protected:
  // Registers the fake as the shared settings source before taking the shared controller, so the
  // controller's rows draw on the fake's values.
  void SetUp() override {
    FavoritesTest::SetUp();
    // Created up front so the folder exists even in tests that write no favorite, for the panels'
    // start folder and for files().
    fs::create_directories(favoriteFolder());
    settings = std::make_shared<FakeSettings>();
    FavoriteSettingsSource::setShared(settings);
    controller = FavoriteWindowController::sharedInstance();
  }
  // Unregisters the fake so that the shared source does not outlive this test's object.
  void TearDown() override {
    FavoriteSettingsSource::setShared(nullptr);
    FavoritesTest::TearDown();
  }

  // For example favorite("A") gives the favorites folder followed by "/A.pfj".
  std::string favorite(const std::string& name) const { return favoriteFolder() + "/" + name + ".pfj"; }
  // A favorite file of the sample device with one setting.
  static std::string write(const std::string& path, const std::optional<std::string>& comment = "note",
                           const std::string& value = "1") {
    // Creates the parent first, so sources outside the favorites folder can be written in a single
    // call.
    fs::create_directories(fs::path(path).parent_path());
    FavoriteFile file;
    file.setComment(comment);
    file.setOptions(Dictionary{{"PP_DUPLEX", Value(value)}});
    // EXPECT_TRUE records a failed write without stopping the test. Returning the path lets a case
    // table write a file and name it in one expression.
    EXPECT_TRUE(file.writeToFile(path));
    return path;
  }
  // The .pfj files of a folder, sorted.
  static std::vector<std::string> files(const std::string& folder) {
    // A missing folder gives an empty list; sorting makes comparisons independent of directory
    // order.
    std::vector<std::string> names;
    if (fs::is_directory(folder))
      for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    // A row without a name shows as "".
    for (const auto& item : controller->favoriteItemArray()) names.push_back(item->name().value_or(""));
    return names;
  }
  int row(const std::string& name) const {
    const auto names = rowNames();
    auto found = std::find(names.begin(), names.end(), name);
    // Gives -1 when no row has that name.
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
  }
  // A click on the row of that name; false when the edited row refused it.
  bool click(const std::string& name) const { return controller->favoriteList()->selectRow(row(name)); }
  static bool type(ui::Window& window, const char* field, const std::string& text) {
    // Types into the field whose identifier is given, for example "NameEdit" or "CommentEdit".
    return ui::ScriptedInteraction::typeIntoField(window, field, text);
  }
  // Runs the manager with the user's steps; the steps end it themselves.
  long run(const std::function<void(ui::Window&)>& steps,
           const std::optional<Dictionary>& printOption = std::nullopt) {
    // The steps run once the modal window is up, and they must press OK, Cancel or Return
    // themselves, or the dialog never returns.
    user.onModalWindow(steps);
    // Blocks until the steps end the dialog, then answers 1 for OK and 0 for Cancel, as the tests
    // expect.
    return controller->showAsModalDialog(std::string("/profiles/Coated.cps"), printOption);
  }
  // Import through the open panel's sheet, choosing path.
  void import(const std::string& path) {
    // The sheet handler must be registered before the click, because the click is what brings up
    // the open panel. It also checks that the panel starts in the favorites folder.
    user.onSheet([this, path](ui::Window& sheet, ui::Window&) {
      auto& panel = dynamic_cast<ui::OpenPanel&>(sheet);
      EXPECT_EQ(panel.directory(), favoriteFolder());
      panel.chooseFile(path);
      EXPECT_TRUE(panel.ok());
    });
    controller->importButton()->performClick();
  }
  // Presses the button once the modal session has served what is pending
  // (a message scheduled by Import comes first).
  void pressLater(const std::shared_ptr<ui::Button>& button) {
    // Run in the modal panel mode on a later pass, so the alert that Import scheduled is shown
    // before OK ends the dialog; a direct click would end it first.
    platform::RunLoop::current().perform([button] { button->performClick(); },
                                         {platform::RunLoop::kModalPanelMode});
  }
  std::string message(const char* key, const std::string& name) const {
    // The expected alert text: the localized format with the name filled in.
    return platform::format(BSLocalizedStringOrKey(key), name);
  }

  // Answers modal windows, sheets and alerts in turn, and keeps every alert shown during the test,
  // across all runs.
  ui::ScriptedInteraction user;
  std::shared_ptr<FakeSettings> settings;
  std::shared_ptr<FavoriteWindowController> controller;
};

// A has no comment and value "2", B has comment "second", and a third file outside the folder is
// brought in by Import.
TEST_F(FavoriteManager, RowsEnablingFieldsSettingsAndIcons) {
  write(favorite("B"), "second");
  write(favorite("A"), std::nullopt, "2");
  const std::string outside = write(folder_ / "elsewhere/Outside.pfj");
  struct Seen {
    bool nameEnabled, deleteEnabled, exportEnabled;
    std::string name, comment;
    Dictionary settings;
  };
  std::vector<Seen> seen;
  std::vector<std::string> rows;
  // The current-setting row is named by the localized string in angle brackets, as
  // currentSettingName gives in English.
  const std::string current = "<" + BSLocalizedStringOrKey("CurrentSetting") + ">";
  const std::string defaults = BSLocalizedStringOrKey("DefaultFavorite");
  const long code = run([&](ui::Window&) {
    import(outside);
    rows = rowNames();
    for (const std::string& name : {current, defaults, std::string("A"), std::string("B")}) {
      // Every click must be accepted, since no edit is pending; each one records what the controls
      // and the tree show for that row.
      EXPECT_TRUE(click(name)) << name;
      seen.push_back({controller->nameField()->isEnabled(), controller->deleteButton()->isEnabled(),
                      controller->exportButton()->isEnabled(), controller->nameField()->stringValue(),
                      controller->commentField()->stringValue(), settings->shown});
    }
    // The profile handed to showAsModalDialog reaches showSettings unchanged.
    EXPECT_EQ(settings->shownProfile, "/profiles/Coated.cps");
    // The current-setting row shares its icon with a file in the folder, while the imported row's
    // icon differs from both.
    EXPECT_EQ(controller->iconForRow(0), controller->iconForRow(row("A")));
    EXPECT_NE(controller->iconForRow(row("A")), controller->iconForRow(row("Outside")));
    controller->cancelButton()->performClick();
  });
  // Cancel answers 0.
  EXPECT_EQ(code, 0);
  ASSERT_EQ(rows.size(), 5u);
  // The files sort by path, so the import (elsewhere) comes before the folder's files.
  EXPECT_EQ(rows, (std::vector<std::string>{current, defaults, "Outside", "A", "B"}));
  ASSERT_EQ(seen.size(), 4u);
  const Dictionary driver = settings->defaultSettings();
  // The two built-in rows can be neither renamed, deleted nor exported.
  EXPECT_FALSE(seen[0].nameEnabled || seen[0].deleteEnabled || seen[0].exportEnabled);
  EXPECT_EQ(seen[0].settings, settings->currentSettings());
  EXPECT_FALSE(seen[1].nameEnabled || seen[1].deleteEnabled || seen[1].exportEnabled);
  EXPECT_EQ(seen[1].settings, driver);
  EXPECT_TRUE(seen[2].nameEnabled && seen[2].deleteEnabled && seen[2].exportEnabled);
  EXPECT_EQ(seen[2].name, "A");
  // A file written without a comment shows an empty comment field.
  EXPECT_EQ(seen[2].comment, "");
  EXPECT_EQ(seen[3].comment, "second");
  // A file row: the defaults overlaid with the file's own settings, as PPD keywords.
  EXPECT_EQ(seen[2].settings, (Dictionary{{"Collate", Value("True")}, {"Duplex", Value("DuplexTumble")}}));
  EXPECT_EQ(seen[3].settings, (Dictionary{{"Collate", Value("True")}, {"Duplex", Value("DuplexNoTumble")}}));
  // The list lets its rows go when the dialog ends; nothing was written.
  EXPECT_TRUE(controller->favoriteItemArray().empty());
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj", "B.pfj"}));
}

// Settings handed to the manager are laid over the defaults: Duplex is replaced, NumCopies is
// added and Collate is kept.
TEST_F(FavoriteManager, HandedSettingsOverlayTheDefaultsInTheCurrentSettingRow) {
  Dictionary shown;
  run(
      [&](ui::Window&) {
        shown = settings->shown;
        controller->cancelButton()->performClick();
      },
      Dictionary{{"Duplex", Value("DuplexTumble")}, {"NumCopies", Value("3")}});
  EXPECT_EQ(
      shown,
      (Dictionary{{"Collate", Value("True")}, {"Duplex", Value("DuplexTumble")}, {"NumCopies", Value("3")}}));
}

// Three kinds of refused name: a blank one, the default favorite's name, and the name of a file
// already in the folder.
TEST_F(FavoriteManager, ARenameIsRefusedWithItsMessageAndTheFocusBackInTheName) {
  write(favorite("A"));
  write(favorite("B"));
  struct Case {
    const char* what;
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"blanks", "   ", BSLocalizedStringOrKey("Invalid favorite name")},
      {"the default favorite's name", BSLocalizedStringOrKey("DefaultFavorite"),
       BSLocalizedStringOrKey("Invalid favorite name2")},
      {"the name of a favorite on disk", "B", message("There is same favorite name", "B")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Alerts accumulate across runs, so each case counts from its own starting point.
    const std::size_t before = user.alerts().size();
    bool moved = true;
    ui::TextField* focused = nullptr;
    const long code = run([&](ui::Window& window) {
      ASSERT_TRUE(click("A"));
      ASSERT_TRUE(type(window, "NameEdit", c.name));
      // Neither a click on another row nor OK gets past the refusal.
      moved = click(FavoriteItem::currentSettingName());
      controller->okButton()->performClick();
      focused = window.editedField();
      controller->cancelButton()->performClick();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(moved);
    // Two alerts, one for the refused click and one for the refused OK, each shown as a sheet.
    ASSERT_EQ(user.alerts().size(), before + 2);
    EXPECT_EQ(user.alerts().back().messageText, c.message);
    EXPECT_TRUE(user.alerts().back().asSheet);
    EXPECT_EQ(focused, controller->nameField().get());
    // Nothing on disk changed in any case.
    EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj", "B.pfj"}));
  }
}

TEST_F(FavoriteManager, ARenameAndACommentAreCommittedAtOkOnly) {
  // The loop first cancels and then confirms the same edits: the files change only in the second
  // pass.
  write(favorite("A"), "old");
  write(favorite("Bare"));
  // A file without a comment line: the comment typed for it must be kept.
  std::ofstream(favorite("Bare"), std::ios::binary | std::ios::trunc) << "2\n4\n0\nPP_DUPLEX=1\t\t";
  for (const long wanted : {0L, 1L}) {
    SCOPED_TRACE(wanted);
    run([&](ui::Window& window) {
      ASSERT_TRUE(click("A"));
      ASSERT_TRUE(type(window, "NameEdit", "Q"));
      ASSERT_TRUE(type(window, "CommentEdit", "new"));
      // Moving to another row keeps the pending rename and comment of A in memory without writing
      // them.
      ASSERT_TRUE(click("Bare"));
      ASSERT_TRUE(type(window, "CommentEdit", "typed"));
      (wanted ? controller->okButton() : controller->cancelButton())->performClick();
    });
    if (!wanted) {
      EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj", "Bare.pfj"}));
    }
  }
  // After OK, A is moved to Q with its new comment and its settings kept, and Bare has the typed
  // comment.
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"Bare.pfj", "Q.pfj"}));
  EXPECT_EQ(FavoriteFile(favorite("Q")).comment(), "new");
  EXPECT_EQ(FavoriteFile(favorite("Q")).options(), (Dictionary{{"PP_DUPLEX", Value("1")}}));
  EXPECT_EQ(FavoriteFile(favorite("Bare")).comment(), "typed");
  // Neither pass raised an alert.
  EXPECT_TRUE(user.alerts().empty());
}

// The name B is given clashes with a name that is not on disk yet, so checking the folder alone
// would not catch it.
TEST_F(FavoriteManager, ARenameMeetingAnotherRowsPendingNameIsRefusedBeforeTheCommit) {
  write(favorite("A"));
  write(favorite("B"));
  struct Case {
    const char* what;
    std::string pending;                // the name another row will have
    std::optional<std::string> import;  // the file that row was imported from
  };
  const std::vector<Case> cases = {
      {"another row's rename", "Q", std::nullopt},
      {"an import", "X", write(folder_ / "elsewhere/X.pfj")},
      // A folder whose name merely begins with the favorites folder's is
      // elsewhere: its file too is bound for the favorites folder.
      {"an import from a sibling folder", "S", write(favoriteFolder() + "2/S.pfj")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = user.alerts().size();
    run([&](ui::Window& window) {
      // The pending name comes either from A's rename or from the import's file name, for example
      // "X" from X.pfj.
      if (c.import) {
        import(*c.import);
      } else {
        ASSERT_TRUE(click("A"));
        ASSERT_TRUE(type(window, "NameEdit", c.pending));
      }
      ASSERT_TRUE(click("B"));
      ASSERT_TRUE(type(window, "NameEdit", c.pending));
      // OK is refused with a single alert; Cancel then ends the run.
      controller->okButton()->performClick();
      controller->cancelButton()->performClick();
    });
    ASSERT_EQ(user.alerts().size(), before + 1);
    EXPECT_EQ(user.alerts().back().messageText, message("There is same favorite name", c.pending));
  }
  // Nothing was renamed or copied into the folder in any case.
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj", "B.pfj"}));
}

// The rename is checked and accepted when the row changes, while Q is still free; the file appears
// afterwards, so the move at OK fails.
TEST_F(FavoriteManager, AMoveThatFailsLeavesTheFavoriteAndIsLogged) {
  write(favorite("A"), "a");
  platform::LogCapture log;
  run([&](ui::Window& window) {
    ASSERT_TRUE(click("A"));
    ASSERT_TRUE(type(window, "NameEdit", "Q"));
    ASSERT_TRUE(click(FavoriteItem::currentSettingName()));
    // Another program takes the name after the check.
    write(favorite("Q"), "theirs");
    controller->okButton()->performClick();
  });
  // Both files survive as they were: A keeps its comment, and the other program's Q is not
  // overwritten.
  EXPECT_EQ(FavoriteFile(favorite("A")).comment(), "a");
  EXPECT_EQ(FavoriteFile(favorite("Q")).comment(), "theirs");
  const auto lines = log.lines();
  // Exactly one log line, which names both paths in quotes.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(
      lines[0].starts_with("### ## can't move \"" + favorite("A") + "\" to \"" + favorite("Q") + "\" "))
      << lines[0];
}

TEST_F(FavoriteManager, DeleteAsksAndTrashesTheFileOnlyAtOk) {
  write(favorite("A"));
  write(favorite("B"));
  for (const long wanted : {0L, 1L}) {
    SCOPED_TRACE(wanted);
    std::vector<std::string> rows;
    int selected = -1;
    // The first confirmation is answered Cancel and the second OK, in that order.
    user.answerAlertWithButton(BSLocalizedStringOrKey("Cancel")).answerAlertWithButton("OK");
    run([&](ui::Window&) {
      ASSERT_TRUE(click("A"));
      controller->deleteButton()->performClick();  // answered Cancel
      // After Cancel the row is still listed.
      EXPECT_NE(row("A"), -1);
      controller->deleteButton()->performClick();  // answered OK
      rows = rowNames();
      selected = controller->favoriteList()->selectedRow();
      (wanted ? controller->okButton() : controller->cancelButton())->performClick();
    });
    // Three rows are left: the two built-in rows and B.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(row("A"), -1);
    // The selection falls back to the first row.
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(user.alerts().back().messageText, message("fmtConfirmationOfDeleteFavorite", "A"));
    if (!wanted) {
      EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj", "B.pfj"}));
    }
  }
  // Only the confirming pass removed A, and it moved the file into the trash's files folder rather
  // than deleting it.
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"B.pfj"}));
  EXPECT_EQ(files(trashFolder() + "/files"), (std::vector<std::string>{"A.pfj"}));
}

// One import's name clashes with A in the folder; the other is a file written by hand that the
// manager cannot load as a favorite.
TEST_F(FavoriteManager, ImportRefusesAClashAndAFileOfAnotherDeviceAfterThePanelHasGone) {
  write(favorite("A"));
  const std::string clash = write(folder_ / "elsewhere/A.pfj");
  const std::string foreign = folder_ / "elsewhere/Foreign.pfj";
  std::ofstream(foreign, std::ios::binary) << "2\n5\n0\nComment=\nPP_DUPLEX=1\t\t";
  struct Case {
    std::string path, message;
  };
  for (const Case& c : {Case{clash, message("There is same favorite name", "A")},
                        Case{foreign, BSLocalizedStringOrKey("Fail to loading favorite file")}}) {
    SCOPED_TRACE(c.path);
    const std::size_t before = user.alerts().size();
    bool sheetGoneWhenShown = false;
    // Records whether the open panel's sheet was already gone when the alert appeared, and gives
    // no button answer.
    user.onAlert([&](ui::Alert&) -> std::optional<long> {
      sheetGoneWhenShown = !controller->window()->attachedSheet();
      return std::nullopt;
    });
    const long code = run([&](ui::Window&) {
      import(c.path);
      // The message waits for the modal session's next pass.
      EXPECT_EQ(user.alerts().size(), before);
      // OK is pressed on a later pass, after the pending alert.
      pressLater(controller->okButton());
    });
    // A refused import does not stop OK from ending the dialog with 1.
    EXPECT_EQ(code, 1);
    ASSERT_EQ(user.alerts().size(), before + 1);
    EXPECT_EQ(user.alerts().back().messageText, c.message);
    EXPECT_TRUE(user.alerts().back().asSheet);
    EXPECT_TRUE(sheetGoneWhenShown);
  }
  // Neither source was copied in, and both stay where they were.
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"A.pfj"}));
  EXPECT_EQ(files(folder_ / "elsewhere"), (std::vector<std::string>{"A.pfj", "Foreign.pfj"}));
}

// The cases share one favorites folder, so each expected list includes what the earlier cases
// brought in.
TEST_F(FavoriteManager, AnImportIsBroughtInAtOkAndItsSourceNeverChanges) {
  // A sibling folder whose name begins with the favorites folder's is elsewhere too.
  const std::string sibling = favoriteFolder() + "2";
  struct Case {
    const char* what;
    std::string source;
    std::optional<std::string> rename, comment;
    bool deleted;
    std::vector<std::string> expected;  // the favorites folder afterwards
  };
  const std::vector<Case> cases = {
      {"kept as it is", write(folder_ / "elsewhere/Kept.pfj", "mine"), {}, {}, false, {"Kept.pfj"}},
      {"from a sibling folder",
       write(sibling + "/Near.pfj", "mine"),
       {},
       {},
       false,
       {"Kept.pfj", "Near.pfj"}},
      {"renamed and commented",
       write(folder_ / "elsewhere/Old.pfj", "mine"),
       "New",
       "theirs",
       false,
       {"Kept.pfj", "Near.pfj", "New.pfj"}},
      {"deleted again",
       write(folder_ / "elsewhere/Gone.pfj", "mine"),
       {},
       {},
       true,
       {"Kept.pfj", "Near.pfj", "New.pfj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source bytes are kept to prove the import never alters its file.
    const std::string before = favorites_tests::readBytes(c.source);
    // The row is named after the file, for example "Kept" from Kept.pfj.
    const std::string name = *FavoriteFile::nameWithPath(c.source);
    const long code = run([&](ui::Window& window) {
      import(c.source);
      ASSERT_TRUE(click(name));
      if (c.rename) {
        ASSERT_TRUE(type(window, "NameEdit", *c.rename));
      }
      if (c.comment) {
        ASSERT_TRUE(type(window, "CommentEdit", *c.comment));
      }
      // Deleting an imported row drops it without moving anything to the trash.
      if (c.deleted) controller->deleteButton()->performClick();
      controller->okButton()->performClick();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(files(favoriteFolder()), c.expected);
    // Even a rename or a new comment changes only the copy in the favorites folder, never the
    // source.
    EXPECT_EQ(favorites_tests::readBytes(c.source), before);
    // No case created the trash's files folder at all.
    EXPECT_FALSE(fs::exists(trashFolder() + "/files"));
  }
  // An import left unedited is copied byte for byte.
  EXPECT_EQ(favorites_tests::readBytes(favorite("Kept")),
            favorites_tests::readBytes(folder_ / "elsewhere/Kept.pfj"));
  // The renamed import carries the edited comment and its original settings.
  EXPECT_EQ(FavoriteFile(favorite("New")).comment(), "theirs");
  EXPECT_EQ(FavoriteFile(favorite("New")).options(), (Dictionary{{"PP_DUPLEX", Value("1")}}));
}

TEST_F(FavoriteManager, ReturnInTheNameFieldTakesTheNameAndKeepsTheDialogOpen) {
  write(favorite("A"));
  bool openAfterReturn = false;
  std::vector<std::string> rows;
  const long code = run([&](ui::Window& window) {
    ASSERT_TRUE(click("A"));
    ASSERT_TRUE(type(window, "NameEdit", "Q"));
    // Return while the name is being edited takes the new name instead of ending the dialog.
    ui::Application::shared().sendEvent(window, ui::Event::keyDown("\r"));
    openAfterReturn = ui::Application::shared().modalWindow() == &window;
    rows = rowNames();
    // Return once the name is taken confirms the dialog.
    ui::Application::shared().sendEvent(window, ui::Event::keyDown("\x03"));
  });
  EXPECT_TRUE(openAfterReturn);
  // The taken name is already shown in the list before OK.
  EXPECT_EQ(rows.back(), "Q");
  // The second key ends the dialog with OK, and the rename is committed.
  EXPECT_EQ(code, 1);
  EXPECT_EQ(files(favoriteFolder()), (std::vector<std::string>{"Q.pfj"}));
}

TEST_F(FavoriteManager, ExportWritesTheRowWithItsEditedCommentWhereTheUserChooses) {
  write(favorite("A"), "old");
  const std::string target = folder_ / "exported/Copy.pfj";
  fs::create_directories(fs::path(target).parent_path());
  std::string proposed, startFolder;
  run([&](ui::Window& window) {
    ASSERT_TRUE(click("A"));
    ASSERT_TRUE(type(window, "CommentEdit", "for the printer room"));
    // The sheet handler records what the save panel proposes before choosing the target.
    user.onSheet([&](ui::Window& sheet, ui::Window&) {
      auto& panel = dynamic_cast<ui::SavePanel&>(sheet);
      proposed = panel.nameFieldStringValue();
      startFolder = panel.directory();
      panel.chooseFile(target);
      EXPECT_TRUE(panel.ok());
    });
    controller->exportButton()->performClick();
    // Cancel does not undo the export, which was written when the panel closed.
    controller->cancelButton()->performClick();
  });
  // The panel proposes the row's name with .pfj and starts in the favorites folder.
  EXPECT_EQ(proposed, "A.pfj");
  EXPECT_EQ(startFolder, favoriteFolder());
  // The export carries the comment typed in the field and A's settings, while A's own file, never
  // committed, keeps "old".
  EXPECT_EQ(FavoriteFile(target).comment(), "for the printer room");
  EXPECT_EQ(FavoriteFile(target).options(), FavoriteFile(favorite("A")).options());
  EXPECT_EQ(FavoriteFile(favorite("A")).comment(), "old");
}

TEST_F(FavoriteManager, TheExportedFunctionAnswersWhetherTheDialogEndedWithOk) {
  for (const bool wanted : {false, true}) {
    user.onModalWindow(
        [&](ui::Window&) { (wanted ? controller->okButton() : controller->cancelButton())->performClick(); });
    // The exported function answers true only when the dialog ended with OK.
    EXPECT_EQ(ShowFavoriteModalDialog(std::nullopt, Dictionary{}), wanted);
  }
  // Without a registered source the manager still opens, with empty settings.
  FavoriteSettingsSource::setShared(nullptr);
  user.onModalWindow([&](ui::Window&) { controller->okButton()->performClick(); });
  EXPECT_TRUE(ShowFavoriteModalDialog(std::nullopt, std::nullopt));
}

}  // namespace
