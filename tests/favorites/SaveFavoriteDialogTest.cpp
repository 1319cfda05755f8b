// The save dialog: what it opens with, the names and comments it refuses
// (the message as a sheet, the focus back in the field at fault, the dialog
// still open), and the exported function's in/out values.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FavoritesFixture.h"
#include "favorites/SaveFavoriteWindowController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::BSLocalizedStringOrKey;
using ComTavRinKZ2M4_Plugin::SaveFavoriteWindowController;
using ComTavRinKZ2M4_Plugin::ShowSaveFavoriteModalDialog;
namespace ui = platform::ui;

class SaveFavoriteDialog : public favorites_tests::FavoritesTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first, because the controller's window and localized texts come from
    // the bundle it registers.
    FavoritesTest::SetUp();
    controller = SaveFavoriteWindowController::sharedInstance();
  }
  // The dialog counts as open while the application's modal window is this one. A refused save
  // must leave it so.
  static bool stillOpen(ui::Window& window) { return ui::Application::shared().modalWindow() == &window; }

  // The same shared instance serves every loop case, so each showAsModalDialog call must set both
  // fields anew for the expected texts to hold.
  std::shared_ptr<SaveFavoriteWindowController> controller;
};

// There are three cases. Given texts show as they are, absent texts show empty, and the localized
// default favorite's name opens both fields empty, its comment included.
TEST_F(SaveFavoriteDialog, OpensWithTheGivenTextsButEmptyForTheDefaultFavorite) {
  struct Case {
    std::optional<std::string> name, comment;
    std::string shownName, shownComment;
  };
  const std::string defaultName = BSLocalizedStringOrKey("DefaultFavorite");
  for (const Case& c :
       {Case{"Proofs", "two-sided", "Proofs", "two-sided"}, Case{std::nullopt, std::nullopt, "", ""},
        Case{defaultName, "driver defaults", "", ""}}) {
    // value_or gives the trace a label when no name is given.
    SCOPED_TRACE(c.name.value_or("(none)"));
    ui::ScriptedInteraction user;
    std::string name, comment;
    // The handler runs while the dialog is modal. It reads the fields as opened, then cancels, and
    // cancelling is what makes showAsModalDialog return 0.
    user.onModalWindow([&](ui::Window&) {
      name = controller->nameField()->stringValue();
      comment = controller->commentField()->stringValue();
      controller->cancelButton()->performClick();
    });
    EXPECT_EQ(controller->showAsModalDialog(c.name, c.comment), 0);
    EXPECT_EQ(name, c.shownName);
    EXPECT_EQ(comment, c.shownComment);
    // Cancel must also hide the window, not only end the modal session.
    EXPECT_FALSE(controller->window()->isVisible());
  }
}

TEST_F(SaveFavoriteDialog, RefusesWithASheetAndTheFocusBackInTheFieldAtFault) {
  struct Case {
    const char* what;
    std::string name, comment;
    const char* messageKey;
    bool nameAtFault;
  };
  // 28 and 256 bytes are each one past the 27 and 255 that the host's refusal messages name. The
  // no-name case carries a valid comment, so the name is still checked on its own. The default
  // name has a message of its own.
  const std::vector<Case> cases = {
      {"a name of 28 bytes", std::string(28, 'n'), "", "Invalid favorite name", true},
      {"a name of blanks", "   ", "", "Invalid favorite name", true},
      {"no name", "", "kept", "Invalid favorite name", true},
      {"the default favorite's name", BSLocalizedStringOrKey("DefaultFavorite"), "", "Invalid favorite name2",
       true},
      {"a comment of 256 bytes", "Proofs", std::string(256, 'c'), "Invalid favorite comment", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::ScriptedInteraction user;
    bool openAfterSave = false;
    ui::TextField* focused = nullptr;
    // Save is clicked while the dialog is modal, and the state is read right away, before Cancel
    // closes the window.
    user.onModalWindow([&](ui::Window& window) {
      // The default favorite's name opens empty: the user types it.
      if (c.name == BSLocalizedStringOrKey("DefaultFavorite")) {
        // ASSERT inside the lambda returns only from the lambda, so the checks after
        // showAsModalDialog still run.
        ASSERT_TRUE(ui::ScriptedInteraction::typeIntoField(window, "NameEdit", c.name));
      }
      controller->saveButton()->performClick();
      openAfterSave = stillOpen(window);
      // editedField gives the field being edited. After a refusal this must be the field at fault.
      focused = window.editedField();
      controller->cancelButton()->performClick();
    });
    // Even after the refusal the run ends through Cancel, so 0 is expected.
    EXPECT_EQ(controller->showAsModalDialog(c.name, c.comment), 0);
    EXPECT_TRUE(openAfterSave);
    // The refusal shows exactly one alert, and it must be a sheet on the dialog rather than a
    // window of its own.
    ASSERT_EQ(user.alerts().size(), 1u);
    EXPECT_TRUE(user.alerts()[0].asSheet);
    EXPECT_EQ(user.alerts()[0].messageText, BSLocalizedStringOrKey(c.messageKey));
    EXPECT_EQ(focused, c.nameAtFault ? controller->nameField().get() : controller->commentField().get());
  }
}

// Cancel must leave both in/out values untouched even after the user typed. Only a save writes the
// fields back into both.
TEST_F(SaveFavoriteDialog, TheExportedFunctionReplacesBothValuesOnlyOnSave) {
  std::optional<std::string> name = "Draft", comment;
  {
    ui::ScriptedInteraction user;
    user.onModalWindow([&](ui::Window& window) {
      ui::ScriptedInteraction::typeIntoField(window, "NameEdit", "Final");
      controller->cancelButton()->performClick();
    });
    // false means the dialog was cancelled.
    EXPECT_FALSE(ShowSaveFavoriteModalDialog(name, comment));
    EXPECT_EQ(name, "Draft");
    EXPECT_EQ(comment, std::nullopt);
  }
  ui::ScriptedInteraction user;
  user.onModalWindow([&](ui::Window& window) {
    ui::ScriptedInteraction::typeIntoField(window, "NameEdit", "Final");
    ui::ScriptedInteraction::typeIntoField(window, "CommentEdit", "stapled");
    // Return in a field ends its editing and presses the default button.
    ui::Application::shared().sendEvent(window, ui::Event::keyDown("\r"));
  });
  // Both typed values come back, and no alert appears because the name and comment are within
  // their limits.
  EXPECT_TRUE(ShowSaveFavoriteModalDialog(name, comment));
  EXPECT_EQ(name, "Final");
  EXPECT_EQ(comment, "stapled");
  EXPECT_TRUE(user.alerts().empty());
}

}  // namespace
