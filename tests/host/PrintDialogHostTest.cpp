#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>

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

// The "KEY = VALUE" lines the host prints for the saved settings.
std::map<std::string, std::string> savedEntries(const std::string& output) {
  std::map<std::string, std::string> entries;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line) && !line.empty();)
    if (auto eq = line.find(" = "); eq != std::string::npos)
      entries[line.substr(0, eq)] = line.substr(eq + 3);
  return entries;
}

// What the panel saved: a host in ticket mode takes nothing from the panel,
// so every entry that differs from its run is the panel's.
std::map<std::string, std::string> panelsEntries(std::vector<std::string> args) {
  ProgramRun withPanel = runHost(args);
  args.push_back("--ticket-mode");
  ProgramRun hostOnly = runHost(args);
  EXPECT_EQ(withPanel.exitCode, 0) << withPanel.errors;
  EXPECT_EQ(hostOnly.exitCode, 0) << hostOnly.errors;
  auto panel = savedEntries(withPanel.output), host = savedEntries(hostOnly.output);
  EXPECT_FALSE(host.empty());
  std::map<std::string, std::string> differing;
  for (const auto& [key, value] : panel)
    if (auto it = host.find(key); it == host.end() || it->second != value) differing[key] = value;
  for (const auto& [key, value] : host)
    if (!panel.count(key)) differing[key] = "(removed)";
  return differing;
}

const std::string kCustom = "jp.co.tavrin.print.PrintSettingsTicket.";

// The sample product's defaults as the panel stores them.
std::map<std::string, std::string> sampleCustomEntries() {
  return {{kCustom + "BackMargin", "0"},
          {kCustom + "ColorMode", "Gray"},
          {kCustom + "CreepTotalOffset", "0"},
          {kCustom + "JobName", ""},
          {kCustom + "LayoutBaseFile", "Normal-1side.json"},
          {kCustom + "LayoutRepeatX", "1"},
          {kCustom + "LayoutRepeatY", "1"},
          {kCustom + "OutlineEmphasis", "True"},
          {kCustom + "ProfilePath", ""},
          {kCustom + "SheetDirection", "Landscape"},
          {kCustom + "TNSpecificJobName", "Auto"}};
}

}  // namespace

TEST(PrintDialogHost, SavesTheSamplePrintersSettings) {
  TempFolder tmp;
  const std::string output = tmp / "saved.plist";
  ProgramRun run = runHost({"--set", "StapleMode=TopLeftCorner", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The file holds what the host printed.
  auto saved = platform::PropertyList::readFile(output);
  ASSERT_TRUE(saved && saved->isDictionary());
  auto printed = savedEntries(run.output);
  ASSERT_EQ(saved->asDictionary().size(), printed.size());
  for (const auto& [key, value] : saved->asDictionary()) EXPECT_EQ(value.toText(), printed[key]) << key;

  // Only the panel's custom entries differ from a host that saves without it.
  EXPECT_EQ(panelsEntries({}), sampleCustomEntries());
}

TEST(PrintDialogHost, ThePanelOverridesWhatItsOptionsDecide) {
  TempFolder tmp;
  const std::string input = tmp / "in.plist";
  // Fitting follows the imposition, which is off; a custom entry for an
  // option that holds a PPD choice is stale.
  writePlist(input, Value(Dictionary{{"Fitting", Value("True")}, {kCustom + "Fitting", Value("True")}}));
  auto expected = sampleCustomEntries();
  expected["Fitting"] = "False";
  expected[kCustom + "Fitting"] = "(removed)";
  EXPECT_EQ(panelsEntries({"--settings", input}), expected);
}

TEST(PrintDialogHost, RestoresFromAPrintSettingsFile) {
  TempFolder tmp;
  const std::string input = tmp / "in.plist";
  writePlist(input, Value(Dictionary{{"Fold", Value("Bifold")},
                                     {kCustom + "JobName", Value("Report%x2C 2026")},
                                     {kCustom + "TNSpecificJobName", Value("Manual")},
                                     {kCustom + "ProfilePath", Value("/profiles/a%x2Cb.icc")}}));
  ProgramRun run = runHost({"--settings", input});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Save writes these entries every time: they only keep the file's values
  // when restore read them (unescaped) and save wrote them again (escaped).
  auto saved = savedEntries(run.output);
  EXPECT_EQ(saved[kCustom + "JobName"], "Report%x2C 2026") << run.output;
  EXPECT_EQ(saved[kCustom + "TNSpecificJobName"], "Manual") << run.output;
  EXPECT_EQ(saved[kCustom + "ProfilePath"], "/profiles/a%x2Cb.icc") << run.output;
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
      {{"--set", "=x"}, 2, "--set takes KEY=VALUE"},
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
