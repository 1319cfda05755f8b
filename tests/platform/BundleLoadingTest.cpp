/*
 * Tests the process-wide class registry and the loading of bundle modules that supply classes. The
 * registry tests check lookup and creation by name, the refusal of empty names and missing
 * factories, and that a repeated name keeps its first factory and logs one line. makeModuleBundle
 * builds a bundle folder around a copy of a fixture module or around given bytes. The loading
 * tests use it to check four things: principalClass loads the module lazily, other module classes
 * can be looked up, each kind of load failure yields no class, and each failure is logged at most
 * once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fixtures/plugin_bundle/FixturePane.h"
#include "platform/Bundle.h"
#include "platform/ClassRegistry.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Registered under its own class name, so the registry name and className agree.
class RegistryTestWidget : public Object {
 public:
  std::string className() const override { return "RegistryTestWidget"; }
};

namespace nested {
// Registered below under an explicit name that differs from its qualified C++ name; lookup has to
// use that given name.
class Gadget : public Object {
 public:
  std::string className() const override { return "NestedGadget"; }
};
}  // namespace nested

}  // namespace

// The test below expects these registrations to exist before any test body runs.
KZ_REGISTER_CLASS(RegistryTestWidget);
KZ_REGISTER_CLASS_AS(nested::Gadget, "NestedGadget");

TEST(ClassRegistry, ClassesRegisteredAtStartAreFoundByName) {
  for (const char* name : {"RegistryTestWidget", "NestedGadget"}) {
    ClassRef cls = ClassRegistry::shared().classNamed(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(cls->name, name);
    // create builds a new object through the stored factory, and its className shows which class
    // the factory made.
    auto object = cls->create();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->className(), name);
  }
  EXPECT_EQ(ClassRegistry::shared().classNamed("NoSuchClass"), nullptr);
  EXPECT_EQ(ClassRegistry::shared().classNamed(""), nullptr);
}

TEST(ClassRegistry, SecondRegistrationOfANameKeepsTheFirstAndSaysSo) {
  auto& registry = ClassRegistry::shared();
  // The registry keeps names for the life of the process, so a repeated run numbers its name:
  // RegistryTestFirst1 on the first run, RegistryTestFirst2 on the second.
  static int run = 0;  // names stay taken for the process: a repeated run needs its own
  const std::string name = "RegistryTestFirst" + std::to_string(++run);
  LogCapture log;
  ASSERT_TRUE(registry.registerClass(name, [] { return std::make_shared<RegistryTestWidget>(); }));
  // A second registration of the same name returns false, and the first factory stays the one that
  // create uses.
  EXPECT_FALSE(registry.registerClass(name, [] { return std::make_shared<nested::Gadget>(); }));
  EXPECT_EQ(registry.classNamed(name)->create()->className(), "RegistryTestWidget");
  EXPECT_FALSE(registry.registerClass("", [] { return std::make_shared<RegistryTestWidget>(); }));
  // A null factory is refused and nothing is stored under that name.
  EXPECT_FALSE(registry.registerClass("RegistryTestNoFactory", nullptr));
  EXPECT_EQ(registry.classNamed("RegistryTestNoFactory"), nullptr);
  // Each of the three refusals is expected to log exactly one line, in call order.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "### ## registerClass: " + name + " is already registered; the first registration is kept",
                "### ## registerClass: refused a class without name",
                "### ## registerClass: refused a class without factory",
            }));
}

namespace {

// A bundle around a copy of a module: Info.plist, Contents/Linux/<executable>.
std::string makeModuleBundle(const TempFolder& folder, const std::string& name, const Dictionary& info,
                             const std::optional<std::string>& moduleSource,
                             const std::optional<std::string>& moduleBytes = std::nullopt) {
  const std::string root = folder / (name + ".bundle");
  writePlist(root + "/Contents/Info.plist", Value(info));
  fs::create_directories(root + "/Contents/Linux");
  // The module file is placed only when Info.plist names an executable; a bundle without one has
  // resources only.
  if (const std::string* executable = dictString(info, "CFBundleExecutable")) {
    const std::string target = root + "/Contents/Linux/" + *executable;
    // moduleSource copies a built fixture module, while moduleBytes writes raw bytes, so the
    // loader can be given files that are not modules.
    if (moduleSource) fs::copy_file(*moduleSource, target);
    if (moduleBytes) writeFile(target, *moduleBytes);
  }
  return root;
}

}  // namespace

TEST(BundleLoading, PrincipalClassComesFromTheLoadedModule) {
  TempFolder folder;
  auto bundle = Bundle::bundleWithPath(
      makeModuleBundle(folder, "Fixture",
                       Dictionary{{"CFBundleExecutable", "FixturePane"}, {"NSPrincipalClass", "FixturePane"}},
                       KZ_FIXTURE_PANE_MODULE));
  ASSERT_NE(bundle, nullptr);
  // A newly opened bundle has not loaded its module yet; asking for the principal class is what
  // loads it.
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_EQ(bundle->executablePath(), bundle->bundlePath() + "/Contents/Linux/FixturePane");

  // principalClass loads the module on demand and looks up the class named by NSPrincipalClass
  // among those the module registered.
  ClassRef principal = bundle->principalClass();
  ASSERT_NE(principal, nullptr);
  EXPECT_TRUE(bundle->isLoaded());
  auto pane = std::dynamic_pointer_cast<FixturePaneInterface>(principal->create());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->className(), "FixturePane");
  EXPECT_EQ(pane->greeting(), "hello from the module");

  ClassRef helper = bundle->classNamed("FixtureHelper");
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->create()->className(), "FixtureHelper");
  // FixtureHelper comes from the same module but does not implement FixturePaneInterface, so the
  // cast gives null.
  EXPECT_EQ(std::dynamic_pointer_cast<FixturePaneInterface>(helper->create()), nullptr);
  EXPECT_EQ(bundle->classNamed("NoSuchClass"), nullptr);
  // load on a bundle whose module is already loaded reports success.
  EXPECT_TRUE(bundle->load());
}

TEST(BundleLoading, ModulesThatDoNotLoadGiveNoClassAndAreLoggedOnce) {
  TempFolder folder;
  // The cases cover: a named but absent file, non-ELF bytes, an empty file, a module with an
  // unresolved symbol, an executable name that leaves the bundle folder, a bundle with no
  // executable, and a module that loads but lacks the named principal class.
  struct Case {
    std::string name;
    Dictionary info;
    std::optional<std::string> moduleSource, moduleBytes;
    bool loads;
    std::string logged;  // a part of the one log line; empty: no line
  } cases[] = {
      {"Absent",
       {{"CFBundleExecutable", "Absent"}, {"NSPrincipalClass", "FixturePane"}},
       std::nullopt,
       std::nullopt,
       false,
       "Contents/Linux/Absent: cannot open shared object file"},
      {"Garbage",
       {{"CFBundleExecutable", "Garbage"}, {"NSPrincipalClass", "FixturePane"}},
       std::nullopt,
       std::string(4096, 'x'),
       false,
       "invalid ELF header"},
      {"Empty",
       {{"CFBundleExecutable", "Empty"}, {"NSPrincipalClass", "FixturePane"}},
       std::nullopt,
       std::string(),
       false,
       "file too short"},
      {"Unresolved",
       {{"CFBundleExecutable", "Unresolved"}, {"NSPrincipalClass", "FixturePane"}},
       KZ_FIXTURE_UNRESOLVED_MODULE,
       std::nullopt,
       false,
       "undefined symbol: kzFixtureFunctionNobodyDefines"},
      {"Escaping",
       {{"CFBundleExecutable", "../Info.plist"}, {"NSPrincipalClass", "FixturePane"}},
       std::nullopt,
       std::nullopt,
       false,
       ""},
      {"ResourcesOnly", {{"NSPrincipalClass", "FixturePane"}}, std::nullopt, std::nullopt, false, ""},
      {"Unnamed",
       {{"CFBundleExecutable", "FixturePane"}, {"NSPrincipalClass", "NoSuchClass"}},
       KZ_FIXTURE_PANE_MODULE,
       std::nullopt,
       true,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bundle =
        Bundle::bundleWithPath(makeModuleBundle(folder, c.name, c.info, c.moduleSource, c.moduleBytes));
    ASSERT_NE(bundle, nullptr);
    LogCapture log;
    EXPECT_EQ(bundle->principalClass(), nullptr);
    // Asked twice so that the log check below can show a failed load is logged once, not once per
    // request.
    EXPECT_EQ(bundle->principalClass(), nullptr);
    // Only the Unnamed case loads; its null principal class comes from the unknown class name, not
    // from a load failure.
    EXPECT_EQ(bundle->isLoaded(), c.loads);
    if (!c.loads) {
      EXPECT_EQ(bundle->classNamed("FixtureHelper"), nullptr);
    }
    // A second copy of the fixture module registers its classes again; only
    // the load failures count here.
    std::vector<std::string> failures;
    for (const auto& line : log.lines())
      if (line.rfind("### ## Bundle", 0) == 0) failures.push_back(line);
    if (c.logged.empty()) {
      EXPECT_TRUE(failures.empty());
    } else {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].rfind("### ## Bundle load failed: ", 0), 0u) << failures[0];
      EXPECT_NE(failures[0].find(c.logged), std::string::npos) << failures[0];
    }
  }
}
