/*
 * Runs the print-dialog host program as a child process and checks three things: the settings it
 * prints on standard output (read through savedEntries), its messages on standard error, and its
 * exit code. Settings go in through --set, --detailed, --settings files and the dialog's copies,
 * collation and two-sided options. The tests compare what is saved against the sample panes'
 * description files, the PPD's choices and a run in ticket mode. Refusals are checked by message
 * and exit status: 2 for input that is refused, 3 for a conflict left unresolved, and 1 for
 * settings the panel's own check finds incomplete.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/PropertyList.h"
#include "platform/Value.h"
#include "support/HostOutput.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

using platform::Dictionary;
using platform::Value;

namespace {

// Puts the host's executable first, so callers pass only its options.
ProgramRun runHost(std::vector<std::string> args) {
  args.insert(args.begin(), KZ_PRINT_HOST);
  return runProgram(std::move(args));
}

// What the panel saved: a host in ticket mode takes nothing from the panel,
// so every entry that differs from its run is the panel's.
std::map<std::string, std::string> panelsEntries(std::vector<std::string> args) {
  // The same arguments run twice, the second time with --ticket-mode appended. That is why args is
  // taken by value.
  ProgramRun withPanel = runHost(args);
  args.push_back("--ticket-mode");
  ProgramRun hostOnly = runHost(args);
  EXPECT_EQ(withPanel.exitCode, 0) << withPanel.errors;
  EXPECT_EQ(hostOnly.exitCode, 0) << hostOnly.errors;
  // An entry counts when the panel's value differs or the host-only run lacks it. An entry that
  // only the host-only run has is marked "(removed)". For example, host Fitting=True with panel
  // Fitting=False yields Fitting -> False.
  auto panel = savedEntries(withPanel.output), host = savedEntries(hostOnly.output);
  // An empty host-only run would make every entry look like the panel's own, so it is checked.
  EXPECT_FALSE(host.empty());
  std::map<std::string, std::string> differing;
  for (const auto& [key, value] : panel)
    if (auto it = host.find(key); it == host.end() || it->second != value) differing[key] = value;
  for (const auto& [key, value] : host)
    if (!panel.count(key)) differing[key] = "(removed)";
  return differing;
}

// Prefix of the custom entries. An option that is no PPD choice is saved under this prefix
// followed by its key.
const std::string kCustom = "jp.co.tavrin.print.PrintSettingsTicket.";

// Every option key of the sample panes: the keys their description files
// describe, with the child controls those name (described in the plug-in's
// main description file).
std::set<std::string> samplePaneOptions() {
  // Read first: the names listed under other_controls refer to descriptions in this file, not in
  // the pane files.
  auto main = platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/plugin/Resources/MainPanel.plist");
  EXPECT_TRUE(main && main->isDictionary());
  std::set<std::string> keys;
  std::vector<const Dictionary*> pending;
  std::vector<platform::Value> files;
  // Only pane folders that have a Resources folder are searched, and only files ending in
  // Controls.plist. A file that fails to parse or is not a dictionary is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(KZ_SOURCE_DIR "/product/panes")) {
    if (!std::filesystem::is_directory(entry.path() / "Resources")) continue;
    for (const auto& file : std::filesystem::directory_iterator(entry.path() / "Resources"))
      if (file.path().filename().string().ends_with("Controls.plist"))
        if (auto value = platform::PropertyList::readFile(file.path().string());
            value && value->isDictionary())
          files.push_back(std::move(*value));
  }
  // Pointers into files are taken only once every file is read, after the vector has stopped
  // growing.
  for (const auto& file : files)
    for (const auto& [key, description] : file.asDictionary())
      if (description.isDictionary()) pending.push_back(&description.asDictionary());
  // A stack walk. Each description adds its mainKeyword, then pushes the main file's descriptions
  // that its other_controls names. Names that are not strings or are not found are skipped, and
  // the set absorbs a key reached twice.
  while (!pending.empty()) {
    const Dictionary* description = pending.back();
    pending.pop_back();
    if (const std::string* keyword = platform::dictString(*description, "mainKeyword")) keys.insert(*keyword);
    if (const platform::Value* children = platform::dictFind(*description, "other_controls");
        children && children->isArray())
      for (const auto& child : children->asArray())
        if (const platform::Value* d =
                child.isString() ? platform::dictFind(main->asDictionary(), child.asString()) : nullptr;
            d && d->isDictionary())
          pending.push_back(&d->asDictionary());
  }
  return keys;
}

// The panel works with a few combined keys; the print settings hold the
// keys they stand for.
const std::map<std::string, std::vector<std::string>> kCombinedKeys = {
    {"ImpositionMode_ImpositionCustomMode", {"ImpositionMode", "ImpositionCustomMode"}},
    {"ImpositionBooklet_CreepTotalOffset", {"CreepTotalOffset"}},
    {"ImpositionBooklet_Fitting", {"Fitting"}},
    {"ImpositionBooklet_LayoutBaseFile", {"LayoutBaseFile"}},
    {"ImpositionNup_Fitting", {"Fitting"}},
    {"ImpositionNup_NumOfPages", {"LayoutRepeatX", "LayoutRepeatY"}},
};

}  // namespace

TEST(PrintDialogHost, SavesEveryPaneOptionAndRestoresTheSameSettings) {
  TempFolder tmp;
  const std::string output = tmp / "saved.plist";
  // Two PPD choices and two custom options are set, so both places a value can go are checked
  // below.
  ProgramRun run =
      runHost({"--set", "StapleMode=TopLeftCorner", "--set", "ColorModel=Gray", "--set",
               "MailNotifyJobEnd=True", "--set", "MailAddress=ops@example.com", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The file holds what the host printed.
  auto saved = platform::PropertyList::readFile(output);
  ASSERT_TRUE(saved && saved->isDictionary());
  auto printed = savedEntries(run.output);
  // Equal sizes, together with a match for each key in the file, mean no entry appears in only one
  // of the two.
  ASSERT_EQ(saved->asDictionary().size(), printed.size());
  for (const auto& [key, value] : saved->asDictionary()) EXPECT_EQ(value.toText(), printed[key]) << key;

  // Every pane option is there, as a PPD choice or a custom entry.
  const auto has = [&](const std::string& key) { return printed.count(key) || printed.count(kCustom + key); };
  const std::set<std::string> options = samplePaneOptions();
  // The lower bound catches a walk that found almost nothing, which would let the loop below pass
  // with no checks.
  EXPECT_GT(options.size(), 100u);
  for (const std::string& key : options) {
    auto combined = kCombinedKeys.find(key);
    if (combined == kCombinedKeys.end()) {
      EXPECT_TRUE(has(key)) << key;
      continue;
    }
    // A combined key is checked through the keys it stands for. For example,
    // ImpositionNup_NumOfPages is checked through LayoutRepeatX and LayoutRepeatY.
    for (const std::string& part : combined->second) EXPECT_TRUE(has(part)) << key << " as " << part;
  }
  // The values set go where they belong: a PPD choice, or an escaped custom entry.
  EXPECT_EQ(printed["ColorModel"], "Gray");
  EXPECT_EQ(printed["StapleMode"], "TopLeftCorner");
  EXPECT_EQ(printed[kCustom + "MailNotifyJobEnd"], "True");
  EXPECT_EQ(printed[kCustom + "MailAddress"], "ops@example.com");

  // Restoring what was saved saves it again unchanged.
  ProgramRun again = runHost({"--settings", output});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  // Compared as whole maps, so any entry the restore adds, drops or changes fails the test.
  EXPECT_EQ(savedEntries(again.output), printed);
}

TEST(PrintDialogHost, StandardOutputCarriesOnlyTheSettings) {
  ProgramRun run = runHost({});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::istringstream lines(run.output);
  // Every line must contain " = ", so any other text written to standard output fails this test.
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" = "), std::string::npos) << line;
}

TEST(PrintDialogHost, ListsEveryOptionAsLpoptionsDoes) {
  ProgramRun run = runHost({"--list-options", "--set", "ColorModel=Gray", "--set", "MailNotifyJobEnd=True",
                            "--set", "MailAddress=ops@example.com"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::map<std::string, std::string> lines;  // key -> the rest of its line
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) {
    // Each line is keyed by the text before its first '/', and the slash stays in the rest. A line
    // without a slash fails the test.
    const std::size_t slash = line.find('/');
    ASSERT_NE(slash, std::string::npos) << line;
    lines[line.substr(0, slash)] = line.substr(slash);
  }
  // * marks the current choice: Gray as set, and None for Duplex, which was left alone.
  EXPECT_EQ(lines["ColorModel"], "/Colour: CMYK1 CMYK2 *Gray");
  EXPECT_EQ(lines["Duplex"], "/Two-Sided: *None DuplexNoTumble DuplexTumble SimplexTumble");
  // A text option shows (text) and its current value instead of a list of choices.
  EXPECT_TRUE(lines["MailAddress"].ends_with(": (text) *ops@example.com")) << lines["MailAddress"];
  for (const std::string& key : samplePaneOptions()) EXPECT_TRUE(lines.count(key)) << key;
}

// What a CUPS user types with lp -o: names and choices in any case, and the
// common IPP names, saved as the PPD spells them.
TEST(PrintDialogHost, TakesOptionsAsACupsUserTypesThem) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> saved;
  } cases[] = {
      {{"--set", "colormodel=gray"}, {{"ColorModel", "Gray"}}},
      {{"--set", "duplex=duplextumble"}, {{"Duplex", "DuplexTumble"}}},
      {{"--set", "print-color-mode=monochrome"}, {{"ColorModel", "Gray"}}},
      {{"--set", "ColorModel=Gray", "--set", "print-color-mode=color"}, {{"ColorModel", "CMYK1"}}},
      {{"--set", "sides=two-sided-short-edge"}, {{"Duplex", "DuplexTumble"}}},
      {{"--set", "collate=false"}, {{"Collate", "False"}}},
      {{"--set", "media=iso_a3_297x420mm"}, {{"PageSize", "A3"}}},
      {{"--set", "media=letter"}, {{"PageSize", "Letter"}}},
      {{"--set", "copies=4"}, {{"com.apple.print.PrintSettings.PMCopies", "4"}}},
  };
  // Options apply in order. In the fourth case the later print-color-mode=color replaces the Gray
  // set before it, giving CMYK1. c.args[1] labels each run because every case starts with --set.
  for (const Case& c : cases) {
    ProgramRun run = runHost(c.args);
    ASSERT_EQ(run.exitCode, 0) << c.args[1] << ": " << run.errors;
    auto saved = savedEntries(run.output);
    for (const auto& [key, value] : c.saved) EXPECT_EQ(saved[key], value) << c.args[1];
  }

  // A settings file is taken the same way.
  TempFolder tmp;
  // A lower-case choice read from a settings file is also saved in the PPD's spelling.
  writeFile(tmp / "s.plist",
            "<plist version=\"1.0\"><dict><key>Duplex</key><string>duplexnotumble</string></dict></plist>");
  ProgramRun restored = runHost({"--settings", tmp / "s.plist"});
  ASSERT_EQ(restored.exitCode, 0) << restored.errors;
  EXPECT_EQ(savedEntries(restored.output)["Duplex"], "DuplexNoTumble");

  struct Refusal {
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {{"--set", "sides=both"},
       "kzprint-host: sides takes one-sided, two-sided-long-edge or two-sided-short-edge, not both\n"},
      {{"--set", "print-color-mode=sepia"},
       "kzprint-host: print-color-mode takes color or monochrome, not sepia\n"},
      {{"--set", "page-ranges=1-3"},
       "kzprint-host: page-ranges is not an option of the printer; it applies to a job the print system "
       "prints (--print)\n"},
  };
  // Each refusal exits 2 with exactly this message and prints no settings.
  for (const Refusal& r : refusals) {
    ProgramRun run = runHost(r.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, r.message);
    EXPECT_EQ(run.output, "");
  }
}

TEST(PrintDialogHost, ThePanelOverridesWhatItsOptionsDecide) {
  TempFolder tmp;
  const std::string input = tmp / "in.plist";
  // Fitting follows the imposition, which is off; a custom entry for an
  // option that holds a PPD choice is stale.
  writePlist(input, Value(Dictionary{{"Fitting", Value("True")}, {kCustom + "Fitting", Value("True")}}));
  // panelsEntries keeps only what the panel changed: Fitting forced to False, and the stale custom
  // Fitting dropped.
  auto entries = panelsEntries({"--settings", input});
  EXPECT_EQ(entries["Fitting"], "False");
  EXPECT_EQ(entries[kCustom + "Fitting"], "(removed)");
}

TEST(PrintDialogHost, AConflictingOptionIsRefusedUnlessTheRepairIsAccepted) {
  const std::vector<std::string> sets = {"--set", "TNMediaType=Envelope", "--set",
                                         "ImpositionMode_ImpositionCustomMode=Booklet"};
  const std::string question =
      "  The following properties cannot be set at the same time.\n"
      "  [Imposition]:[Booklet]\n"
      "  [Paper Type]:[Envelope]\n"
      "  Do you want to change to the following settings to enable the selection?\n"
      "  [Paper Type]:[Plain (64-105 g/m\u00b2)]\n";

  // Answering no and giving no --answer both refuse. "default" means --answer is left out.
  for (const char* answer : {"no", "default"}) {
    std::vector<std::string> args = sets;
    if (std::string(answer) == "no") args.insert(args.end(), {"--answer", "no"});
    ProgramRun refused = runHost(args);
    // Exit 3 marks a conflict the panel refused. The message carries the panel's question,
    // followed by how to accept its repair.
    EXPECT_EQ(refused.exitCode, 3) << answer;
    EXPECT_EQ(refused.errors,
              "kzprint-host: the panel refused ImpositionMode_ImpositionCustomMode=Booklet\n" + question +
                  "kzprint-host: the panel refused a setting (--answer yes accepts its repairs)\n")
        << answer;
    EXPECT_TRUE(savedEntries(refused.output).empty()) << answer;  // nothing saved
  }

  std::vector<std::string> args = sets;
  args.insert(args.end(), {"--answer", "yes"});
  // With yes the panel applies the repair it proposed (paper type to Plain). It reports the change
  // and the question it asked, then saves both settings.
  ProgramRun repaired = runHost(args);
  ASSERT_EQ(repaired.exitCode, 0) << repaired.errors;
  EXPECT_NE(repaired.errors.find("kzprint-host: the panel changed TNMediaType: Envelope -> Plain\n"),
            std::string::npos)
      << repaired.errors;
  EXPECT_NE(repaired.errors.find("kzprint-host: ImpositionMode_ImpositionCustomMode=Booklet set after the "
                                 "panel asked:\n" +
                                 question),
            std::string::npos)
      << repaired.errors;
  auto saved = savedEntries(repaired.output);
  EXPECT_EQ(saved["TNMediaType"], "Plain");
  // The combined key is saved under ImpositionCustomMode, one of the keys kCombinedKeys lists for
  // it.
  EXPECT_EQ(saved["ImpositionCustomMode"], "Booklet");
}

// The panel knows its own rules, not every pair a printer's PPD forbids;
// the sample PPD forbids stapling envelopes, which no pane rule covers.
TEST(PrintDialogHost, APairThePpdForbidsFailsUnlessLibcupsMayResolveIt) {
  const std::vector<std::string> sets = {"--set", "TNMediaType=Envelope", "--set",
                                         "StapleMode=TopLeftCorner"};
  // Without --answer yes, a pair the PPD forbids also ends with exit 3 and prints no settings.
  ProgramRun refused = runHost(sets);
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_EQ(refused.errors,
            "kzprint-host: the printer's PPD forbids these choices together (--answer yes resolves them):\n"
            "  StapleMode=TopLeftCorner with TNMediaType=Envelope\n");
  EXPECT_TRUE(savedEntries(refused.output).empty());

  std::vector<std::string> args = sets;
  args.insert(args.end(), {"--answer", "yes"});
  ProgramRun resolved = runHost(args);
  ASSERT_EQ(resolved.exitCode, 0) << resolved.errors;
  // The choice made last stays; libcups changes the other.
  EXPECT_NE(resolved.errors.find("kzprint-host: the PPD's constraints changed TNMediaType: Envelope -> "),
            std::string::npos)
      << resolved.errors;
  auto saved = savedEntries(resolved.output);
  EXPECT_EQ(saved["StapleMode"], "TopLeftCorner");
  // Which choice libcups picks for TNMediaType is left open. The test checks only that the value
  // changed and is not empty.
  EXPECT_NE(saved["TNMediaType"], "Envelope");
  EXPECT_FALSE(saved["TNMediaType"].empty());
}

TEST(PrintDialogHost, SettingsThePanelCannotTakeAreClearErrors) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--set", "TNMediaType=Cardboard"},
       2,
       "kzprint-host: the panel offers no value Cardboard for TNMediaType\n"},
      {{"--set", "StapleMode=NoSuchStaple"},
       2,
       "kzprint-host: the panel offers no value NoSuchStaple for StapleMode\n"},
      {{"--set", "NoSuchOption=1"},
       2,
       "kzprint-host: the printer has no option NoSuchOption (--list-options lists them)\n"},
      {{"--answer", "maybe"}, 2, "kzprint-host: --answer takes yes or no, not maybe\n"},
      // Switched on without the value it needs: the panel's check says what is missing.
      {{"--set", "SecurityPrint=True"}, 1, "kzprint-host: the panel's settings are incomplete:\n"},
      // The same confirmed in the detailed-settings dialog: its check runs there.
      {{"--detailed", "SecurityPrint=True"},
       1,
       "kzprint-host: the detailed settings are incomplete:\n"
       "  Some settings are missing a required value.\n"
       "  Enter the password for secure printing.\n"},
      {{"--detailed", "StapleMode=NoSuchStaple"},
       2,
       "kzprint-host: the panel offers no value NoSuchStaple for StapleMode\n"},
      {{"--detailed", "NoSuchOption=1"},
       2,
       "kzprint-host: the detailed settings have no option control for NoSuchOption\n"},
      {{"--detailed", "=1"}, 2, "kzprint-host: --detailed takes KEY=VALUE, not =1\n"},
  };
  // Exit 2 means a value or option that does not exist. Exit 1 means the values exist but the
  // panel's check finds one missing. Only the start of each message is compared, since the
  // incomplete case goes on with lines of the panel's own.
  for (const Case& c : cases) {
    ProgramRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1];
    EXPECT_TRUE(run.errors.starts_with(c.message)) << run.errors;
  }
}

TEST(PrintDialogHost, SettingsConfirmedInTheDetailedDialogAreSaved) {
  ProgramRun run = runHost({"--detailed", "SecurityPrint=True", "--detailed", "SecurityPrintPassword=2468",
                            "--detailed", "StapleMode=TopEdge"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto saved = savedEntries(run.output);
  // Looks a key up as a PPD choice first, then falls back to the custom entry. When neither
  // exists, operator[] inserts an empty value and the comparison fails.
  const auto value = [&](const std::string& key) {
    return saved.count(key) ? saved[key] : saved[kCustom + key];
  };
  // The password given alongside SecurityPrint=True satisfies the check that refuses it when given
  // alone.
  EXPECT_EQ(value("StapleMode"), "TopEdge");
  EXPECT_EQ(value("SecurityPrint"), "True");
}

TEST(PrintDialogHost, TheDialogsCopiesCollationAndTwoSidedSettingsRoundTrip) {
  TempFolder tmp;
  const std::string output = tmp / "saved.plist";
  ProgramRun run =
      runHost({"--copies", "3", "--collate", "no", "--duplex", "DuplexTumble", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto saved = platform::PropertyList::readFile(output);
  ASSERT_TRUE(saved && saved->isDictionary());
  const Dictionary& entries = saved->asDictionary();
  // The dialog's own settings, and the panel's options that follow them.
  EXPECT_EQ(entries.at("com.apple.print.PrintSettings.PMCopies").intValue(), 3);
  EXPECT_EQ(entries.at("com.apple.print.PrintSettings.PMCopyCollate"), Value(false));
  EXPECT_EQ(entries.at("com.apple.print.PrintSettings.PMDuplexing").intValue(), 3);
  EXPECT_EQ(entries.at(kCustom + "NumCopies"), Value("3"));
  EXPECT_EQ(entries.at("Collate"), Value("False"));
  EXPECT_EQ(entries.at("Duplex"), Value("DuplexTumble"));

  ProgramRun again = runHost({"--settings", output});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  // Restoring the file and saving again gives the same printed entries.
  EXPECT_EQ(savedEntries(again.output), savedEntries(run.output));

  // Confirming the detailed settings (where --set changes an option control)
  // keeps what the user chose in the dialog's own controls.
  ProgramRun detailed = runHost({"--collate", "no", "--duplex", "DuplexTumble", "--set",
                                 "MailNotifyJobEnd=True", "--set", "MailAddress=ops@example.com"});
  ASSERT_EQ(detailed.exitCode, 0) << detailed.errors;
  auto afterDialog = savedEntries(detailed.output);
  // The dialog's collation and two-sided choices survive the panel's confirmation.
  EXPECT_EQ(afterDialog["Collate"], "False");
  EXPECT_EQ(afterDialog["Duplex"], "DuplexTumble");
  EXPECT_EQ(afterDialog[kCustom + "MailNotifyJobEnd"], "True");
}

TEST(PrintDialogHost, ThePlugInHidesTheDialogsControlsItAsksToHide) {
  TempFolder tmp;
  // The built bundle sits two folder levels above the host's executable.
  const std::filesystem::path built =
      std::filesystem::path(KZ_PRINT_HOST).parent_path().parent_path() / "KZPrintPanel.plugin";
  // The built bundle with an Info.plist of its own.
  const std::string plugin = tmp / "KZPrintPanel.plugin";
  std::filesystem::create_directories(plugin + "/Contents");
  // Everything but Info.plist is linked, so the copy runs the built code while its Info.plist can
  // be edited without touching the build.
  for (const auto& entry : std::filesystem::directory_iterator(built / "Contents"))
    if (entry.path().filename() != "Info.plist")
      std::filesystem::create_directory_symlink(entry.path(),
                                                plugin + "/Contents/" + entry.path().filename().string());
  std::filesystem::copy_file(built / "Contents/Info.plist", plugin + "/Contents/Info.plist");
  auto info = platform::PropertyList::readFile(plugin + "/Contents/Info.plist");
  ASSERT_TRUE(info && info->isDictionary());
  // A copy of the dictionary, edited and then written over the copied Info.plist.
  Dictionary flags = info->asDictionary();
  flags["isHiddenNumCopies"] = Value(true);
  flags["isHiddenDuplex"] = Value(true);
  writePlist(plugin + "/Contents/Info.plist", Value(flags));

  for (const auto& [option, value] :
       {std::pair<std::string, std::string>{"--copies", "2"}, {"--duplex", "None"}}) {
    // A control the plug-in hides is refused with exit 2.
    ProgramRun hidden = runHost({"--plugin", plugin, option, value});
    EXPECT_EQ(hidden.exitCode, 2) << option;
    EXPECT_NE(hidden.errors.find("kzprint-host: the print dialog does not show"), std::string::npos)
        << hidden.errors;
  }
  // Collation is not hidden, so it still goes through.
  ProgramRun run = runHost({"--plugin", plugin, "--collate", "no"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto saved = savedEntries(run.output);
  EXPECT_EQ(saved["Collate"], "False");
  EXPECT_FALSE(saved.count(kCustom + "NumCopies"));  // the panel does not read a hidden field
}

TEST(PrintDialogHost, DescribesTheChoicesTheDevicesLeave) {
  ProgramRun run = runHost({"--set", "StapleMode=TopEdge", "--describe", "StapleMode", "--describe", "Fold",
                            "--describe", "OutputTray"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The check reads from the StapleMode block to the end of the output, so the blocks after it
  // also lie in staple.
  const std::string staple = run.output.substr(run.output.find("\nStapleMode: "));
  EXPECT_TRUE(
      staple.starts_with("\nStapleMode: Staple\n  choices:\n    None: Off\n"
                         "    TopLeftCorner: 1 Staple, Top Left\n"))
      << run.output;
  // The sample printer's finisher has no four-staple head: those choices are gone.
  EXPECT_NE(staple.find("    Saddle: Saddle Stitch\n  value: TopEdge\n  enabled: yes\n  hidden: no\n"),
            std::string::npos)
      << run.output;
  // Searched over the whole output, so no described option may show four staples.
  EXPECT_EQ(run.output.find("4 Staples"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nFold: Fold\n  choices:\n    None: Off\n"), std::string::npos) << run.output;
  // The output trays come from the stacker list.
  EXPECT_NE(run.output.find("\nOutputTray: Output Tray\n  choices:\n    Auto: Auto Select\n"
                            "    D3finishertoptray: Finisher Top Tray\n    D3finishertray: Finisher Tray\n"
                            "    Stackertray: Stacker Tray\n    Stackertray2: Stacker Tray 2\n"
                            "    Autochange: Stacker Tray (Auto Change)\n  value: Auto\n"),
            std::string::npos)
      << run.output;
}

TEST(PrintDialogHost, RestoresFromAPrintSettingsFile) {
  TempFolder tmp;
  const std::string input = tmp / "in.plist";
  // The %x2C sequences are escapes. They come out exactly as written only if restore unescapes
  // them and save escapes them again.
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

TEST(PrintDialogHost, NamesTheJobThroughTheJobNameDialogAndRestoresTheName) {
  TempFolder tmp;
  const std::string output = tmp / "named.plist";
  // A double quote and a line break (the line separator: Return would end the typing).
  ProgramRun run = runHost({"--job-name", "Q3 \"final\"\u2028proof", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto saved = savedEntries(run.output);
  // Naming the job switches the name mode to Input.
  EXPECT_EQ(saved[kCustom + "TNSpecificJobName"], "Input");
  // The quotes are saved backslash-escaped, and the line separator is saved as \n.
  EXPECT_EQ(saved[kCustom + "JobName"], "Q3 \\\"final\\\"\\nproof");

  ProgramRun again = runHost({"--settings", output});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  // The escaped name survives a restore and a second save unchanged.
  EXPECT_EQ(savedEntries(again.output), saved);

  // Auto after a restored name: the mode changes, the stored name stays.
  ProgramRun automatic = runHost({"--settings", output, "--job-name", "auto"});
  ASSERT_EQ(automatic.exitCode, 0) << automatic.errors;
  auto autoSaved = savedEntries(automatic.output);
  EXPECT_EQ(autoSaved[kCustom + "TNSpecificJobName"], "Auto");
  EXPECT_EQ(autoSaved[kCustom + "JobName"], saved[kCustom + "JobName"]);
}

TEST(PrintDialogHost, AJobNameTheDialogRefusesIsAClearError) {
  struct Case {
    std::string name;
    std::string message;
  } cases[] = {
      {"", "kzprint-host: the job-name dialog refused :\n  Enter a job name of 1 to 255 characters.\n"},
      {std::string(256, 'n'), ": the field did not take what was typed\n"},
      {"two\nlines",
       "kzprint-host: the job-name dialog refused two\nlines: the field did not take what was typed\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runHost({"--job-name", c.name});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    // ends_with, because the start of the message holds the typed name.
    EXPECT_TRUE(run.errors.ends_with(c.message)) << run.errors;
    EXPECT_TRUE(savedEntries(run.output).empty()) << c.name;
  }
}

TEST(PrintDialogHost, RefusesBadInputWithAClearMessage) {
  TempFolder tmp;
  writeFile(tmp / "bad.ppd", "not a PPD\n");
  writeFile(tmp / "bad.plist", "<plist><array>");
  writeFile(tmp / "choice.plist",
            "<plist version=\"1.0\"><dict><key>Duplex</key><string>Sideways</string></dict></plist>");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--ppd", tmp / "missing.ppd"}, 2, "kzprint-host: no PPD file at " + (tmp / "missing.ppd")},
      {{"--ppd", tmp / "bad.ppd"}, 2, "kzprint-host: cannot read the PPD " + (tmp / "bad.ppd")},
      {{"--settings", tmp / "bad.plist"}, 2, "is not a print-settings property list"},
      {{"--settings", tmp / "missing.plist"},
       2,
       "kzprint-host: no print-settings file at " + (tmp / "missing.plist")},
      {{"--ppd", ""}, 2, "kzprint-host: --ppd needs the path of a PPD file, not an empty text"},
      // Without --ppd the PPD would be looked for in the bundle: the bundle is the fault to name.
      {{"--plugin", tmp.path()},
       2,
       "kzprint-host: the bundle " + tmp.path() +
           " holds no print-dialog plug-in (no module with a principal class)"},
      {{"--ticket-mode", "--set", "Punch=Left"},
       2,
       "kzprint-host: Punch is a choice of the PPD, which a host in ticket mode (--ticket-mode) does not "
       "take"},
      {{"--settings", tmp / "choice.plist"},
       2,
       "the PPD has no choice Sideways for Duplex (in " + (tmp / "choice.plist")},
      {{"--set", "Punch=NoSuchPunch"}, 2, "the PPD has no choice NoSuchPunch for Punch"},
      {{"--copies", "0"}, 2, "--copies takes a number from 1 to 9999, not 0"},
      {{"--collate", "maybe"}, 2, "--collate takes yes or no, not maybe"},
      {{"--duplex", "Sideways"}, 2, "--duplex takes None, DuplexNoTumble, DuplexTumble or SimplexTumble"},
      {{"--describe", "NoSuchOption"}, 2, "the panel has no option control for NoSuchOption"},
      {{"--set", "=x"}, 2, "--set takes KEY=VALUE"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--output"}, 2, "--output needs a value"},
  };
  // Only a fragment of each message is required, so the wording around it may vary.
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
  // The time bound and the refusal together show that the file is rejected rather than unfolded.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("bomb.plist is not a print-settings property list"), std::string::npos)
      << run.errors;
}

TEST(PrintDialogHost, HelpListsTheOptions) {
  ProgramRun run = runHost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // Each listed option and the exit-status section must appear somewhere in the help text.
  for (const char* option :
       {"--ppd", "--plugin", "--settings", "--output", "--set", "--detailed", "--copies", "--collate",
        "--duplex", "--job-name", "--describe", "--summary", "--server-lists", "--list-options", "--printer",
        "--print", "--version", "Exit status"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}
