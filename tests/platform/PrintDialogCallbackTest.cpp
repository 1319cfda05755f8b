/*
 * Tests PrintDialogCallback against a small PPD offering one StapleMode option with the choices
 * None and TopLeft. Each test gets a fresh temporary folder holding that PPD, a PpdHandle opened
 * on it, and a callback built over a shared PrintSettings, a new PrintSession and the PPD, so each
 * willChangePPDOptionKeyValue call can be checked both in the PPD's marked choice and in the
 * settings. Refused choices, the mode that answers false, a callback without a PPD, and
 * PpdHandle's open errors and move follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/print/PpdHandle.h"
#include "platform/print/PrintDialogCallback.h"

using namespace platform;
using namespace platform::print;

namespace {

const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KZTEST.PPD"
*Manufacturer: "Test"
*Product: "(KZ Test)"
*ModelName: "KZ Test"
*ShortNickName: "KZ Test"
*NickName: "KZ Test"
*PSVersion: "(3010.000) 0"
*OpenUI *StapleMode/Staple: PickOne
*DefaultStapleMode: None
*StapleMode None/Off: ""
*StapleMode TopLeft/Top Left: ""
*CloseUI: *StapleMode
)PPD";
// CUPS 2 deprecates the PPD API; the test reads back what the callback marked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::string markedChoice(ppd_file_t* ppd, const char* keyword) {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd, keyword);
  // Gives an empty string when the PPD has no marked choice for the keyword.
  return choice ? choice->choice : "";
}
#pragma GCC diagnostic pop

class PrintDialogCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/kz-callback-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // opened below.
    std::ofstream(dir + "/test.ppd") << kPpd;
    std::string error;
    ppd = PpdHandle::open(dir + "/test.ppd", &error);
    // An ASSERT in SetUp ends the test early when the PPD does not open, printing the handle's
    // error.
    ASSERT_TRUE(ppd) << error;
    callback = std::make_unique<PrintDialogCallback>(settings, std::make_shared<PrintSession>(), ppd.get());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string dir;
  PpdHandle ppd;
  std::shared_ptr<PrintSettings> settings = std::make_shared<PrintSettings>();
  // Declared last so it is destroyed before ppd, whose raw pointer it was given.
  std::unique_ptr<PrintDialogCallback> callback;
};

TEST_F(PrintDialogCallbackTest, MarksTheChoiceInThePpdAndTheSettings) {
  EXPECT_EQ(markedChoice(ppd.get(), "StapleMode"), "None");  // defaults marked on open
  EXPECT_EQ(callback->ppdFile(), ppd.get());
  EXPECT_EQ(callback->printSettings(), settings);

  EXPECT_TRUE(callback->willChangePPDOptionKeyValue("StapleMode", "TopLeft"));
  EXPECT_EQ(markedChoice(ppd.get(), "StapleMode"), "TopLeft");
  EXPECT_EQ(*settings->find("StapleMode"), Value("TopLeft"));
}

TEST_F(PrintDialogCallbackTest, RefusesWhatThePpdDoesNotOffer) {
  struct Case {
    const char* keyword;
    const char* choice;
  } cases[] = {{"StapleMode", "Saddle"}, {"NoSuchOption", "TopLeft"}, {"", "TopLeft"}, {"StapleMode", ""}};
  // An unknown choice, an unknown keyword, an empty keyword and an empty choice are each refused.
  for (const auto& c : cases) {
    EXPECT_FALSE(callback->willChangePPDOptionKeyValue(c.keyword, c.choice)) << c.keyword << "=" << c.choice;
  }
  // None of the refusals moved the PPD off its default or stored a setting.
  EXPECT_EQ(markedChoice(ppd.get(), "StapleMode"), "None");
  EXPECT_TRUE(settings->entries().empty());
}

TEST_F(PrintDialogCallbackTest, TicketModeHandsNothingOver) {
  callback->setAnswersWillChangePPDOptionKeyValue(false);
  EXPECT_FALSE(callback->answersWillChangePPDOptionKeyValue());
  EXPECT_FALSE(callback->willChangePPDOptionKeyValue("StapleMode", "TopLeft"));
  EXPECT_EQ(markedChoice(ppd.get(), "StapleMode"), "None");
  EXPECT_TRUE(settings->entries().empty());
}

TEST_F(PrintDialogCallbackTest, WithoutAPpdOnlyTheSettingsChange) {
  callback->setPpdFile(nullptr);
  // Without a PPD there is nothing to check the choice against, so any text is stored in the
  // settings.
  EXPECT_TRUE(callback->willChangePPDOptionKeyValue("StapleMode", "Anything"));
  EXPECT_EQ(*settings->find("StapleMode"), Value("Anything"));
  EXPECT_EQ(markedChoice(ppd.get(), "StapleMode"), "None");
}

TEST_F(PrintDialogCallbackTest, PpdHandleReportsFilesItCannotOpen) {
  std::ofstream(dir + "/broken.ppd") << "this is no PPD\n";
  for (std::string path : {dir + "/missing.ppd", dir + "/broken.ppd"}) {
    std::string error;
    PpdHandle handle = PpdHandle::open(path, &error);
    EXPECT_FALSE(handle) << path;
    // The message names the path both for a missing file and for one that is not a PPD.
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  PpdHandle moved = std::move(ppd);
  // Moving leaves the source handle empty.
  EXPECT_FALSE(ppd);
  EXPECT_TRUE(moved);
}

}  // namespace
