// Loading pane bundles: a plug-in bundle laid out in a temporary folder whose
// Contents/PlugIns holds bundles around the fixture panes' module, and a
// panes tree that names some of them in roles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "TestPane.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

namespace panes_tests {
namespace {

using ComTavRinKZ2M4_Plugin::PanePlugInInterface;
using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a pop-up description keyed by mainKeyword with default "Off" and two choices, "Off" and
// "On", each labelled by its own value. addPane stores these under each key in a pane's
// Descriptions.plist.
Value popup(const std::string& key) {
  return Value(Dictionary{
      {"mainKeyword", Value(key)},
      {"control_type", Value("PopupButton")},
      {"default", Value("Off")},
      {"choices", Value(Array{Value(Dictionary{{"choice", Value("Off")}, {"text", Value("Off")}}),
                              Value(Dictionary{{"choice", Value("On")}, {"text", Value("On")}})})}});
}

// A panes-tree entry always carries bundleName; "items" and "dependency" are added only when
// non-empty. For example, node("Paper") is just {bundleName: Paper}.
Value node(const std::string& bundleName, Array items = {}, Dictionary dependency = {}) {
  Dictionary n{{"bundleName", Value(bundleName)}};
  if (!items.empty()) n["items"] = Value(std::move(items));
  if (!dependency.empty()) n["dependency"] = Value(std::move(dependency));
  return Value(std::move(n));
}

// A dependency is itself a dictionary naming a bundle, so role names can come from dependencies as
// well as from nodes and items.
Value dependencyOn(const std::string& bundleName) {
  return Value(Dictionary{{"bundleName", Value(bundleName)}});
}

// Every test gets a fresh temporary plug-in holding seven pane bundles, a folder that is not a
// bundle, and a panes tree. SetUp installs it as the principal bundle and TearDown clears it.
class PaneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = tmp / "KZPrintPanel.plugin";
    writePlist(plugin + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleName", Value("KZPrintPanel")},
                                {"CFBundleIdentifier", Value("com.tavrin.kz2.psdriver.m4_plugin")}}));
    // Names "Tree" as the panes tree file, which writeTree writes as Resources/Tree.plist.
    // Deleting that file makes the manager load each bundle under its own name.
    writePlist(plugin + "/Contents/Resources/miscellaneous.plist",
               Value(Dictionary{{"KZPrintPanel", Value(Dictionary{{"panesTreeFileName", Value("Tree")}})}}));
    // Finishing is named in two roles (one of them only as a dependency);
    // the "mainKeyword" entry is not a dependency.
    writeTree(
        Value(Dictionary{{"items", Value(Array{node("Finishing+Tray", {node("Paper")},
                                                    {{"mainKeyword", dependencyOn("Finishing+Ignored")},
                                                     {"StapleMode", dependencyOn("Finishing+Output")}})})}}));
    // Finishing is the bundle the tree names in the roles Tray and Output, so both of its
    // controllers share these three descriptions.
    addPane("Finishing",
            {{"Staple", popup("Staple")}, {"Tab1Key", popup("Tab1Key")}, {"InBox", popup("InBox")}});
    addPane("Paper", {{"Tray", popup("Tray")}, {"Tab2Key", popup("Tab2Key")}});
    // The slash puts the bundle in a Group subfolder, but its executable and its table name are
    // both "Nested", the last path component.
    addPane("Group/Nested", {{"Deep", popup("Deep")}});
    // Each of these Info keys replaces or adds to addPane's defaults. Declines, NoClass and
    // NotPane each give one log line and no table entry. Throws still loads and fails only when
    // its view is built.
    addPane("Declines", {}, {{"TestDecline", Value(true)}});
    addPane("Throws", {}, {{"TestThrowInPanelView", Value(true)}});
    addPane("NoClass", {}, {{"NSPrincipalClass", Value("NoSuchClass")}});
    addPane("NotPane", {}, {{"NSPrincipalClass", Value("NotAPaneController")}});
    // A plain directory in PlugIns. The loading test expects exactly three failure lines, so this
    // directory adds none.
    std::filesystem::create_directories(plugin + "/Contents/PlugIns/NotABundle.txt");
    // The manager finds Contents/PlugIns and Resources through the principal bundle, so it must be
    // set before any manager is made.
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(plugin));
  }
  void TearDown() override {
    // The manager is released before the principal bundle is cleared, so the manager never exists
    // without that bundle.
    manager.reset();
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
  }

  void writeTree(const Value& tree) { writePlist(plugin + "/Contents/Resources/Tree.plist", tree); }

  // extraInfo overwrites the default Info keys one by one. NoClass, for example, replaces
  // NSPrincipalClass but keeps its CFBundleExecutable.
  void addPane(const std::string& name, Dictionary descriptions, Dictionary extraInfo = {}) {
    const std::string bundle = plugin + "/Contents/PlugIns/" + name + ".bundle";
    // The executable is named after the last path component: "Group/Nested" becomes "Nested".
    const std::string executable = std::filesystem::path(name).filename().string();
    Dictionary info{{"CFBundleExecutable", Value(executable)},
                    {"NSPrincipalClass", Value("TestPaneController")}};
    for (auto& [key, value] : extraInfo) info[key] = value;
    writePlist(bundle + "/Contents/Info.plist", Value(info));
    writePlist(bundle + "/Contents/Resources/Descriptions.plist", Value(std::move(descriptions)));
    std::filesystem::create_directories(bundle + "/Contents/Linux");
    // A link: every bundle shares the one loaded module.
    std::filesystem::create_symlink(KZ_FIXTURE_PANES_MODULE, bundle + "/Contents/Linux/" + executable);
  }

  // Constructs a separate manager instead of the shared instance, so the tests share no loaded
  // state.
  std::shared_ptr<PanePlugInMgr> makeManager() {
    manager = std::make_shared<PanePlugInMgr>();
    return manager;
  }

  // Returns nullptr for an unknown table name or for a controller that is not a TestPaneProbe.
  // Callers dereference the result directly, so they pass only names that are in the table.
  const TestPaneProbe* probe(const std::string& tableName) {
    auto found = manager->plugInTable().find(tableName);
    return found == manager->plugInTable().end()
               ? nullptr
               : dynamic_cast<const TestPaneProbe*>(found->second.controller());
  }

  TempFolder tmp;
  std::string plugin;
  std::shared_ptr<PanePlugInMgr> manager;
};

TEST_F(PaneLoading, BundlesLoadByTheTreesRolesAndTheBrokenOnesSayWhy) {
  platform::LogCapture log;
  makeManager();
  ASSERT_TRUE(manager->loadPlugIns());
  // The list is in alphabetical order. Finishing appears only under its two roles.
  // "Finishing+Ignored" is missing because its "mainKeyword" entry is not read as a dependency.
  // Nested and Throws are not in the tree but still load under their own names.
  EXPECT_THAT(manager->tableNames(),
              ElementsAre("Finishing+Output", "Finishing+Tray", "Nested", "Paper", "Throws"));
  // One bundle, two controllers; each knows its role.
  const auto* tray = manager->plugInTable().at("Finishing+Tray").controller();
  const auto* output = manager->plugInTable().at("Finishing+Output").controller();
  EXPECT_NE(tray, output);
  EXPECT_EQ(manager->roleName(tray), "Tray");
  EXPECT_EQ(manager->roleName(output), "Output");
  // A bundle loaded without a role has no role name.
  EXPECT_EQ(manager->roleName(manager->plugInTable().at("Paper").controller()), std::nullopt);
  // The panel name joins the bundle name and the role with " as ".
  EXPECT_EQ(manager->panelNameOfBundleName("Finishing+Output"), "Finishing as Output");

  const std::string folder = platform::Bundle::bundleWithPath(plugin)->builtInPlugInsPath();
  // One line per bundle that failed to load, in alphabetical order. Throws gives no line here
  // because it fails only when its view is built.
  EXPECT_THAT(log.lines(), ElementsAre("### ## pane bundle " + folder +
                                           "/Declines.bundle not loaded: its controller declined "
                                           "to initialize",
                                       "### ## pane bundle " + folder +
                                           "/NoClass.bundle not loaded: its principal class "
                                           "NoSuchClass is not registered",
                                       "### ## pane bundle " + folder +
                                           "/NotPane.bundle not loaded: its principal class "
                                           "NotAPaneController is not a pane controller"));

  // Loading again keeps every controller and asks none of them again.
  log.clear();
  // A second load returns true and reuses the table's controllers. The three failing bundles are
  // tried again and log once more.
  EXPECT_TRUE(manager->loadPlugIns());
  EXPECT_EQ(manager->plugInTable().at("Finishing+Tray").controller(), tray);
  EXPECT_EQ(probe("Finishing+Tray")->initializeCount(), 1);
  EXPECT_EQ(manager->tableNames().size(), 5u);
  EXPECT_THAT(log.lines(), ElementsAre(::testing::HasSubstr("Declines.bundle"),
                                       ::testing::HasSubstr("NoClass"), ::testing::HasSubstr("NotPane")));
}

// With no tree, Finishing loads once under its bare name, and the error line is logged.
TEST_F(PaneLoading, WithoutATreeEveryBundleLoadsOnceUnderItsOwnName) {
  std::filesystem::remove(plugin + "/Contents/Resources/Tree.plist");
  platform::LogCapture log;
  makeManager();
  EXPECT_TRUE(manager->loadPlugIns());
  EXPECT_THAT(manager->tableNames(), ElementsAre("Finishing", "Nested", "Paper", "Throws"));
  EXPECT_TRUE(log.contains("### Error: panesTreeDictionary does not loaded."));
}

// For the tree below, the walk is depth-first: first a node's own name, then its dependencies,
// then its items. That gives A+r1, A+r2, B+x, A+r3, then the second A+r1, then C.
TEST_F(PaneLoading, RoleNamesComeDepthFirstFromNodesDependenciesAndItems) {
  Dictionary tree{
      {"items", Value(Array{node("A+r1", {node("B+x"), node("A+r3")}, {{"k", dependencyOn("A+r2")}}),
                            node("A+r1"), node("C")})}};
  std::map<std::string, std::vector<std::string>> roles;
  // The helper is static, so no manager is needed. C has no "+", so it adds no roles entry.
  PanePlugInMgr::_gatherPlugInRoleNames(tree, roles);
  EXPECT_THAT(roles["A"], ElementsAre("r1", "r2", "r3", "r1"));  // a role named twice is listed twice
  EXPECT_THAT(roles["B"], ElementsAre("x"));
  EXPECT_EQ(roles.count("C"), 0u);
  std::vector<std::string> names;
  PanePlugInMgr::_populatePlugInNamesArray(tree, names);
  EXPECT_THAT(names, ElementsAre("A+r1", "A+r2", "B+x", "A+r3", "A+r1", "C"));

  struct Split {
    std::string name, bundle;
    std::optional<std::string> role;
  };
  // The name is split at the first "+". "F+Tray+Extra" gives role "Tray" and drops "+Extra". "F+"
  // gives an empty role, which is not the same as no role.
  for (const Split& c :
       {Split{"Finishing", "Finishing", std::nullopt}, Split{"Finishing+Tray", "Finishing", "Tray"},
        Split{"F+Tray+Extra", "F", "Tray"}, Split{"F+", "F", ""}}) {
    std::string bundle;
    std::optional<std::string> role;
    PanePlugInMgr::_separateBundleName(c.name, &bundle, &role);
    EXPECT_EQ(bundle, c.bundle) << c.name;
    EXPECT_EQ(role, c.role) << c.name;
  }
  // The inverse of the split: with no role, the result is the bare bundle name.
  EXPECT_EQ(PanePlugInMgr::_composeBundleName("Finishing", "Tray"), "Finishing+Tray");
  EXPECT_EQ(PanePlugInMgr::_composeBundleName("Finishing", std::nullopt), "Finishing");
}

TEST_F(PaneLoading, APanesViewBindsItsTippedControlsOnTabsButNotInABoxAndRegistersThem) {
  makeManager();
  manager->loadPlugIns();
  // Builds the view on demand. viewBuilds() confirms below that this happens exactly once.
  auto view = manager->panelViewOfBundleName("Finishing+Tray");
  ASSERT_TRUE(view);
  auto* pane = manager->paneControllerOfBundleName("Finishing+Tray");
  std::set<std::string> keys;
  int withoutDescription = 0;
  for (const auto& control : pane->getListRVSLUI()) {
    if (control->mainKeyword())
      keys.insert(*control->mainKeyword());
    else
      ++withoutDescription;             // "Tab2Key": tipped, but this pane describes no such key
    EXPECT_EQ(control->toolTip(), "");  // cleared once bound
  }
  // The box hides its control from the collection; the untipped one is not bound.
  EXPECT_EQ(keys, (std::set<std::string>{"Staple", "Tab1Key"}));
  EXPECT_EQ(withoutDescription, 1);
  // Only bound controls are registered with the constraint manager, so Staple is present and InBox
  // is not.
  const Dictionary values = manager->rvslMgr()->getAllValueDictionary();
  EXPECT_EQ(values.count("Staple"), 1u);
  EXPECT_EQ(values.count("InBox"), 0u);
  EXPECT_EQ(probe("Finishing+Tray")->viewBuilds(), 1);

  // Binding again finds nothing left to bind: the tool tips are gone.
  auto controls = PanePlugInMgr::getRVSLUIControls(*view);
  ComTavRinKZ2M4_Plugin::RVSLUIDictionary bound;
  const Dictionary none;
  // With an empty descriptions dictionary the call still succeeds, but nothing is bound because
  // the first binding cleared the tool tips.
  EXPECT_TRUE(manager->setupRVSLUIControls(&controls, &none, &bound, nullptr));
  EXPECT_THAT(bound, IsEmpty());
  // The call returns false if either the descriptions or the controls are null.
  EXPECT_FALSE(manager->setupRVSLUIControls(&controls, nullptr, &bound, nullptr));
  EXPECT_FALSE(manager->setupRVSLUIControls(nullptr, &none, &bound, nullptr));
}

TEST_F(PaneLoading, ViewsLoadOnePanePerCallAndAFailingPaneGivesNoneAndALine) {
  makeManager();
  manager->loadPlugIns();
  platform::LogCapture log;
  // The position is kept for the life of the process: count what is left.
  int loaded = 0;
  while (manager->loadPanelView()) ++loaded;
  // At most one view per table entry; the table has five entries.
  EXPECT_LE(loaded, 5);
  // Once the views are exhausted, every later call keeps returning false.
  EXPECT_FALSE(manager->loadPanelView());
  EXPECT_FALSE(manager->loadPanelView());

  EXPECT_EQ(manager->panelViewOfBundleName("Throws"), nullptr);
  // The failure line names the bundle, then the exception's name and its message.
  EXPECT_TRUE(log.contains("### ## exception caught in panelView of Throws TestException: no view today"));
  EXPECT_EQ(manager->panelViewOfBundleName("NoSuchPane"), nullptr);
}

// The network-data flag is set only by willShowAllBundle. Each loaded pane except Throws is
// checked for exactly one willShow call.
TEST_F(PaneLoading, ShowingTellsEveryPaneAndRestoringLoadsEveryView) {
  makeManager();
  manager->loadPlugIns();
  EXPECT_FALSE(manager->isInitializedNetworkData());
  manager->willShowAllBundle();
  EXPECT_TRUE(manager->isInitializedNetworkData());
  for (const char* name : {"Finishing+Output", "Finishing+Tray", "Nested", "Paper"})
    EXPECT_EQ(probe(name)->willShowCount(), 1) << name;

  platform::LogCapture log;  // the throwing pane's line
  // Restoring returns true even though the Throws view fails, and it builds each remaining view
  // exactly once.
  EXPECT_TRUE(manager->restorePrintOptionValues(Dictionary{{"Tray", Value("On")}}));
  for (const char* name : {"Finishing+Output", "Finishing+Tray", "Nested", "Paper"})
    EXPECT_EQ(probe(name)->viewBuilds(), 1) << name;
  // The views exist only now, so the value reaches the control on the next restore.
  EXPECT_TRUE(manager->restorePrintOptionValues(Dictionary{{"Tray", Value("On")}}));
  EXPECT_EQ(manager->getStringValueFromKey("Tray"), "On");
}

TEST_F(PaneLoading, LoadingOneBundleByNameAnswersEvenADecliningController) {
  makeManager();
  // A controller that declines is still returned, but it is not entered in the table.
  auto declining = manager->_loadPaneControllerWithName("Declines");
  ASSERT_TRUE(declining);
  EXPECT_EQ(manager->plugInTable().count("Declines"), 0u);
  auto paper = manager->_loadPaneControllerWithName("Paper");
  ASSERT_TRUE(paper);
  EXPECT_EQ(manager->paneControllerOfBundleName("Paper"), paper.get());
  // A name already in the table gives nullptr instead of a second controller.
  EXPECT_EQ(manager->_loadPaneControllerWithName("Paper"), nullptr);  // already in the table
  platform::LogCapture log;
  // A bundle that does not exist gives nullptr and one "cannot be opened" line.
  EXPECT_EQ(manager->_loadPaneControllerWithName("Missing"), nullptr);
  EXPECT_THAT(log.lines(),
              ElementsAre(::testing::HasSubstr("Missing.bundle not loaded: it cannot be opened")));
}

}  // namespace
}  // namespace panes_tests
