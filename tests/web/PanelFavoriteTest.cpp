// The page's favorite chooser: the panel's hidden favorites pop-up, item for
// item, and choosing there chooses in the pop-up.
#include <gtest/gtest.h>

#include <regex>

#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "web/ServedPanel.h"

namespace {

// The chooser's options as "INDEX:TITLE", the selected one marked with "*".
std::vector<std::string> chooserItems(const std::string& html) {
  // Returns no items when there is no kz-favorite select; .*? stops at the first closing tag, and
  // since . matches no line break the whole select must be on one line.
  std::smatch select;
  if (!std::regex_search(html, select, std::regex("<select id=\"kz-favorite\"[^>]*>(.*?)</select>")))
    return {};
  std::vector<std::string> items;
  const std::string options = select.str(1);
  // Groups: 1 disabled, 2 index, 3 selected, 4 title. Disabled items such as the separator are
  // listed too, and titles keep their HTML entities.
  const std::regex option("<option( disabled)? value=\"([0-9]+)\"( selected)?[^>]*>([^<]*)</option>");
  for (std::sregex_iterator it(options.begin(), options.end(), option), end; it != end; ++it)
    items.push_back((*it)[3].matched ? "*" + (*it)[2].str() + ":" + (*it)[4].str()
                                     : (*it)[2].str() + ":" + (*it)[4].str());
  return items;
}

class PanelFavoriteChooser : public ::testing::Test {
 protected:
  // Runs the host once to save a favorite Stacked with OffsetMode set; the ScopedVariable members
  // are built before SetUp runs, so the favorite lands in the temporary home.
  void SetUp() override {
    ProgramRun saved =
        runProgram({KZ_PRINT_HOST, "--set", "OffsetMode=OffsetSet", "--save-favorite", "Stacked"});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
  }
  // The OffsetMode select's shown title, read from its data-title.
  std::string offsetMode(const std::string& html) {
    return attribute(elementTag(html, partOf(html, "OffsetMode", "select")), "data-title");
  }

  TempFolder home;
  ScopedVariable homeVariable{"HOME", home.path()};
  ScopedVariable data{"XDG_DATA_HOME", home / "data"};
  ScopedVariable config{"XDG_CONFIG_HOME", home / "config"};
};

TEST_F(PanelFavoriteChooser, ChoosingAFavoriteAppliesItAndDropsTheChangedEntry) {
  ServedPanelProcess host;
  // An empty base means the host printed no address to talk to.
  ASSERT_FALSE(host.base().empty());
  const std::string opened = host.get("/view").body;
  EXPECT_EQ(attribute(elementTag(opened, "kz-favorite"), "data-label"), "Favorites:");
  EXPECT_EQ(chooserItems(opened),
            (std::vector<std::string>{"*0:Default Settings", "1:&#8212;&#8212;", "2:Stacked"}));

  HttpAnswer chosen = host.post("/favorite", {{"index", "2"}});
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  EXPECT_EQ(offsetMode(chosen.body), "Each Set");
  EXPECT_EQ(chooserItems(chosen.body),
            (std::vector<std::string>{"0:Default Settings", "1:&#8212;&#8212;", "*2:Stacked"}));

  // A changed setting puts the changed entry in front of the favorite, chosen.
  HttpAnswer changed = host.act(partOf(chosen.body, "OffsetMode", "select"), "choose", "0");
  ASSERT_EQ(changed.status, 200);
  EXPECT_EQ(offsetMode(changed.body), "Off");
  EXPECT_EQ(chooserItems(changed.body), (std::vector<std::string>{"0:Default Settings", "1:&#8212;&#8212;",
                                                                  "*2:Changed: Stacked", "3:Stacked"}));

  // Choosing the favorite itself, now at 3, applies it again and the changed entry is gone, so
  // Stacked is back at 2 and selected.
  chosen = host.post("/favorite", {{"index", "3"}});
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  EXPECT_EQ(offsetMode(chosen.body), "Each Set");
  EXPECT_EQ(chooserItems(chosen.body),
            (std::vector<std::string>{"0:Default Settings", "1:&#8212;&#8212;", "*2:Stacked"}));
}

TEST_F(PanelFavoriteChooser, IsLabelledInThePanelsLanguage) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty());
  const std::string page = host.get("/view", {"Accept-Language: ja"}).body;
  EXPECT_EQ(attribute(elementTag(page, "kz-favorite"), "data-label"), "お気に入り:");
}

TEST_F(PanelFavoriteChooser, AnIndexThatNamesNoFavoriteIsRefusedAndChangesNothing) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty());
  const std::string before = host.get("/view").body;
  // Choosing item 1 of OffsetMode changes a setting, so a Changed: Default Settings entry leads
  // the list; items is the list every refused post must leave intact.
  ASSERT_EQ(host.act(partOf(before, "OffsetMode", "select"), "choose", "1").status, 200);
  const std::vector<std::string> items = chooserItems(host.get("/view").body);
  ASSERT_EQ(items.front(), "*0:Changed: Default Settings");
  // The indices tried, among them a negative, an empty, a word and a huge number, are each
  // answered 400, and after each the chooser and OffsetMode read as before.
  for (const std::string index : {"4", "2", "-1", "", "two", "99999999"}) {
    HttpAnswer refused = host.post("/favorite", {{"index", index}});
    EXPECT_EQ(refused.status, 400) << index;
    const std::string after = host.get("/view").body;
    EXPECT_EQ(chooserItems(after), items) << index;
    EXPECT_EQ(offsetMode(after), "Each Job") << index;
  }
  // The cookie alone does not choose.
  EXPECT_EQ(
      ServedPanelProcess::request(host.base() + "/favorite", "POST", {"Cookie: " + host.cookie()}, "index=3")
          .status,
      403);
  // The post carrying the cookie but no token was refused with 403 and left OffsetMode as it was.
  EXPECT_EQ(offsetMode(host.get("/view").body), "Each Job");
}

}  // namespace
