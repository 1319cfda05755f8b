/*
 * Runs the print host program end to end against a private CUPS server whose queue is built from
 * the sample PPD. The cases cover a favorite saved in one run and reused in the next, the user's
 * lpoptions defaults and instances, and the argument errors that must stop a job. The job the
 * server captures is parsed with TicketHead. Its head must hold exactly the ticket entries and PPD
 * choices the host printed, and the document must follow it unchanged. Each test gets a fresh
 * server, queue and temporary folder from the fixture.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "product/filter/TicketHead.h"
#include "support/HostOutput.h"
#include "support/PrivateCups.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

using kzfilter::TicketHead;

namespace {

// Prefix of the custom ticket keys. Only output entries under it are compared with the head, so
// standard print settings and PPD choices stay out of that comparison.
const std::string kCustom = "jp.co.tavrin.print.PrintSettingsTicket.";
const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";

// Puts the host binary's path in front as argv[0], so callers pass only the arguments.
ProgramRun runHost(std::vector<std::string> args) {
  args.insert(args.begin(), KZ_PRINT_HOST);
  return runProgram(std::move(args));
}

// The host prints the job id as its final line. A trailing newline is dropped first so that rfind
// finds the break before that line rather than the last character. With no newline at all, rfind
// gives npos and npos + 1 wraps to 0, so the whole text comes back.
std::string lastLine(const std::string& output) {
  std::string text = output;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

// The job's name as the server keeps it.
std::string jobTitle(const std::string& queue, int id) {
  // Asks for every job on the queue, finished ones included, so a job that has already completed
  // is still found. The list is freed only after the matching title has been copied into a string.
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::string title;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == id) title = jobs[i].title ? jobs[i].title : "";
  cupsFreeJobs(count, jobs);
  return title;
}

class PrintThroughCups : public ::testing::Test {
 protected:
  // A failed assertion here stops the test before its body runs, with the server log or the queue
  // error showing why. The document is written only once the queue exists.
  void SetUp() override {
    ASSERT_TRUE(cups.running()) << cups.log();
    auto failure = cups.addQueue("KZPress", kSamplePpd);
    ASSERT_FALSE(failure) << *failure;
    writeFile(document, kSmallPdf);
  }

  PrivateCups cups;
  TempFolder tmp;
  // Declared after tmp so the folder exists when this path is built, since members initialise in
  // declaration order.
  const std::string document = tmp / "report.pdf";
};

}  // namespace

TEST_F(PrintThroughCups, TheJobCarriesThePanelsChoicesAndItsWholeTicket) {
  // Some pane options come from a favorite the user saved earlier; others
  // change on top of it.
  ProgramRun favorite = runHost({"--printer", "KZPress", "--set", "ColorModel=Gray", "--set",
                                 "StapleMode=TopLeftCorner", "--save-favorite", "Quarterly"});
  // The favorite must exist before the second run names it with --favorite.
  ASSERT_EQ(favorite.exitCode, 0) << favorite.errors;
  // The job name mixes quotes, a percent sign, a comma and a backslash, and it must come through
  // unchanged both in the server's job title and in the ticket head.
  ProgramRun run =
      runHost({"--printer", "KZPress", "--favorite", "Quarterly", "--set", "OffsetMode=OffsetJob", "--set",
               "MailNotifyJobEnd=True", "--set", "MailAddress=ops@example.com", "--copies", "2", "--job-name",
               "Q4 \"final\" 50%, a\\b", "--print", document});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string job = lastLine(run.output);
  ASSERT_TRUE(job.starts_with("job-id KZPress-")) << run.output;
  // The id is the number after the queue name and dash: "job-id KZPress-17" gives 17.
  const int id = std::stoi(job.substr(std::string("job-id KZPress-").size()));
  EXPECT_EQ(jobTitle("KZPress", id), "Q4 \"final\" 50%, a\\b");

  auto captured = cups.capturedJob("KZPress");
  ASSERT_TRUE(captured) << cups.log();
  std::size_t headLength = 0;
  // read reports through headLength where the head stops, which is where the document must begin.
  auto head = TicketHead::read(*captured, &headLength);
  ASSERT_TRUE(head) << captured->substr(0, 400);
  // The document follows the head untouched, and the job ends as PJL jobs end.
  EXPECT_EQ(captured->substr(headLength), kSmallPdf + std::string(TicketHead::kUniversalExit));

  // Every ticket entry the host printed, byte for byte, and nothing else.
  const auto saved = savedEntries(run.output);
  std::map<std::string, std::string> printedTicket, headTicket;
  for (const auto& [key, value] : saved)
    if (key.starts_with(kCustom)) printedTicket[key] = value;
  for (const auto& [key, value] : head->entries) headTicket[key] = value;
  // Requiring more than a hundred entries keeps two empty maps from passing the equality check
  // below.
  EXPECT_GT(printedTicket.size(), 100u);
  EXPECT_EQ(headTicket, printedTicket);
  EXPECT_EQ(headTicket[kCustom + "MailAddress"], "ops@example.com");

  // The PPD choices the panel saved are the ones the job applies.
  std::map<std::string, std::string> choices(head->choices.begin(), head->choices.end());
  // Each of these options must reach the job with the value the host saved, whether it came from
  // the favorite, a --set, or the PPD default.
  for (const char* keyword :
       {"ColorModel", "StapleMode", "Duplex", "PageSize", "OutputTray", "Collate", "OffsetMode"})
    EXPECT_EQ(choices[keyword], saved.at(keyword)) << keyword;
  EXPECT_EQ(choices["ColorModel"], "Gray");
  EXPECT_EQ(choices["StapleMode"], "TopLeftCorner");
  // Copies are checked in the saved settings, not among the head's choices.
  EXPECT_EQ(saved.at("com.apple.print.PrintSettings.PMCopies"), "2");
  EXPECT_EQ(choices["OffsetMode"], "OffsetJob");
  // The favorite is recorded as a path ending in its file name, not as the bare name.
  EXPECT_TRUE(headTicket[kCustom + "FavoriteName"].ends_with("/Quarterly.pfj"))
      << headTicket[kCustom + "FavoriteName"];
}

TEST_F(PrintThroughCups, TheQueuesSavedOptionsAndInstanceComeFirst) {
  // lpoptions of the user: the queue's defaults and an instance over them.
  writeFile(
      cups.home() + "/.cups/lpoptions",
      "Dest KZPress ColorModel=Gray\nDest KZPress/proof Fold=Bifold copies=3 sides=two-sided-long-edge\n");
  // Without an instance only the queue's own line applies: ColorModel comes from it, and Fold
  // stays None because the instance line is ignored.
  ProgramRun plain = runHost({"--printer", "KZPress"});
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  auto saved = savedEntries(plain.output);
  EXPECT_EQ(saved["ColorModel"], "Gray");
  EXPECT_EQ(saved["Fold"], "None");

  // An instance's line holds all its options (lpoptions writes them so).
  ProgramRun proof = runHost({"--printer", "KZPress/proof"});
  ASSERT_EQ(proof.exitCode, 0) << proof.errors;
  saved = savedEntries(proof.output);
  // The instance's standard options map onto panel options: copies=3 gives PMCopies 3, and
  // sides=two-sided-long-edge gives Duplex DuplexNoTumble.
  EXPECT_EQ(saved["Fold"], "Bifold");
  EXPECT_EQ(saved["com.apple.print.PrintSettings.PMCopies"], "3");
  EXPECT_EQ(saved["Duplex"], "DuplexNoTumble");
  // Without --print the host only reports the settings and submits no job.
  EXPECT_EQ(proof.output.find("job-id"), std::string::npos);
}

// In every case the run fails before anything is queued. Judging by the cases, exit code 2 marks
// argument or queue errors and 3 marks the panel refusing a setting.
TEST_F(PrintThroughCups, NothingIsPrintedWhenTheDialogDoesNotGetThatFar) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--printer", "NoSuchQueue", "--print", document}, 2, "kzprint-host: no CUPS queue NoSuchQueue"},
      {{"--printer", "KZPress/nosuch", "--print", document},
       2,
       "kzprint-host: the CUPS queue KZPress has no instance nosuch"},
      {{"--printer", "KZPress", "--print", document, tmp / "missing.pdf"},
       2,
       "kzprint-host: cannot read " + (tmp / "missing.pdf")},
      // A refused setting refuses the save: nothing reaches the queue.
      {{"--printer", "KZPress", "--set", "TNMediaType=Envelope", "--set",
        "ImpositionMode_ImpositionCustomMode=Booklet", "--print", document},
       3,
       "the panel refused"},
      {{"--print", document}, 2, "--print needs --printer QUEUE"},
      {{"--printer", "KZPress", "--ppd", kSamplePpd}, 2, "give either --printer QUEUE or --ppd FILE"},
      {{"--printer", "KZPress", "--print"}, 2, "--print needs at least one FILE"},
  };
  // For each case, checks the exit code, checks that the message appears on standard error, and
  // checks that no job id was printed.
  for (const Case& c : cases) {
    ProgramRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("job-id"), std::string::npos) << c.message;
  }
  // A final one-second wait that captures no job shows that none of the cases reached the queue.
  EXPECT_FALSE(cups.capturedJob("KZPress", std::chrono::seconds(1)));
}
