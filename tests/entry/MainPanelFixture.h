#pragma once
// The panel shown in a print dialog's window, with the sample product's main
// view and its control descriptions.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "PanelFixture.h"
#include "entry/KvmoPDEByCocoa.h"
#include "panes/PanePlugInMgr.h"
#include "platform/PropertyList.h"
#include "platform/print/PrintSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace entry_tests {

using ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa;
using platform::Dictionary;
using platform::Value;
namespace ps = platform::print;
namespace ui = platform::ui;

// The print dialog around the panel: one window holds the panel's view and
// the dialog's own copies field and collation and two-sided check boxes,
// whose actions write the print settings as the dialog's do.
struct Dialog {
  Dialog(const std::shared_ptr<ps::PrintSettings>& settings, const std::shared_ptr<ui::View>& panelView) {
    copies->setAction("takeCopies:", [this](ui::View*) { ++copiesActions; });
    collate->setAction("collatedSelected:", [this, settings](ui::View*) {
      ++collateActions;
      ps::PMSetCollate(settings.get(), collate->state() == ui::kOnState);
    });
    // The dialog's own binding when the box is turned on: long edge.
    twoSided->setAction("twoSidedSelected:", [this, settings](ui::View*) {
      ++twoSidedActions;
      ps::PMSetDuplex(settings.get(),
                      twoSided->state() == ui::kOnState ? ps::kPMDuplexNoTumble : ps::kPMDuplexNone);
    });
    copies->setStringValue("1");
    for (const std::shared_ptr<ui::View>& view :
         {panelView, std::static_pointer_cast<ui::View>(copies), std::static_pointer_cast<ui::View>(collate),
          std::static_pointer_cast<ui::View>(twoSided)})
      window->contentView()->addSubview(view);
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 520, 480));
  std::shared_ptr<ui::TextField> copies = std::make_shared<ui::TextField>(ui::Rect(95, 4, 70, 22));
  std::shared_ptr<ui::Button> collate = ui::Button::checkBox("Collated", ui::Rect(175, 4, 90, 22));
  std::shared_ptr<ui::Button> twoSided = ui::Button::checkBox("Two-Sided", ui::Rect(275, 4, 90, 22));
  int copiesActions = 0, collateActions = 0, twoSidedActions = 0;
};

class MainPanel : public entry_tests::PanelFixture {
 protected:
  void SetUp() override {
    extraInfo["TNPOD"] = Value("MainPanel");
    PanelFixture::SetUp();
    // The favorites pop-up lists the user's favorite folders, which it makes.
    if (const char* data = getenv("XDG_DATA_HOME")) savedDataHome = data;
    setenv("XDG_DATA_HOME", (tmp / "data").c_str(), 1);
    const std::string resources = bundlePath + "/Contents/Resources/";
    writeFile(resources + "PDE_UI_ByCocoa.layout",
              entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/PDE_UI_ByCocoa.layout"));
    auto descriptions =
        platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/plugin/Resources/MainPanel.plist");
    ASSERT_TRUE(descriptions && descriptions->isDictionary());
    mainDescriptions = descriptions->asDictionary();
    givePanes(Dictionary{{"Comment", Value("note")}});
  }
  void TearDown() override {
    if (savedDataHome)
      setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // The panel, shown in the print dialog's window.
  std::shared_ptr<KvmoPDEByCocoa> showPanel() {
    writePlist(bundlePath + "/Contents/Resources/MainPanel.plist", Value(mainDescriptions));
    auto panel = makePanel();
    dialog = std::make_unique<Dialog>(settings, panel->panelView());
    panel->willShow();
    return panel;
  }

  std::optional<std::string> value(const KvmoPDEByCocoa& panel, const std::string& key) {
    return panel.panePlugInMgr()->getStringValueFromKey(key);
  }
  std::int32_t storedDuplex() const {
    std::int32_t mode = 0;
    EXPECT_EQ(ps::PMGetDuplex(settings.get(), &mode), ps::noErr);
    return mode;
  }

  Dictionary mainDescriptions;
  std::unique_ptr<Dialog> dialog;
  std::optional<std::string> savedDataHome;
};

}  // namespace entry_tests
