/*
 * Checks that BSBundleWithIdentifier finds bundles by their CFBundleIdentifier inside the
 * principal plug-in's Contents/Resources and Contents/PlugIns folders, and finds nothing while no
 * principal bundle is set.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;

TEST(BundleWithIdentifier, LooksInsideThePlugInsResourcesAndPlugIns) {
  TempFolder tmp;
  const std::string plugin = tmp / "KZ.plugin";
  writePlist(plugin + "/Contents/Info.plist", Value(Dictionary{{"CFBundleName", Value("KZ")}}));
  auto ship = [&](const std::string& at, const char* identifier) {
    writePlist(plugin + at + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleIdentifier", Value(identifier)}}));
  };
  ship("/Contents/Resources/Messages.bundle", "jp.example.messages");
  ship("/Contents/PlugIns/Pane.bundle", "jp.example.pane");

  EXPECT_EQ(BSBundleWithIdentifier("jp.example.messages"), nullptr);  // no plug-in set
  SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(plugin));
  auto messages = BSBundleWithIdentifier("jp.example.messages");
  auto pane = BSBundleWithIdentifier("jp.example.pane");
  // Cleared before the assertions, so a failing ASSERT cannot leave the plug-in set for the tests
  // that run after this one.
  SetNSBundleForPrincipalBundle(nullptr);
  ASSERT_TRUE(messages);
  ASSERT_TRUE(pane);
  // The inner Info.plists carry no CFBundleName, and the names expected here are the folder stems.
  EXPECT_EQ(messages->bundleName(), "Messages");
  EXPECT_EQ(pane->bundleName(), "Pane");
}
