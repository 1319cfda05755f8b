// The job-name dialog: Auto or a typed name of 1 to 255 characters, the
// alert that keeps the dialog open, Cancel putting back what the dialog
// showed, the enabling of the name under Auto and Input, the escaped value,
// and the sheet form with its parent's action.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/JobNameWinController.h"
#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ScriptedInteraction.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::JobNameWinController;
using ComTavRinKZ2M4_Plugin::ShowJobNameModalDialog;
namespace ui = platform::ui;

// KZ_SOURCE_DIR joins the string literal, so this is the source tree's plug-in Resources folder
// that SetUp copies from.
const std::string kResources = KZ_SOURCE_DIR "/product/plugin/Resources";

class JobNameDialog : public ::testing::Test {
 protected:
  // The controller is a shared instance that outlives each test. SetUp therefore registers a fresh
  // bundle, then resets the controller to Auto with an empty name, so every test starts from the
  // same mode and field.
  void SetUp() override {
    // English comes first, so the texts and alerts checked below are the en.lproj strings unless a
    // test changes the language.
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    // The plug-in's bundle with the dialog's layout and string tables.
    const std::string path = tmp / "KZPrintPanel.plugin";
    // A minimal Info.plist with a name and an identifier is enough for bundleWithPath to accept
    // the folder as a bundle.
    writePlist(path + "/Contents/Info.plist",
               platform::Value(platform::Dictionary{
                   {"CFBundleName", platform::Value("KZPrintPanel")},
                   {"CFBundleIdentifier", platform::Value("com.tavrin.kz2.psdriver.m4_plugin")}}));
    // The string tables sit in .lproj subfolders, so each file's parent folder is created before
    // copy_file, which would fail without it.
    for (const std::string file :
         {"JobName.layout", "en.lproj/Localizable.strings", "ja.lproj/Localizable.strings"}) {
      std::filesystem::create_directories(
          std::filesystem::path(path + "/Contents/Resources/" + file).parent_path());
      std::filesystem::copy_file(kResources + "/" + file, path + "/Contents/Resources/" + file);
    }
    bundle = platform::Bundle::bundleWithPath(path);
    ASSERT_TRUE(bundle);
    // Both bundle roles point at the temporary bundle, so the dialog's layout and its localized
    // strings come from the copied files.
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(bundle);
    controller = JobNameWinController::sharedInstance();
    controller->restoreValues("Auto", "");
    ASSERT_TRUE(controller->window());
  }
  // Bundle registrations and preferred languages are process-wide, so they are cleared here to
  // keep them from leaking into later tests.
  void TearDown() override {
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
  }

  // What a user does: the radio row of a mode, then the field.
  void choose(const std::string& mode) {
    // This picks the radio row whose represented object equals the mode name, as a user's click
    // would, and it fails the test if no row carries that name.
    ui::Matrix& radio = *controller->specificJobNameRadio();
    for (int row = 0; row < radio.numberOfRows(); ++row)
      if (radio.cellAtRow(row, 0)->representedObject() == platform::Value(mode)) {
        ASSERT_TRUE(radio.chooseCellAtRow(row, 0)) << mode;
        return;
      }
    FAIL() << "no radio row for " << mode;
  }
  // This types into the field named "JobNameEdit" in the given window. It returns false if typing
  // could not be done there.
  bool type(ui::Window& window, const std::string& text) {
    return ui::ScriptedInteraction::typeIntoField(window, "JobNameEdit", text);
  }
  // A dialog that refused OK is still the application's modal window.
  static bool stillOpen(ui::Window& window) { return ui::Application::shared().modalWindow() == &window; }

  TempFolder tmp;
  std::shared_ptr<platform::Bundle> bundle;
  std::shared_ptr<JobNameWinController> controller;
};

TEST_F(JobNameDialog, OkTakesAutoWhateverTheFieldHoldsAndInputOnlyFrom1To255Characters) {
  const std::string limit(255, 'x');
  struct Case {
    const char* name;
    const char* mode;
    std::string restoredName;  // what the field holds when the dialog opens
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"Auto with an empty field", "Auto", "", true},
      {"Input with an empty field", "Input", "", false},
      {"Input with 255 characters", "Input", limit, true},
      // A stored name may be longer than the field lets anyone type.
      {"Input with 256 characters", "Input", limit + "y", false},
      {"Input with 255 two-byte characters", "Input",
       [] {
         std::string s;
         for (int i = 0; i < 255; ++i) s += "\u00e9";
         return s;
       }(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->restoreValues(c.mode, c.restoredName);
    ui::ScriptedInteraction user;
    bool openAfterOk = false;
    // The handler runs while the dialog is modal. After a refused OK it must press Cancel, or
    // showAsModalDialog would never return.
    user.onModalWindow([&](ui::Window& window) {
      controller->okButton()->performClick();
      openAfterOk = stillOpen(window);
      if (openAfterOk) controller->cancelButton()->performClick();
    });
    // The dialog returns 1 for OK and 0 for Cancel, so a refused name ends here with 0 after the
    // handler cancels.
    const long code = controller->showAsModalDialog();
    EXPECT_EQ(code, c.accepted ? 1 : 0);
    EXPECT_EQ(openAfterOk, !c.accepted);
    // Each refusal shows exactly one alert, and an accepted name shows none.
    ASSERT_EQ(user.alerts().size(), c.accepted ? 0u : 1u);
    EXPECT_FALSE(controller->window()->isVisible());
    if (c.accepted) {
      EXPECT_EQ(controller->specificJobName(), c.mode);
    }
  }
}

TEST_F(JobNameDialog, TheFieldRefusesTheKeystrokeBeyond255Characters) {
  controller->restoreValues("Input", "");
  ui::ScriptedInteraction user;
  // The count is taken before the dialog opens, so exactly one refused keystroke shows as one
  // extra beep.
  const int beeps = ui::Application::shared().beepCount();
  user.onModalWindow([&](ui::Window& window) {
    // The field takes the first 255 characters and beeps once for the 256th. OK then succeeds
    // without an alert.
    type(window, std::string(256, 'z'));
    controller->okButton()->performClick();
  });
  EXPECT_EQ(controller->showAsModalDialog(), 1);
  EXPECT_EQ(ui::Application::shared().beepCount(), beeps + 1);
  EXPECT_EQ(controller->jobName(), std::string(255, 'z'));
  EXPECT_TRUE(user.alerts().empty());
}

TEST_F(JobNameDialog, TheAlertSaysWhatTheNameMustBeInTheUsersLanguage) {
  struct Case {
    const char* language;
    std::string text, button;
  };
  // Only the informative text changes with the preferred language, while the button stays "OK" in
  // both.
  for (const Case& c : {Case{"en", "Enter a job name of 1 to 255 characters.", "OK"},
                        Case{"ja", "ジョブ名は1～255文字で入力してください。", "OK"}}) {
    SCOPED_TRACE(c.language);
    platform::LanguagePreferences::setPreferredLanguages({c.language});
    controller->restoreValues("Input", "");
    ui::ScriptedInteraction user;
    user.onModalWindow([&](ui::Window& window) {
      controller->okButton()->performClick();
      EXPECT_TRUE(stillOpen(window));
      controller->cancelButton()->performClick();
    });
    EXPECT_EQ(controller->showAsModalDialog(), 0);
    ASSERT_EQ(user.alerts().size(), 1u);
    const auto& alert = user.alerts().front();
    // The message text is empty and the whole rule is in the informative text, shown as a sheet on
    // the dialog.
    EXPECT_EQ(alert.messageText, "");
    EXPECT_EQ(alert.informativeText, c.text);
    EXPECT_EQ(alert.buttonTitles, std::vector<std::string>{c.button});
    EXPECT_TRUE(alert.asSheet);
  }
}

TEST_F(JobNameDialog, CancelAfterEditingLeavesTheCallersValuesAndPutsBackWhatTheDialogShowed) {
  // The caller passes the name escaped, and the dialog shows it with the backslashes removed.
  std::string mode = "Input", escaped = "unchanged", name = "Old \\\"name\\\"";
  ui::ScriptedInteraction user;
  user.onModalWindow([&](ui::Window& window) {
    EXPECT_EQ(controller->jobName(), "Old \"name\"");
    EXPECT_TRUE(type(window, "Something else"));
    choose("Auto");
    controller->cancelButton()->performClick();
  });
  // Cancel makes ShowJobNameModalDialog return false and leaves all three caller strings
  // untouched.
  EXPECT_FALSE(ShowJobNameModalDialog(&mode, &escaped, &name));
  EXPECT_EQ(mode, "Input");
  EXPECT_EQ(escaped, "unchanged");
  EXPECT_EQ(name, "Old \\\"name\\\"");
  // The controller itself also goes back to the mode and name it opened with, and the field is
  // enabled again under Input.
  EXPECT_EQ(controller->specificJobName(), "Input");
  EXPECT_EQ(controller->jobName(), "Old \"name\"");
  EXPECT_TRUE(controller->jobNameEdit()->isEnabled());
}

TEST_F(JobNameDialog, OkHandsBackTheModeTheEscapedNameAndTheNameAsShown) {
  std::string mode = "Auto", escaped, name;
  ui::ScriptedInteraction user;
  user.onModalWindow([&](ui::Window& window) {
    choose("Input");
    // A double quote, a backslash and a line separator, the line break the field takes.
    EXPECT_TRUE(type(window, "Q3 \"final\"\\draft\u2028two"));
    controller->okButton()->performClick();
  });
  EXPECT_TRUE(ShowJobNameModalDialog(&mode, &escaped, &name));
  EXPECT_EQ(mode, "Input");
  EXPECT_EQ(escaped, "Q3 \\\"final\\\"\\\\draft\\ntwo");
  // Read back from the escaped value, the line break is a line feed.
  EXPECT_EQ(name, "Q3 \"final\"\\draft\ntwo");

  // No place for the escaped name is needed; a line feed cannot be typed.
  ui::ScriptedInteraction again;
  again.onModalWindow([&](ui::Window& window) {
    type(window, "a\nb");
    controller->okButton()->performClick();
  });
  // The first call left mode as "Input", so this dialog opens with the field enabled. A null
  // escaped pointer is accepted, and the typed line feed is dropped, which leaves "ab".
  EXPECT_TRUE(ShowJobNameModalDialog(&mode, nullptr, &name));
  EXPECT_EQ(name, "ab");
}

TEST_F(JobNameDialog, TheCaptionAndFieldAreDisabledUnderAuto) {
  const auto& caption = controller->jobNameCaption();
  const auto& field = controller->jobNameEdit();
  // Under Input both the caption and the field are enabled.
  controller->restoreValues("Input", "x");
  EXPECT_TRUE(caption->isEnabled());
  EXPECT_TRUE(field->isEnabled());
  choose("Auto");
  EXPECT_FALSE(caption->isEnabled());
  EXPECT_FALSE(field->isEnabled());
  // Under Auto the caption is also drawn in the disabled text color, not only marked disabled.
  EXPECT_EQ(caption->textColor(), ui::Color::disabledControlText());
  choose("Input");
  EXPECT_TRUE(field->isEnabled());
  EXPECT_EQ(caption->textColor(), ui::Color::controlText());
  // A mode the dialog does not know keeps the selection.
  controller->restoreValues("Manual", "x");
  EXPECT_EQ(controller->specificJobName(), "Input");
  controller->restoreValues("Auto", "x");
  EXPECT_FALSE(field->isEnabled());
}

TEST_F(JobNameDialog, ShowsItsTextsInTheUsersLanguage) {
  EXPECT_EQ(controller->window()->title(), "Job Name");
  EXPECT_EQ(controller->jobNameCaption()->stringValue(), "Job name:");
  EXPECT_EQ(controller->okButton()->title(), "OK");
  EXPECT_EQ(controller->cancelButton()->title(), "Cancel");
  EXPECT_EQ(controller->specificJobNameRadio()->cellAtRow(1, 0)->title(), "Input");
  EXPECT_EQ(controller->jobNameEdit()->placeholderString(), "Up to 255 characters");
  // Row 0 is Auto with tag 0, and row 1 is Input with a nonzero tag.
  EXPECT_EQ(controller->specificJobNameRadio()->cellAtRow(0, 0)->tag(), 0);
  EXPECT_NE(controller->specificJobNameRadio()->cellAtRow(1, 0)->tag(), 0);
}

TEST_F(JobNameDialog, AsASheetOkRunsTheParentsActionAndCancelPutsBackTheValues) {
  // The parent counts each call of the action name that showSheet is given, so a test can see
  // whether OK or Cancel ran it.
  struct Parent : ui::ActionTarget {
    int ended = 0;
    Parent() {
      addAction("jobNameDidEnd:", [this](ui::View*) { ++ended; });
    }
  } parent;
  auto parentWindow = std::make_shared<ui::Window>(ui::Rect(0, 0, 400, 300));
  controller->restoreValues("Input", "kept");
  // As a sheet the dialog does not run modally, so the test drives it directly and checks the
  // parent window's attached sheet.
  controller->showSheet(&parent, *parentWindow, "jobNameDidEnd:");
  ASSERT_EQ(parentWindow->attachedSheet(), controller->window());
  ASSERT_TRUE(type(*controller->window(), "typed"));
  choose("Auto");
  // Cancel detaches the sheet without calling the parent's action, and puts back the "kept" name
  // and the Input mode it showed.
  controller->cancelButton()->performClick();
  EXPECT_FALSE(parentWindow->attachedSheet());
  EXPECT_EQ(parent.ended, 0);
  EXPECT_EQ(controller->jobName(), "kept");
  EXPECT_EQ(controller->specificJobName(), "Input");

  controller->showSheet(&parent, *parentWindow, "jobNameDidEnd:");
  ASSERT_TRUE(type(*controller->window(), "new name"));
  // OK detaches the sheet and calls the parent's action once, keeping the typed name.
  controller->okButton()->performClick();
  EXPECT_FALSE(parentWindow->attachedSheet());
  EXPECT_EQ(parent.ended, 1);
  EXPECT_EQ(controller->jobName(), "new name");
}

}  // namespace
