/*
 * Resolves the host's files by trying the build-folder location beside the executable first and
 * falling back to the installed library folder, with the installed path normalized.
 */
#include "host/HostFiles.h"

#include <filesystem>

#include "host/PrintDialogHost.h"

namespace kzhost {

namespace {

namespace fs = std::filesystem;

// The package's library folder as installed, relative to the host's folder
// (set by the build from GNUInstallDirs).
fs::path installedLibraryFolder() { return fs::path(executableFolder()) / KZ_RELATIVE_PKGLIBDIR; }

}  // namespace

std::string HostFiles::module(const std::string& name) {
  const fs::path built = fs::path(executableFolder()) / name;
  std::error_code ec;
  if (fs::exists(built, ec)) return built.string();
  // lexically_normal folds the relative install path's ".." parts without touching the file
  // system.
  return (installedLibraryFolder() / name).lexically_normal().string();
}

std::string HostFiles::plugInBundle() {
  const fs::path built = fs::path(executableFolder()).parent_path() / "KZPrintPanel.plugin";
  std::error_code ec;
  if (fs::exists(built, ec)) return built.string();
  return (installedLibraryFolder() / "KZPrintPanel.plugin").lexically_normal().string();
}

std::string HostFiles::installedHostBundle() {
  std::error_code ec;
  // A Contents folder beside the executable means the host runs from its own bundle in the build
  // folder, so no separate bundle is reported; otherwise the installed bundle counts only if it
  // has Contents.
  if (fs::exists(fs::path(executableFolder()) / "Contents", ec)) return {};
  const fs::path installed = installedLibraryFolder() / "kzprint-host";
  return fs::exists(installed / "Contents", ec) ? installed.lexically_normal().string() : std::string();
}

}  // namespace kzhost
