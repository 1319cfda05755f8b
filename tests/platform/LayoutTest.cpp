/*
 * Writes layout property lists to a temporary folder and loads them with loadLayout against
 * JobNameController. The fixture registers the RVSLUI plug-in view class before each test and
 * removes it afterwards, so the layout can name that class. The round-trip test checks the built
 * view tree, its attributes, the outlets and actions connected to the owner, and the
 * awakeFromLayout calls. The error test checks that each bad file raises
 * kInvalidArgumentException, that the reason names the file path and the faulty object, and that
 * no outlet is connected when loading fails.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/PropertyList.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// A plug-in control class the layout names by its own class name.
struct OptionControl : View {
  // Filled only by the RVSLUI reader registered in SetUp, from the "keyword" key.
  std::string keyword;
  bool awoken = false;
  // Returns the registered class name, so error messages and lookups report it as RVSLUI and not
  // as a generic View.
  std::string className() const override { return "RVSLUI"; }
  void awakeFromLayout() override { awoken = true; }
};

// A dialog controller as the plug-in writes them.
struct JobNameController : LayoutOwner, WindowDelegate, TextFieldDelegate {
  // Outlets registered by name in the constructor; the layout's "outlet" keys must use exactly
  // these names, or loading fails with "the owner has no outlet".
  std::shared_ptr<Panel> window;
  std::shared_ptr<TextField> jobNameEdit;
  std::shared_ptr<Matrix> radio;
  std::shared_ptr<PopUpButton> popup;
  std::shared_ptr<OptionControl> staple;
  // Held weakly, so the error test can use lock() to check that the button was never connected.
  std::weak_ptr<Button> okButton;
  std::shared_ptr<MenuItem> autoItem;
  std::shared_ptr<TabViewItem> finishingTab;
  // Records the order in which actions reach the owner, with the sender's class for sheetOk:.
  std::vector<std::string> actions;
  bool awoken = false;

  // Both outlets and actions must be registered here, before loadLayout, because the loader
  // resolves the "outlet" and "action" keys against the owner.
  JobNameController() {
    addOutlet("window", window);
    addOutlet("_JobNameEdit", jobNameEdit);
    addOutlet("_SpecificJobNameRadio", radio);
    addOutlet("_popup", popup);
    addOutlet("_rvsl_StapleMode", staple);
    addOutlet("_okButton", okButton);
    addOutlet("_autoItem", autoItem);
    addOutlet("_finishingTab", finishingTab);
    addAction("sheetOk:",
              [this](View* sender) { actions.push_back("sheetOk: from " + sender->className()); });
    addAction("selectRatio:", [this](View*) { actions.push_back("selectRatio:"); });
  }
  void awakeFromLayout() override { awoken = true; }
};

// Builds a view dictionary by adding the class and frame to the extra keys; an extra "class" or
// "frame" entry is overwritten.
Dictionary view(const char* cls, Array frame, Dictionary more = {}) {
  more["class"] = Value(cls);
  more["frame"] = Value(std::move(frame));
  return more;
}

// Builds the dialog layout: a panel holding a text field, a radio matrix, a pop-up, a box with a
// plug-in control, a tab view with a slider, an OK button and a hidden check box, plus a loose
// top-level view.
Value jobNameLayout() {
  Array cells{
      Value(Dictionary{{"title", Value("Auto")}, {"representedObject", Value("Auto")}, {"tag", Value(0)}}),
      Value(Dictionary{{"title", Value("Input")}, {"representedObject", Value("Input")}, {"tag", Value(1)}})};
  Array items{
      Value(Dictionary{
          {"title", Value("Off")}, {"representedObject", Value("Off")}, {"outlet", Value("_autoItem")}}),
      Value(Dictionary{{"separator", Value(true)}}),
      Value(Dictionary{{"title", Value("Top left")}, {"tag", Value(3)}, {"enabled", Value(false)}})};
  Array tabs{
      Value(Dictionary{{"identifier", Value("Layout")}, {"label", Value("Layout")}}),
      Value(Dictionary{
          {"identifier", Value("Finishing")},
          {"label", Value("Finishing")},
          {"outlet", Value("_finishingTab")},
          {"view", Value(view("View", {0, 0, 10, 10},
                              {{"subviews", Value(Array{Value(view("Slider", {0, 0, 100, 20},
                                                                   {{"minValue", Value(0)},
                                                                    {"maxValue", Value(2)},
                                                                    {"numberOfTickMarks", Value(3)},
                                                                    {"allowsTickMarkValuesOnly", Value(true)},
                                                                    {"value", Value(1.7)},
                                                                    {"id", Value("slider")}}))})}}))}})};
  Array subviews{
      Value(view("TextField", {20, 60, 200, 22},
                 {{"outlet", Value("_JobNameEdit")},
                  {"id", Value("jobName")},
                  {"identifier", Value("jobName")},
                  {"toolTip", Value("255 characters at most")},
                  {"placeholder", Value("Job name")},
                  {"delegate", Value("owner")}})),
      Value(view("Matrix", {20, 100, 120, 48},
                 {{"outlet", Value("_SpecificJobNameRadio")},
                  {"rows", Value(2)},
                  {"cells", Value(cells)},
                  {"selectedTag", Value(1)},
                  {"action", Value("selectRatio:")}})),
      Value(view("PopUpButton", {20, 150, 120, 24},
                 {{"outlet", Value("_popup")},
                  {"items", Value(items)},
                  {"autoenablesItems", Value(false)},
                  {"selectedIndex", Value(2)}})),
      Value(view("Box", {150, 100, 100, 60},
                 {{"title", Value("Finishing")},
                  {"subviews", Value(Array{Value(view("RVSLUI", {0, 0, 90, 24},
                                                      {{"outlet", Value("_rvsl_StapleMode")},
                                                       {"toolTip", Value("StapleMode")},
                                                       {"keyword", Value("StapleMode")}}))})}})),
      Value(view("TabView", {0, 180, 300, 100},
                 {{"items", Value(tabs)}, {"selectedIdentifier", Value("Finishing")}})),
      Value(view("Button", {200, 10, 80, 32},
                 {{"title", Value("OK")},
                  {"outlet", Value("_okButton")},
                  {"action", Value("sheetOk:")},
                  {"keyEquivalent", Value("\r")}})),
      Value(view("Button", {20, 10, 80, 32},
                 {{"title", Value("Collate")},
                  {"buttonType", Value("switch")},
                  {"state", Value("on")},
                  {"hidden", Value(true)},
                  {"tag", Value(7)}})),
  };
  // The panel frame is given as a string instead of a number array; the loader accepts both forms.
  Dictionary panel{{"class", Value("Panel")},
                   {"outlet", Value("window")},
                   {"title", Value("Job name setting")},
                   {"frame", Value("{{100, 200}, {300, 300}}")},
                   {"style", Value(Array{Value("titled"), Value("closable")})},
                   {"level", Value("modalPanel")},
                   {"delegate", Value("owner")},
                   {"initialFirstResponder", Value("jobName")},
                   {"subviews", Value(subviews)}};
  // A second top-level object that no outlet names, reachable only through layout.object by id.
  Dictionary loose = view("View", {0, 0, 50, 50}, {{"id", Value("loose")}});
  return Value(Dictionary{{"objects", Value(Array{Value(panel), Value(loose)})}});
}

struct LayoutFiles : ::testing::Test {
  std::string dir;
  std::vector<std::string> files;
  // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array.
  void SetUp() override {
    char templ[] = "/tmp/kz-layout-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
    // The reader raises kInvalidArgumentException on any key other than keyword; the "plug-in key"
    // case relies on this.
    ClassRegistry::shared().registerView<OptionControl>("RVSLUI", [](View& v, const Dictionary& d) {
      for (const auto& [key, value] : d)
        if (key == "keyword")
          static_cast<OptionControl&>(v).keyword = value.asString();
        else
          platform::raise(platform::kInvalidArgumentException, "RVSLUI has no key \"" + key + "\"");
    });
  }
  void TearDown() override {
    // Unregistering keeps later tests from seeing RVSLUI; files are unlinked before rmdir because
    // rmdir only removes an empty folder.
    ClassRegistry::shared().unregisterClass("RVSLUI");
    for (auto& f : files) ::unlink(f.c_str());
    ::rmdir(dir.c_str());
  }
  // Each written path is recorded so that TearDown removes it.
  std::string write(const std::string& name, const Value& contents) {
    std::string path = dir + "/" + name;
    EXPECT_TRUE(platform::PropertyList::writeFile(path, contents));
    files.push_back(path);
    return path;
  }
};

TEST_F(LayoutFiles, RoundTripBuildsTheTreeAndConnectsTheOwner) {
  std::string path = write("JobName.layout", jobNameLayout());
  JobNameController owner;
  // The Layout is kept alive for the whole test so that layout.object lookups by id stay valid.
  Layout layout = loadLayout(path, &owner);

  ASSERT_TRUE(owner.window);
  EXPECT_TRUE(owner.awoken);
  EXPECT_EQ(owner.window->className(), "Panel");
  EXPECT_EQ(owner.window->title(), "Job name setting");
  EXPECT_EQ(owner.window->frame(), Rect(100, 200, 300, 300));
  EXPECT_EQ(owner.window->styleMask(), kTitledWindowMask | kClosableWindowMask);
  EXPECT_EQ(owner.window->level(), kModalPanelWindowLevel);
  EXPECT_EQ(owner.window->delegate(), &owner);
  // A loaded window is not shown.
  EXPECT_FALSE(owner.window->isVisible());
  EXPECT_EQ(owner.window->initialFirstResponder(), owner.jobNameEdit.get());
  ASSERT_EQ(layout.windows().size(), 1u);
  // Two top-level objects, the panel and the loose view, but only the panel counts as a window.
  EXPECT_EQ(layout.topLevelObjects().size(), 2u);
  EXPECT_TRUE(layout.object<View>("loose"));
  // object<T> returns null when the object with that id is not of type T.
  EXPECT_FALSE(layout.object<Button>("loose"));

  // Text field.
  ASSERT_TRUE(owner.jobNameEdit);
  EXPECT_EQ(owner.jobNameEdit->window(), owner.window.get());
  EXPECT_EQ(owner.jobNameEdit->frame(), Rect(20, 60, 200, 22));
  EXPECT_EQ(owner.jobNameEdit->toolTip(), "255 characters at most");
  EXPECT_EQ(owner.jobNameEdit->placeholderString(), "Job name");
  EXPECT_EQ(owner.jobNameEdit->delegate(), &owner);

  // Radio matrix: cells, selection and action by name.
  ASSERT_TRUE(owner.radio);
  EXPECT_EQ(owner.radio->numberOfRows(), 2);
  EXPECT_EQ(owner.radio->selectedCell()->representedObject(), Value("Input"));
  EXPECT_EQ(owner.radio->action(), "selectRatio:");
  EXPECT_EQ(owner.radio->target(), &owner);
  // Choosing row 0 sends selectRatio: to the owner, which is why it comes first in actions.
  EXPECT_TRUE(owner.radio->chooseCellAtRow(0, 0));

  // Pop-up items.
  ASSERT_TRUE(owner.popup);
  EXPECT_EQ(owner.popup->itemTitles(), (std::vector<std::string>{"Off", "", "Top left"}));
  EXPECT_EQ(owner.popup->indexOfSelectedItem(), 2);
  EXPECT_FALSE(owner.popup->isItemEnabledAtIndex(2));
  EXPECT_EQ(owner.autoItem.get(), owner.popup->itemAtIndex(0));
  EXPECT_EQ(owner.popup->menu().itemWithTag(3)->title(), "Top left");

  // A plug-in class inside a box's content view.
  ASSERT_TRUE(owner.staple);
  EXPECT_EQ(owner.staple->keyword, "StapleMode");
  EXPECT_TRUE(owner.staple->awoken);
  // The plug-in view sits inside the box's content view, so the box is two superviews up.
  auto* box = dynamic_cast<Box*>(owner.staple->superview()->superview());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title(), "Finishing");

  // Tabs, with a tick-only slider on the selected one.
  ASSERT_TRUE(owner.finishingTab);
  auto* tabs = owner.finishingTab->tabView();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->selectedTabViewItem(), owner.finishingTab.get());
  auto slider = layout.object<Slider>("slider");
  ASSERT_TRUE(slider);
  // 1.7 is snapped to the nearest of the ticks 0, 1 and 2, which gives 2.
  EXPECT_EQ(slider->doubleValue(), 2);
  // The slider is on a tab item's view and still reports the panel as its window.
  EXPECT_EQ(slider->window(), owner.window.get());

  // The OK button: found by its action name, sends it to the owner.
  auto ok = owner.okButton.lock();
  ASSERT_TRUE(ok);
  auto* found =
      owner.window->contentView()->findView<Button>([](const Button& b) { return b.action() == "sheetOk:"; });
  EXPECT_EQ(found, ok.get());
  // The "\r" key equivalent from the layout lets the window find the OK button.
  EXPECT_EQ(owner.window->buttonWithKeyEquivalent("\r"), ok.get());
  EXPECT_TRUE(ok->performClick());
  // The selectRatio: entry comes from chooseCellAtRow above; "sheetOk: from Button" comes from
  // performClick, with the sender's className.
  EXPECT_EQ(owner.actions, (std::vector<std::string>{"selectRatio:", "sheetOk: from Button"}));

  // The check box has no outlet and is found only through its "tag" of 7.
  auto* collate = dynamic_cast<Button*>(owner.window->contentView()->viewWithTag(7));
  ASSERT_TRUE(collate);
  EXPECT_TRUE(collate->isCheckBox());
  EXPECT_EQ(collate->state(), kOnState);
  EXPECT_TRUE(collate->isHidden());
}

TEST_F(LayoutFiles, BadFilesRaiseClearErrors) {
  struct Case {
    const char* what;
    Value contents;
    const char* expected;
  };
  auto objects = [](Dictionary d) {
    return Value(Dictionary{{"objects", Value(Array{Value(std::move(d))})}});
  };
  Case cases[] = {
      {"unknown class", objects(view("Gadget", {0, 0, 1, 1})),
       "objects[0] (Gadget): unknown view class \"Gadget\""},
      {"unknown key", objects(view("Button", {0, 0, 1, 1}, {{"colour", Value("red")}})),
       "objects[0] (Button): unknown key \"colour\""},
      {"bad frame", objects(view("View", {0, 0, 1})), "objects[0] (View): \"frame\" must be four numbers"},
      {"negative size", objects(view("View", {0, 0, -1, 5})), "\"frame\" must not have a negative size"},
      {"wrong type", objects(view("Button", {0, 0, 1, 1}, {{"enabled", Value("yes")}})),
       "\"enabled\" must be a boolean"},
      {"missing outlet", objects(view("View", {0, 0, 1, 1}, {{"outlet", Value("_nothing")}})),
       "the owner has no outlet \"_nothing\" for a View"},
      {"missing action",
       objects(view("Button", {0, 0, 1, 1}, {{"action", Value("explode:")}, {"outlet", Value("_okButton")}})),
       "the target has no action \"explode:\""},
      {"plug-in key", objects(view("RVSLUI", {0, 0, 1, 1}, {{"colour", Value(1)}})),
       "RVSLUI has no key \"colour\""},
      {"no objects", Value(Dictionary{}), "\"objects\" must be an array"},
      {"bad id",
       objects(view("Button", {0, 0, 1, 1}, {{"action", Value("sheetOk:")}, {"target", Value("nobody")}})),
       "no object with id \"nobody\""},
  };
  // Each case gets its own file, named after the case, so that the reason has to contain that
  // path.
  for (auto& c : cases) {
    std::string path = write(std::string(c.what) + ".layout", c.contents);
    JobNameController owner;
    try {
      loadLayout(path, &owner);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), platform::kInvalidArgumentException) << c.what;
      EXPECT_NE(e.reason().find(path), std::string::npos) << e.reason();
      EXPECT_NE(e.reason().find(c.expected), std::string::npos) << c.what << ": " << e.reason();
    }
    // Every case that has an outlet has it on a view whose error is found during loading, so a
    // connected okButton would mean outlets were set before the whole file was checked.
    EXPECT_FALSE(owner.okButton.lock()) << c.what << ": connected before the failure was found";
  }
  // A truncated plist, which the property-list parser rejects; a missing file must also raise.
  std::string garbage = dir + "/garbage.layout";
  { std::ofstream(garbage) << "<plist>"; }
  files.push_back(garbage);
  EXPECT_THROW(loadLayout(garbage, nullptr), platform::Exception);
  EXPECT_THROW(loadLayout(dir + "/missing.layout", nullptr), platform::Exception);
}

}  // namespace
