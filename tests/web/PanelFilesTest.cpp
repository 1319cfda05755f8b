// The favorites manager's file panels in the served page: the page names no
// path, only a file the open panel lists or a plain name in the save panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "web/ServedPanel.h"

namespace {

namespace fs = std::filesystem;

class PanelServerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramRun saved = runProgram(
        {KZ_PRINT_HOST, "--set", "ColorModel=Gray", "--save-favorite", "Quarterly", "--favorites"});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    folder = fs::path(saved.output.substr(saved.output.rfind('\t') + 1, saved.output.size())).parent_path();
    while (!folder.empty() && folder.back() == '\n') folder.pop_back();
    ASSERT_TRUE(fs::exists(fs::path(folder) / "Quarterly.pfj")) << saved.output;
  }
  // Opens the favorites manager with the favorite's row selected; its window id.
  std::string openManager(ServedPanelProcess& host) {
    EXPECT_EQ(host.get("/view").status, 200);
    HttpAnswer opened = host.post("/favorites", {{"dialog", "manage"}});
    EXPECT_EQ(opened.status, 200);
    std::smatch m;
    EXPECT_TRUE(
        std::regex_search(opened.body, m,
                          std::regex("<li role=\"treeitem\" id=\"([^\"]+)\" data-op=\"row\" "
                                     "data-target=\"([^\"]+)\" data-arg=\"([0-9]+)\"[^>]*>Quarterly<")))
        << opened.body;
    EXPECT_EQ(host.act(m.str(2), "row", m.str(3)).status, 200);
    return m.str(2).substr(0, m.str(2).find('.'));
  }
  // The sheet a button of the manager opens: its window id and the page.
  std::pair<std::string, std::string> openSheet(ServedPanelProcess& host, const std::string& action) {
    HttpAnswer opened = host.act(idWith(host.get("/view").body, "data-action", action), "click");
    EXPECT_EQ(opened.status, 200) << action;
    std::smatch m;
    EXPECT_TRUE(
        std::regex_search(opened.body, m, std::regex("<section class=\"window sheet\" id=\"([^\"]+)\"")))
        << action;
    return {m.str(1), opened.body};
  }

  // The button of the window (or sheet) with the action.
  static std::string buttonOf(const std::string& html, const std::string& window, const std::string& action) {
    std::smatch m;
    return std::regex_search(
               html, m, std::regex("id=\"(" + window + "\\.[0-9.]+)\"[^>]*data-action=\"" + action + "\""))
               ? m.str(1)
               : std::string();
  }

  TempFolder home;
  ScopedVariable homeVariable{"HOME", home.path()};
  ScopedVariable data{"XDG_DATA_HOME", home / "data"};
  ScopedVariable config{"XDG_CONFIG_HOME", home / "config"};
  std::string folder;
};

TEST_F(PanelServerFiles, ExportTakesOnlyAPlainNameInsideThePanelsFolder) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty());
  openManager(host);
  // One dialog at a time, and only the panel's own two.
  EXPECT_EQ(host.post("/favorites", {{"dialog", "save"}}).status, 409);
  EXPECT_EQ(host.post("/favorites", {{"dialog", "open"}}).status, 400);
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/favorites", "POST", {"Cookie: " + host.cookie()},
                                        "dialog=save")
                .status,
            403);
  const auto [sheet, page] = openSheet(host, "clickedExport:");
  EXPECT_EQ(attribute(elementTag(page, sheet), "data-class"), "SavePanel");
  const std::string name = idWith(page, "data-identifier", "name");
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(attribute(elementTag(page, name), "data-value"), "Quarterly.pfj");
  for (const std::string refused : {"../Escaped.pfj", "..", ".", "/tmp/Escaped.pfj", "sub/Escaped.pfj"}) {
    HttpAnswer typed = host.act(name, "type", refused);
    EXPECT_EQ(typed.status, 409) << refused;
    EXPECT_EQ(attribute(elementTag(typed.body, name), "data-value"), "Quarterly.pfj") << refused;
  }
  ASSERT_EQ(host.act(name, "type", "Copy.pfj").status, 200);
  HttpAnswer done = host.act(buttonOf(host.get("/view").body, sheet, "ok:"), "click");
  EXPECT_EQ(done.status, 200);
  EXPECT_EQ(done.body.find("class=\"window sheet\""), std::string::npos);
  EXPECT_TRUE(fs::exists(fs::path(folder) / "Copy.pfj"));
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "Escaped.pfj"));
}

TEST_F(PanelServerFiles, ImportChoosesOnlyAmongTheListedFiles) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty());
  const std::string manager = openManager(host);
  EXPECT_EQ(host.get("/view").body.find(">Monthly<"), std::string::npos);
  // A favorite file that arrived after the manager listed its rows, and
  // files that are no favorites, which are not offered.
  fs::copy_file(fs::path(folder) / "Quarterly.pfj", fs::path(folder) / "Monthly.pfj");
  writeFile(fs::path(folder) / "notes.txt", "not a favorite\n");
  writeFile(fs::path(folder) / ".hidden.pfj", "");
  writeFile(home / "Outside.pfj", "");
  const auto [sheet, page] = openSheet(host, "clickedImport:");
  EXPECT_EQ(attribute(elementTag(page, sheet), "data-class"), "OpenPanel");
  std::vector<std::string> listed;
  const std::regex file("data-op=\"file\" data-target=\"" + sheet + "\" data-arg=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), file); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[1]);
  EXPECT_EQ(listed, (std::vector<std::string>{"Monthly.pfj", "Quarterly.pfj"}));

  for (const std::string& refused : std::vector<std::string>{"notes.txt", ".hidden.pfj", "../Outside.pfj",
                                                             home / "Outside.pfj", "Missing.pfj", ""})
    EXPECT_EQ(host.act(sheet, "file", refused).status, 409) << refused;
  // The name field names nothing in an open panel, and a file is chosen in its panel only.
  EXPECT_EQ(host.act(idWith(page, "data-identifier", "name"), "type", "Outside.pfj").status, 409);
  EXPECT_EQ(host.act(manager, "file", "Monthly.pfj").status, 400);

  HttpAnswer chosen = host.act(sheet, "file", "Monthly.pfj");
  ASSERT_EQ(chosen.status, 200);
  EXPECT_EQ(attribute(elementTag(chosen.body, sheet + ".f0"), "aria-selected"), "true");
  HttpAnswer done = host.act(buttonOf(chosen.body, sheet, "ok:"), "click");
  EXPECT_EQ(done.status, 200);
  EXPECT_EQ(done.body.find("class=\"window sheet\""), std::string::npos);
  EXPECT_NE(done.body.find(">Monthly<"), std::string::npos) << "the imported favorite is a row";
}

}  // namespace
