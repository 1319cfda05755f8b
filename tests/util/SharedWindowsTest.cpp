/*
 * Exercises the shared window and control helpers through the platform's scripted UI: the About
 * panel, the exception and simple alerts, the control-enabling and represented-object helpers, and
 * the titleless panel. ScriptedInteraction plays the user: a handler passed to onModalWindow acts
 * on the window while it runs modally, and alerts() records each alert that is shown. The fixture
 * builds a principal plug-in bundle whose Info.plist carries the version keys, and copies in the
 * real About.layout from the source tree, because AboutPanelController reads both from the
 * principal bundle. TearDown clears the bundle and the languages and makes the application active
 * again, since the titleless-panel test deactivates it.
 */
#include <gtest/gtest.h>

#include "platform/LanguagePreferences.h"
#include "platform/Toolkit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScriptedInteraction.h"
#include "support/TempFolder.h"
#include "util/AboutPanelController.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/TitlelessPanel.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;
namespace ui = platform::ui;

namespace {

class SharedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    std::string root = tmp / "KZPrintPanel.plugin";
    writePlist(root + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleName", Value("KZPrintPanel")},
                                {"CFBundleShortVersionString", Value("1.2")},
                                {"TNBuildVersion", Value("7")},
                                {"CFBundleVersion", Value("345")},
                                {"NSHumanReadableCopyright", Value("Copyright 2026 Tav Rin")}}));
    // KZ_SOURCE_DIR is a macro naming the source-tree root, so the panel is built from the layout
    // file the product ships.
    writeFile(root + "/Contents/Resources/About.layout",
              readText(KZ_SOURCE_DIR "/product/plugin/Resources/About.layout"));
    SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(root));
  }
  void TearDown() override {
    SetNSBundleForPrincipalBundle(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
    ui::Application::shared().setActive(true);
  }
  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempFolder tmp;
};

}  // namespace

TEST_F(SharedWindows, AboutPanelShowsTheVersionAndEndsOnAClick) {
  ui::ScriptedInteraction user;
  // A click anywhere in the panel ends the modal run.
  user.onModalWindow([](ui::Window& window) { window.sendEvent(ui::Event::mouseDown({10, 10})); });
  AboutPanelController controller;
  ASSERT_TRUE(controller.window());
  EXPECT_EQ(controller.versionText()->stringValue(), "1.2.7 (345)");
  EXPECT_EQ(controller.noticeText()->stringValue(), "Copyright 2026 Tav Rin");
  // run() reports stop once the click ends the session, and the window is hidden afterwards.
  EXPECT_EQ(controller.run(), ui::kModalResponseStop);
  EXPECT_FALSE(controller.window()->isVisible());
}

TEST_F(SharedWindows, AboutPanelEndsWithAbortWhenClosedOrOnAKey) {
  {
    ui::ScriptedInteraction user;
    user.onModalWindow([](ui::Window& window) { window.close(); });
    // The static runModal builds its own controller. Closing the window ends the session with
    // abort, unlike a click.
    EXPECT_EQ(AboutPanelController::runModal(), ui::kModalResponseAbort);
  }
  ui::ScriptedInteraction user;
  user.onModalWindow([](ui::Window& window) { window.sendEvent(ui::Event::keyDown("x")); });
  // A key press ends the session the same way a click does, with stop.
  EXPECT_EQ(AboutPanelController::runModal(), ui::kModalResponseStop);
}

TEST_F(SharedWindows, AboutPanelWithoutAPlugInBundleStaysEmpty) {
  // With the principal bundle cleared, the controller has no window, and run() reports abort
  // without showing anything.
  SetNSBundleForPrincipalBundle(nullptr);
  AboutPanelController controller;
  EXPECT_FALSE(controller.window());
  EXPECT_EQ(controller.run(), ui::kModalResponseAbort);
}

TEST_F(SharedWindows, ExceptionAlertShowsNameAndReason) {
  ui::ScriptedInteraction user;
  // A null exception shows no alert at all.
  ExceptionAlert(static_cast<const platform::Exception*>(nullptr));
  EXPECT_TRUE(user.alerts().empty());
  platform::Exception failure("File not found", "\"/tmp/x.pfj\" not found");
  ExceptionAlert(&failure);
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].title, "File not found");
  // The exception's name becomes the title, and its reason appears after an "Exception: " prefix.
  EXPECT_EQ(user.alerts()[0].messageText, "Exception: \"/tmp/x.pfj\" not found");
}

TEST_F(SharedWindows, SimpleAlertTakesTheGivenTexts) {
  // The first text becomes the informative text, nullopt leaves the message text empty, and the
  // style is informational.
  auto alert = SimpleAlertObject(std::string("details"), std::nullopt);
  EXPECT_EQ(alert->informativeText(), "details");
  EXPECT_EQ(alert->messageText(), "");
  EXPECT_EQ(alert->alertStyle(), ui::AlertStyle::Informational);
}

TEST_F(SharedWindows, ControlHelpers) {
  auto label = std::make_shared<ui::TextField>();
  label->setEditable(false);
  // setTitleString appends a colon to the text it is given.
  setTitleString(label.get(), "Job name");
  EXPECT_EQ(label->stringValue(), "Job name:");

  auto field = std::make_shared<ui::TextField>();
  auto popUp = std::make_shared<ui::PopUpButton>();
  // The null entry in the list is tolerated, and the other three controls are still disabled.
  setEnabledConrtols(false, {label, field, popUp, nullptr});
  EXPECT_FALSE(label->isEnabled());
  // The non-editable label turns to the disabled text colour; an editable field keeps its default
  // colour.
  EXPECT_EQ(label->textColor(), ui::Color::disabledControlText());
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(field->textColor(), ui::TextField().textColor());  // an editable field keeps its colour
  EXPECT_FALSE(popUp->isEnabled());
  setEnabledConrtols(true, {label, field, popUp});
  EXPECT_TRUE(label->isEnabled());
  EXPECT_EQ(label->textColor(), ui::Color::controlText());
  EXPECT_TRUE(popUp->isEnabled());

  // A pop-up with no items yields a none value for the selected item's represented object.
  EXPECT_TRUE(representedObjectOfSelectedItem(popUp.get()).isNone());
  popUp->addItemWithTitle("A4");
  popUp->lastItem()->setRepresentedObject(Value(Dictionary{{"optionKeyword", Value("A4")}}));
  popUp->selectItemAtIndex(0);
  EXPECT_EQ(representedObjectOfSelectedItem(popUp.get()), Value(Dictionary{{"optionKeyword", Value("A4")}}));

  auto check = std::make_shared<ui::Button>();
  check->cell()->setRepresentedObject(Value(Dictionary{{"mainKeyword", Value("Collate")}}));
  // The button's cell holds a dictionary and the lookup reads one key from it. A missing key, or a
  // cell object that is not a dictionary, gives none.
  EXPECT_EQ(representedObjectForKey(check.get(), "mainKeyword"), Value("Collate"));
  EXPECT_TRUE(representedObjectForKey(check.get(), "missing").isNone());
  check->cell()->setRepresentedObject(Value("not a dictionary"));
  EXPECT_TRUE(representedObjectForKey(check.get(), "mainKeyword").isNone());
}

TEST_F(SharedWindows, TitlelessPanelFloatsOnlyWhileTheApplicationIsActive) {
  TitlelessPanel panel(ui::Rect(0, 0, 100, 40));
  // The panel is borderless but keeps a shadow.
  EXPECT_EQ(panel.styleMask(), static_cast<unsigned>(ui::kBorderlessWindowMask));
  EXPECT_TRUE(panel.hasShadow());
  ui::Application::shared().setActive(true);
  panel.display();
  // While the application is active the panel floats at the main-menu level. On deactivation it
  // drops to the normal level and is redrawn, which the display count shows.
  EXPECT_EQ(panel.level(), ui::kMainMenuWindowLevel);
  int before = panel.displayCount();
  ui::Application::shared().setActive(false);
  EXPECT_GT(panel.displayCount(), before);  // redrawn when the activity changes
  EXPECT_EQ(panel.level(), ui::kNormalWindowLevel);
}
