#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Bundle.h"
#include "support/TempFolder.h"

using platform::Bundle;
using platform::Dictionary;
using platform::Value;

namespace {

void makeBundle(const std::string& root, const char* identifier) {
  writePlist(root + "/Contents/Info.plist", Value(Dictionary{{"CFBundleIdentifier", Value(identifier)}}));
}

// A folder of resources: two bundles, a localization folder, a plain file and
// a folder whose Info.plist is not a property list.
struct BundleSearch : ::testing::Test {
  TempFolder tmp;
  std::string folder = tmp / "Resources";
  void SetUp() override {
    makeBundle(folder + "/Alpha.bundle", "jp.example.alpha");
    makeBundle(folder + "/Beta.bundle", "jp.example.beta");
    writeFile(folder + "/en.lproj/Localizable.strings", "");
    writeFile(folder + "/notes.txt", "text");
    writeFile(folder + "/Broken.bundle/Contents/Info.plist", "not a property list");
  }
};

}  // namespace

TEST_F(BundleSearch, FindsBundlesInsideTheFoldersGiven) {
  auto beta = Bundle::bundleWithIdentifier("jp.example.beta", {tmp / "Nowhere", folder});
  ASSERT_TRUE(beta);
  EXPECT_EQ(beta, Bundle::bundleWithPath(folder + "/Beta.bundle"));
  EXPECT_EQ(Bundle::bundleWithIdentifier("jp.example.gamma", {folder}), nullptr);
  EXPECT_EQ(Bundle::bundleWithIdentifier("", {folder}), nullptr);
  // Not opened yet and in no folder searched.
  EXPECT_EQ(Bundle::bundleWithIdentifier("jp.example.alpha"), nullptr);
}

TEST_F(BundleSearch, RegisteredFoldersAndOpenedBundlesAreSearched) {
  Bundle::addBundleSearchFolder(folder);
  Bundle::addBundleSearchFolder(folder);
  EXPECT_TRUE(Bundle::bundleWithIdentifier("jp.example.alpha"));
  Bundle::removeBundleSearchFolder(folder);

  // Found once, the bundle is known by itself; once its folder is gone it is not.
  EXPECT_TRUE(Bundle::bundleWithIdentifier("jp.example.alpha"));
  std::filesystem::remove_all(folder + "/Alpha.bundle");
  EXPECT_EQ(Bundle::bundleWithIdentifier("jp.example.alpha"), nullptr);
}
