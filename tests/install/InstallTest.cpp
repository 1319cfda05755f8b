/*
 * Installs the build into a temporary prefix with CMake and checks that the expected binaries, man
 * page, plug-in bundle and versioned library land there. It then runs the built host and the
 * installed host on the same job and compares the settings lines they print. The installed host
 * runs while the build folder is renamed away, so it cannot reach anything inside that folder.
 * BuildFolderAway does the renaming, settingsLines filters the output for comparison, and
 * isExecutable checks installed files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The build folder out of the way while it lives, back where it was after.
// Only this test runs meanwhile (the folder's tests run serially).
class BuildFolderAway {
 public:
  // Uses the error_code overload of rename, so a failed move is stored in error_ and does not
  // throw; the caller has to check moved().
  explicit BuildFolderAway(std::string folder) : folder_(std::move(folder)), away_(folder_ + ".away") {
    fs::rename(folder_, away_, error_);
  }
  ~BuildFolderAway() {
    std::error_code ec;
    // Renames the folder back only if the first rename succeeded, so a failed move never renames
    // the folder at its original path. The local ec keeps the destructor from throwing.
    if (!error_) fs::rename(away_, folder_, ec);
  }
  // Copying is deleted because two copies would each try to rename the same folder back.
  BuildFolderAway(const BuildFolderAway&) = delete;
  BuildFolderAway& operator=(const BuildFolderAway&) = delete;
  bool moved() const { return !error_; }

 private:
  std::string folder_, away_;
  std::error_code error_;
};

// The "KEY = VALUE" lines of the saved settings (the plug-in's own
// diagnostics on standard output name the folder it was loaded from).
std::vector<std::string> settingsLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  // Keeps the lines in order, so the comparison also checks the order the settings come in.
  for (std::string line; std::getline(in, line);)
    if (line.find(" = ") != std::string::npos) lines.push_back(line);
  return lines;
}

bool isExecutable(const fs::path& path) {
  struct stat st {};
  // stat follows symbolic links, and a failed stat makes this false. Only the owner's execute bit
  // is checked, and only on a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

}  // namespace

TEST(Install, TheInstalledHostRunsWithoutTheBuildFolderAndSavesWhatTheBuiltOneSaves) {
  TempFolder prefix;
  ProgramRun install = runProgram({KZ_CMAKE_COMMAND, "--install", KZ_BINARY_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;

  const fs::path root = prefix.path();
  const fs::path host = root / "bin/kzprint-host";
  ASSERT_TRUE(isExecutable(host));
  EXPECT_TRUE(isExecutable(root / "lib/cups/filter/kzprint-ticket"));
  EXPECT_TRUE(fs::exists(root / "share/man/man1/kzprint-host.1"));
  EXPECT_TRUE(fs::exists(root / "lib/kzprint/KZPrintPanel.plugin/Contents/Info.plist"));
  EXPECT_TRUE(fs::exists(root / "lib/kzprint/KZPrintPanel.plugin/Contents/PlugIns/Paper.bundle"));
  // Versioned libraries, found by their sonames.
  EXPECT_TRUE(fs::exists(root / "lib/libkzplatform.so.1"));
  // KZ_VERSION joins the literal at compile time, giving the full-version file name next to the
  // soname checked above.
  EXPECT_TRUE(fs::is_regular_file(root / ("lib/libkzplatform.so." KZ_VERSION)));

  const std::vector<std::string> job = {"--set",      "ColorModel=Gray",
                                        "--set",      "MailNotifyJobEnd=True",
                                        "--set",      "MailAddress=ops@example.com",
                                        "--job-name", "Q4 report",
                                        "--copies",   "2"};
  // Both commands get the same job arguments, so the executable is the only difference between the
  // two runs.
  std::vector<std::string> built = {KZ_PRINT_HOST}, installed = {host.string()};
  built.insert(built.end(), job.begin(), job.end());
  installed.insert(installed.end(), job.begin(), job.end());
  ProgramRun fromBuild = runProgram(built);
  ASSERT_EQ(fromBuild.exitCode, 0) << fromBuild.errors;

  ProgramRun fromInstall, version;
  {
    // The block scope makes the destructor restore the build folder before the assertions below,
    // and also when an ASSERT inside the block returns early.
    BuildFolderAway away(KZ_BINARY_DIR);
    ASSERT_TRUE(away.moved());
    // Confirms the built host is gone from its path, so the run below can only use the installed
    // files.
    ASSERT_FALSE(fs::exists(KZ_PRINT_HOST));
    fromInstall = runProgram(installed);
    version = runProgram({host.string(), "--version"});
  }
  ASSERT_EQ(fromInstall.exitCode, 0) << fromInstall.errors;
  EXPECT_EQ(settingsLines(fromInstall.output), settingsLines(fromBuild.output));
  // Requires more than 100 lines, so two empty or near-empty outputs cannot pass the equality
  // check above.
  EXPECT_GT(settingsLines(fromBuild.output).size(), 100u);
  EXPECT_EQ(version.output, "kzprint-host " KZ_VERSION "\n");
}
