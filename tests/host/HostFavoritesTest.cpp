// The host's favorites commands, as a user runs them one after another: each
// goes through the panel's own dialogs, and the favorites folder holds what
// the user expects after every step.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class HostFavorites : public ::testing::Test {
 protected:
  // The host in a home of its own: nothing reaches the real user's folders.
  ProgramRun host(std::vector<std::string> args) {
    args.insert(args.begin(), KZ_PRINT_HOST);
    return runProgram(std::move(args), {"HOME=" + home_.path(), "XDG_DATA_HOME=" + (home_ / "data"),
                                        "XDG_CONFIG_HOME=" + (home_ / "config")});
  }
  // The favorite files under the home, by file name.
  std::vector<std::string> favoriteFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(home_ / "data"))
      if (entry.path().extension() == ".pfj" && entry.path().string().find("/Trash/") == std::string::npos)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::map<std::string, std::string> saved(const std::string& output) {
    std::map<std::string, std::string> entries;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
      if (auto eq = line.find(" = "); eq != std::string::npos)
        entries[line.substr(0, eq)] = line.substr(eq + 3);
    return entries;
  }

  TempFolder home_;
  TempFolder elsewhere_;
};

TEST_F(HostFavorites, SaveSelectRenameExportDeleteAndImportAsAUserWould) {
  ProgramRun save = host({"--set", "ColorModel=Gray", "--save-favorite", "Draft", "--comment", "two up"});
  ASSERT_EQ(save.exitCode, 0) << save.errors;
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Draft.pfj"});

  ProgramRun list = host({"--favorites"});
  ASSERT_EQ(list.exitCode, 0) << list.errors;
  ASSERT_TRUE(list.output.starts_with("Draft\ttwo up\t")) << list.output;
  const std::string path =
      list.output.substr(list.output.rfind('\t') + 1, list.output.size() - 1 - list.output.rfind('\t') - 1);
  EXPECT_TRUE(path.ends_with("/Draft.pfj")) << path;

  // Another setting, then the favorite again: its settings come back, and
  // the ticket names the favorite.
  ProgramRun other = host({"--set", "ColorModel=CMYK2", "--output", elsewhere_ / "changed.plist"});
  ASSERT_EQ(other.exitCode, 0) << other.errors;
  EXPECT_EQ(saved(other.output)["ColorModel"], "CMYK2");
  ProgramRun chosen = host({"--settings", elsewhere_ / "changed.plist", "--favorite", "Draft"});
  ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;
  EXPECT_EQ(saved(chosen.output)["ColorModel"], "Gray");
  EXPECT_EQ(saved(chosen.output)["jp.co.tavrin.print.PrintSettingsTicket.FavoriteName"], path);

  ProgramRun renamed = host({"--rename-favorite", "Draft", "Final"});
  ASSERT_EQ(renamed.exitCode, 0) << renamed.errors;
  EXPECT_EQ(renamed.output, "");
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Final.pfj"});

  const std::string exported = elsewhere_ / "Shared.pfj";
  ProgramRun exportRun = host({"--export-favorite", "Final", exported});
  ASSERT_EQ(exportRun.exitCode, 0) << exportRun.errors;
  EXPECT_TRUE(fs::exists(exported));

  ProgramRun deleted = host({"--delete-favorite", "Final"});
  ASSERT_EQ(deleted.exitCode, 0) << deleted.errors;
  EXPECT_TRUE(favoriteFiles().empty());

  ProgramRun imported = host({"--import-favorite", exported, "--favorites"});
  ASSERT_EQ(imported.exitCode, 0) << imported.errors;
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Shared.pfj"});
  EXPECT_TRUE(imported.output.starts_with("Shared\ttwo up\t")) << imported.output;
  EXPECT_TRUE(fs::exists(exported));  // the source stays
  ProgramRun back = host({"--favorite", "Shared"});
  ASSERT_EQ(back.exitCode, 0) << back.errors;
  EXPECT_EQ(saved(back.output)["ColorModel"], "Gray");
}

TEST_F(HostFavorites, RefusalsExitWithTheDialogsOwnMessage) {
  ASSERT_EQ(host({"--save-favorite", "A"}).exitCode, 0);
  ASSERT_EQ(host({"--save-favorite", "B"}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--save-favorite", "   "}, "kzprint-host: the save dialog refused the favorite    :\n  "},
      {{"--save-favorite", std::string(28, 'x')},
       "kzprint-host: the save dialog refused the favorite " + std::string(28, 'x') +
           ":\n  the name field takes at most 27 bytes\n"},
      {{"--save-favorite", "C", "--comment", std::string(256, 'c')},
       "kzprint-host: the save dialog refused the favorite C:\n  the comment field takes at most 255 "
       "bytes\n"},
      {{"--rename-favorite", "A", "B"}, "kzprint-host: the favorites manager refused to rename A:\n  "},
      {{"--delete-favorite", "Nobody"},
       "kzprint-host: the favorites manager refused to delete Nobody:\n  there is no favorite Nobody\n"},
      {{"--favorite", "Nobody"}, "kzprint-host: there is no favorite Nobody (--favorites lists them)\n"},
      {{"--comment", "x"}, "kzprint-host: --comment goes with --save-favorite NAME\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = host(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_TRUE(run.errors.starts_with(c.message)) << run.errors;
    EXPECT_EQ(run.output, "") << c.args[0];
  }
  EXPECT_EQ(favoriteFiles(), (std::vector<std::string>{"A.pfj", "B.pfj"}));
}

}  // namespace
