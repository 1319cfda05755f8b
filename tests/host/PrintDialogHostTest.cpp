#include <gtest/gtest.h>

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

TEST(PrintDialogHost, HelpListsTheOptions) {
  ProgramRun run = runHost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option :
       {"--ppd", "--plugin", "--settings", "--output", "--set", "--summary", "--server-lists"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}
