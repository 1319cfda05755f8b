#include <gtest/gtest.h>

#include <chrono>

#include "platform/PropertyList.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

using platform::Dictionary;
using platform::Value;

namespace {

ProgramRun runHost(std::vector<std::string> args) {
  args.insert(args.begin(), KZ_PRINT_HOST);
  return runProgram(std::move(args));
}

bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(PrintDialogHost, SavesTheSamplePrintersSettings) {
  TempFolder tmp;
  const std::string output = tmp / "saved.plist";
  ProgramRun run = runHost({"--set", "StapleMode=TopLeftCorner", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(hasLine(run.output, "StapleMode = TopLeftCorner")) << run.output;
  EXPECT_TRUE(hasLine(run.output, "ColorModel = CMYK1")) << run.output;
  EXPECT_TRUE(hasLine(run.output, "jp.co.tavrin.print.PrintSettingsTicket.TNSpecificJobName = Auto"))
      << run.output;
  auto saved = platform::PropertyList::readFile(output);
  ASSERT_TRUE(saved && saved->isDictionary());
  EXPECT_EQ(*saved->find("StapleMode"), Value("TopLeftCorner"));
}

TEST(PrintDialogHost, RestoresFromAPrintSettingsFile) {
  TempFolder tmp;
  const std::string input = tmp / "in.plist";
  writePlist(input,
             Value(Dictionary{{"Fold", Value("Bifold")},
                              {"jp.co.tavrin.print.PrintSettingsTicket.JobName", Value("Report%x2C 2026")}}));
  ProgramRun run = runHost({"--settings", input});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(hasLine(run.output, "Fold = Bifold")) << run.output;
  // The job name read back and written again keeps its escaped form.
  EXPECT_TRUE(hasLine(run.output, "jp.co.tavrin.print.PrintSettingsTicket.JobName = Report%x2C 2026"))
      << run.output;
}

TEST(PrintDialogHost, RefusesBadInputWithAClearMessage) {
  TempFolder tmp;
  writeFile(tmp / "bad.ppd", "not a PPD\n");
  writeFile(tmp / "bad.plist", "<plist><array>");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--ppd", tmp / "missing.ppd"}, 2, "kzprint-host: no PPD file at " + (tmp / "missing.ppd")},
      {{"--ppd", tmp / "bad.ppd"}, 2, "kzprint-host: cannot read the PPD " + (tmp / "bad.ppd")},
      {{"--settings", tmp / "bad.plist"}, 2, "is not a print-settings property list"},
      {{"--plugin", tmp.path(), "--ppd", KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd"},
       2,
       "has no principal class"},
      {{"--set", "StapleMode=NoSuchStaple"}, 2, "the PPD has no choice NoSuchStaple for StapleMode"},
      {{"--set", "=x"}, 2, "--set takes KEY=CHOICE"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--output"}, 2, "--output needs a value"},
  };
  for (const auto& c : cases) {
    ProgramRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

TEST(PrintDialogHost, RefusesASettingsFileThatWouldUnfoldWithoutExhaustingMemory) {
  // 184 bytes of binary property list: six levels of arrays whose 16 entries
  // all refer to the next level, 16^6 strings once every reference is copied.
  std::string bytes = "bplist00";
  for (char level = 1; level <= 6; ++level) {
    bytes += "\xAF\x10\x10";
    bytes.append(16, level);
  }
  bytes += "\x51x";
  for (int object = 0; object <= 6; ++object)
    bytes += std::string("\0\0\0", 3) + static_cast<char>(8 + 19 * object);
  bytes += std::string(6, '\0') + "\x04\x01" + std::string(7, '\0') + "\x07" + std::string(16, '\0');
  bytes.back() = static_cast<char>(8 + 19 * 6 + 2);
  TempFolder tmp;
  writeFile(tmp / "bomb.plist", bytes);
  const auto start = std::chrono::steady_clock::now();
  ProgramRun run = runHost({"--settings", tmp / "bomb.plist"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("bomb.plist is not a print-settings property list"), std::string::npos)
      << run.errors;
}

TEST(PrintDialogHost, HelpListsTheOptions) {
  ProgramRun run = runHost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option :
       {"--ppd", "--plugin", "--settings", "--output", "--set", "--summary", "--server-lists"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}
