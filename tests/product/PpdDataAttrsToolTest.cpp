// The ppd-data-attrs tool: the sample PPD's block is what the tool makes of
// product/lists now, names up to the PPD's limit still give lines libcups
// reads, and every failure exits non-zero with a message and changes nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PropertyList.h"
#include "product/DataAttributeDecoder.h"
#include "product/ProductFixtures.h"

namespace product_tests {
namespace {

TEST(PpdDataAttrsTool, SamplePpdHoldsTheBlockGeneratedFromTheLists) {
  ToolRun run = runTool({"--lists", kListsFolder});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // On a mismatch: ppd-data-attrs --update-ppd product/ppd/KZ-Press.ppd product/lists
  EXPECT_EQ(resourceBlock(readFile(kSamplePpd)), run.out);
}

TEST(PpdDataAttrsTool, UpdateRewritesOnlyTheBlock) {
  TemporaryFolder folder;
  std::string sample = readFile(kSamplePpd);
  std::string block = resourceBlock(sample);
  std::string ppd = folder.file("printer.ppd");
  std::string stale = sample;
  stale.replace(stale.find(block), block.size(), "*Font0000: \"eJwLAQAAVQBV\"\n*Font0002: \"AAAA\"\n");
  writeFile(ppd, stale);

  ToolRun run = runTool({"--update-ppd", ppd, kListsFolder});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(readFile(ppd), sample);

  run = runTool({"--update-ppd", ppd, kListsFolder});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(ppd), sample);
}

TEST(PpdDataAttrsTool, LongestNameGivesLinesLibcupsReadsInBothForms) {
  // 36 characters: the attribute names reach libcups' 40, so the chunks
  // shrink to keep each line within 255 characters.
  const std::string name = "Abcdefghijklmnopqrstuvwxyz-012345678";
  ASSERT_EQ(name.size(), 36u);
  platform::Array entries;
  for (int i = 0; i < 300; ++i)
    entries.push_back(platform::Array{"Form " + std::to_string(i * 7919 % 1000),
                                      "Comment " + std::to_string(i),
                                      "2024-05-" + std::to_string(10 + i % 20) + " 12:00:00"});
  platform::Value list(entries);
  TemporaryFolder folder;
  std::string input = folder.file("input.plist");
  // The sample lists are XML; this input is binary, so both forms are read.
  writeFile(input, platform::PropertyList::toBinary(list));

  for (std::vector<std::string> form : {std::vector<std::string>{}, std::vector<std::string>{"--xml"}}) {
    SCOPED_TRACE(form.empty() ? "binary" : "xml");
    std::vector<std::string> args = form;
    args.insert(args.end(), {"--name", name, input});
    ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;

    std::istringstream lines(run.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_LE(line.size(), 255u) << line;
      // libcups finds attributes ignoring case; the names are upper-case hex
      // all the same, numbered without gaps.
      char prefix[64];
      std::snprintf(prefix, sizeof prefix, "*%s%04X: \"", name.c_str(), static_cast<unsigned>(count));
      EXPECT_TRUE(line.starts_with(prefix)) << line;
    }
    EXPECT_GT(count, 2);

    std::string ppdPath = folder.file("printer.ppd");
    writeFile(ppdPath, "*PPD-Adobe: \"4.3\"\n" + run.out);
    std::string error;
    PpdPtr ppd = openPpd(ppdPath, &error);
    ASSERT_TRUE(ppd) << error;
    DecodedList decoded = decodeDataAttributes(ppd.get(), name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.chunks, static_cast<std::size_t>(count));
    EXPECT_EQ(decoded.bytes.starts_with("bplist00"), form.empty());
    std::optional<platform::Value> back = platform::PropertyList::read(decoded.bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, list);
  }
}

TEST(PpdDataAttrsTool, HelpDescribesTheModes) {
  ToolRun run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--update-ppd PPD FOLDER"), std::string::npos) << run.out;
}

TEST(PpdDataAttrsTool, FailuresExitNonZeroWithAMessageAndChangeNothing) {
  TemporaryFolder folder;
  std::string text = folder.file("notes.plist"), dictionary = folder.file("dictionary.plist"),
              numbers = folder.file("numbers.plist"), good = folder.file("Good.plist");
  writeFile(text, "stapled, punched and folded\n");
  writeFile(dictionary, platform::PropertyList::toXml(platform::Dictionary{{"Type", "9"}}));
  writeFile(numbers,
            platform::PropertyList::toXml(platform::Array{platform::Array{"9", "Type"}, platform::Array{9}}));
  writeFile(good, platform::PropertyList::toXml(platform::Array{platform::Array{"9", "Type"}}));
  std::string emptyFolder = folder.file("empty");
  std::filesystem::create_directory(emptyFolder);

  // A PPD without markers, and one that libcups refuses (it lacks the
  // PPD-Adobe line) whatever the block holds.
  std::string unmarked = folder.file("unmarked.ppd"), broken = folder.file("broken.ppd");
  const std::string unmarkedText = "*PPD-Adobe: \"4.3\"\n*ModelName: \"KZ\"\n";
  const std::string brokenText = "*ModelName: \"KZ\"\n*% BEGIN KZ RESOURCE LISTS\n*% END KZ RESOURCE LISTS\n";
  writeFile(unmarked, unmarkedText);
  writeFile(broken, brokenText);

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{folder.file("Missing.plist")}, 1, "Missing.plist: can't be read: No such file or directory"},
      {{text}, 1, "notes.plist: is not a property list"},
      {{dictionary}, 1, "dictionary.plist: is not an array of entries"},
      {{numbers}, 1, "numbers.plist: entry 2 is not an array of texts"},
      {{"--name", "Abcdefghijklmnopqrstuvwxyz-0123456789", good}, 1, "at most 36 characters"},
      {{"--name", "Job Folder", good}, 1, "may hold only letters, digits"},
      {{"--lists", emptyFolder}, 1, "empty: holds no .plist files"},
      {{"--lists", folder.file("nowhere")}, 1, "nowhere: can't be listed"},
      {{"--update-ppd", unmarked, kListsFolder}, 1, "lacks the line \"*% BEGIN KZ RESOURCE LISTS\""},
      {{"--update-ppd", broken, kListsFolder}, 1, "does not open with libcups"},
      {{}, 2, "no list file given"},
      {{"--name", "A", good, good}, 2, "--name goes with exactly one list file"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--update-ppd", unmarked}, 2, "--update-ppd needs a PPD file and a folder"},
  };
  for (const Case& c : cases) {
    std::string command;
    for (const std::string& arg : c.args) command += " " + arg;
    SCOPED_TRACE(command);
    ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("ppd-data-attrs: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(readFile(unmarked), unmarkedText);
  EXPECT_EQ(readFile(broken), brokenText);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 7)
      << "temporary files left";
}

}  // namespace
}  // namespace product_tests
