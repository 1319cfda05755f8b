// The served page's Print button: the command line names the queue and the
// files, the page only asks for the job.
#include <gtest/gtest.h>

#include "support/PrivateCups.h"
#include "support/TempFolder.h"
#include "web/ServedPanel.h"

namespace {

const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";

std::string printButton(const ServedPanelProcess& host) { return elementTag(host.get("/").body, "kz-print"); }

TEST(PanelServerPrint, PrintSavesThenSubmitsTheCommandLinesFilesAndShowsTheJob) {
  PrivateCups cups;
  ASSERT_TRUE(cups.running()) << cups.log();
  auto failure = cups.addQueue("KZWeb", kSamplePpd);
  ASSERT_FALSE(failure) << *failure;
  TempFolder tmp;
  const std::string document = tmp / "report.pdf";
  writeFile(document, kSmallPdf);
  writeFile(tmp / "other.pdf", "%PDF-1.4\nnot this one\n");

  ServedPanelProcess host({"--printer", "KZWeb", "--print", document, "--set", "ColorModel=Gray"});
  ASSERT_FALSE(host.base().empty()) << host.url();
  const std::string button = printButton(host);
  ASSERT_FALSE(button.empty());
  EXPECT_EQ(button.find(" hidden"), std::string::npos) << button;

  // Whatever else the page sends, the job is the command line's file.
  HttpAnswer printed = host.post("/print", {{"file", tmp / "other.pdf"}, {"arg", tmp / "other.pdf"}});
  ASSERT_EQ(printed.status, 200) << printed.body;
  const std::string job = attribute(elementTag(printed.body, "kz-job"), "data-job-id");
  EXPECT_TRUE(job.starts_with("KZWeb-")) << printed.body;
  EXPECT_NE(printed.body.find("ColorModel = Gray"), std::string::npos) << "the print saves first";
  auto captured = cups.capturedJob("KZWeb");
  ASSERT_TRUE(captured) << cups.log();
  EXPECT_NE(captured->find(kSmallPdf), std::string::npos);
  EXPECT_EQ(captured->find("not this one"), std::string::npos);
  EXPECT_NE(captured->find("ColorModel"), std::string::npos) << "the job carries the saved ticket";

  // Not while a dialog waits; the page shows why.
  const std::string details =
      idWith(host.get("/view").body, "data-action", "clickedShowDetailedSettingsButton:");
  ASSERT_EQ(host.act(details, "click").status, 200);
  HttpAnswer refused = host.post("/print", {});
  EXPECT_EQ(refused.status, 409);
  EXPECT_NE(refused.body.find("id=\"kz-message\""), std::string::npos);
  EXPECT_EQ(refused.body.find("id=\"kz-job\""), std::string::npos);
}

TEST(PanelServerPrint, WithoutQueueAndFilesThereIsNothingToPrint) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty()) << host.url();
  EXPECT_NE(printButton(host).find(" hidden"), std::string::npos);
  HttpAnswer refused = host.post("/print", {});
  EXPECT_EQ(refused.status, 404);
  // Like every other POST, it needs the token.
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/print", "POST", {"Cookie: " + host.cookie()}).status,
            403);
}

}  // namespace
