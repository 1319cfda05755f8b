/*
 * Builds, for each favorites test, a plug-in bundle from the sample product's Info.plist and
 * Resources inside a temporary folder. It registers that bundle as the plug-in's principal and
 * localized-string bundle, and points the language, the narrow encoding and every standard folder
 * it sets into the same folder. SetUp must run before test code reads the bundle or any folder.
 * TearDown resets each process-wide setting SetUp made, plus the toolkit version, so a later test
 * starts from defaults. The path helpers derive from folder_, so each fixture instance has paths
 * of its own.
 */
#pragma once
// A copy of the sample product's plug-in bundle (without its code), installed as the
// plug-in's own bundle, and every standard folder pointed into a temporary
// folder: nothing a test does reaches the real user's or machine's folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/StandardFolders.h"
#include "platform/TextEncoding.h"
#include "platform/Toolkit.h"
#include "platform/Value.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

namespace favorites_tests {

// Both paths are fixed at build time from KZ_SOURCE_DIR, so the tests read the sample product
// straight from the source tree.
inline const std::string kProductInfo = KZ_SOURCE_DIR "/product/plugin/Info.plist";
inline const std::string kProductResources = KZ_SOURCE_DIR "/product/plugin/Resources";

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty string rather
// than an error.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FavoritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // bundlePath_ is a plain string, so the appends below are string concatenations and need their
    // leading slash.
    bundlePath_ = folder_ / "KZPrintPanel.plugin";
    // The Contents folder must exist first because copy_file does not create parent folders. The
    // recursive copy then creates Resources itself.
    fs::create_directories(bundlePath_ + "/Contents");
    fs::copy_file(kProductInfo, bundlePath_ + "/Contents/Info.plist");
    fs::copy(kProductResources, bundlePath_ + "/Contents/Resources", fs::copy_options::recursive);
    // A fatal failure here returns from SetUp. gtest skips the test body but still runs TearDown,
    // which resets settings that were never made.
    bundle_ = platform::Bundle::bundleWithPath(bundlePath_);
    ASSERT_NE(bundle_, nullptr);
    // Both lookups use the same copied bundle, so resources and localized texts such as the
    // default favorite's name come from the sample product.
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle_);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(bundle_);

    // English and MacRoman are fixed so the localized texts and narrow-string conversions the
    // tests compare do not depend on the machine's settings.
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    platform::setDefaultNarrowEncoding(platform::TextEncoding::MacRoman);
    // A containerized host: its Library lies inside the user's own Library.
    platform::StandardFolders::setUserLibraryFolder(userLibrary());
    platform::StandardFolders::setMachineLibraryFolder(machineLibrary());
    platform::StandardFolders::setUserPreferencesFolder(folder_ / "home/.config/Preferences");
    platform::StandardFolders::setHomeFolder(folder_ / "home");
    platform::StandardFolders::setTrashFolder(trashFolder());
  }

  void TearDown() override {
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
    platform::setDefaultNarrowEncoding(std::nullopt);
    platform::setToolkitVersionNumber(platform::kToolkitVersionCurrent);
    platform::StandardFolders::setUserLibraryFolder(std::nullopt);
    platform::StandardFolders::setMachineLibraryFolder(std::nullopt);
    platform::StandardFolders::setUserPreferencesFolder(std::nullopt);
    platform::StandardFolders::setHomeFolder(std::nullopt);
    platform::StandardFolders::setTrashFolder(std::nullopt);
  }

  std::string userLibrary() const { return folder_ / "home/Library/Containers/app/Data/Library"; }
  std::string machineLibrary() const { return folder_ / "machine/Library"; }
  // Where the sample product keeps its favorites.
  std::string favoriteFolder() const {
    // This path is not built from userLibrary(). It lies under home/Library, outside the
    // container's Library.
    return folder_ / "home/Library/Preferences/Tav Rin/KZ Print Server/KZ-Press/favorite";
  }

  std::string trashFolder() const { return folder_ / "home/.local/share/Trash"; }

  TempFolder folder_;
  std::string bundlePath_;
  // Held for the whole test. TearDown clears both registrations that refer to this bundle.
  std::shared_ptr<platform::Bundle> bundle_;
};

}  // namespace favorites_tests
