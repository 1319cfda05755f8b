// The host's favorites commands, as a user runs them one after another: each
// goes through the panel's own dialogs, and the favorites folder holds what
// the user expects after every step.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "support/HostOutput.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class HostFavorites : public ::testing::Test {
 protected:
  // The host in a home of its own: nothing reaches the real user's folders.
  ProgramRun host(std::vector<std::string> args) {
    args.insert(args.begin(), KZ_PRINT_HOST);
    return runProgram(std::move(args), {"HOME=" + home_.path(), "XDG_DATA_HOME=" + (home_ / "data"),
                                        "XDG_CONFIG_HOME=" + (home_ / "config")});
  }
  // The favorite files under the home, by file name.
  std::vector<std::string> favoriteFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(home_ / "data"))
      if (entry.path().extension() == ".pfj" && entry.path().string().find("/Trash/") == std::string::npos)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A second run that chose the favorite saved what the first run saved,
  // apart from entries it may lack (`leftOver`) and the entry that names
  // the favorite, which the first run also stands on once it saved it.
  static void expectSameSettings(const std::string& firstOutput, const std::string& chosenOutput,
                                 const std::set<std::string>& leftOver) {
    const std::string favoriteName = "jp.co.tavrin.print.PrintSettingsTicket.FavoriteName";
    std::map<std::string, std::string> expected = savedEntries(firstOutput), got = savedEntries(chosenOutput);
    for (auto* entries : {&expected, &got}) entries->erase(favoriteName);
    for (const auto& [key, value] : expected) {
      auto found = got.find(key);
      if (found == got.end() && leftOver.count(key)) continue;
      EXPECT_TRUE(found != got.end() && found->second == value)
          << key << " = " << value << " came back as " << (found == got.end() ? "nothing" : found->second);
    }
    for (const auto& [key, value] : got) EXPECT_TRUE(expected.count(key)) << key << " = " << value;
  }

  TempFolder home_;
  TempFolder elsewhere_;
};

TEST_F(HostFavorites, SaveSelectRenameExportDeleteAndImportAsAUserWould) {
  ProgramRun save = host({"--set", "ColorModel=Gray", "--save-favorite", "Draft", "--comment", "two up"});
  ASSERT_EQ(save.exitCode, 0) << save.errors;
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Draft.pfj"});

  ProgramRun list = host({"--favorites"});
  ASSERT_EQ(list.exitCode, 0) << list.errors;
  ASSERT_TRUE(list.output.starts_with("Draft\ttwo up\t")) << list.output;
  const std::string path =
      list.output.substr(list.output.rfind('\t') + 1, list.output.size() - 1 - list.output.rfind('\t') - 1);
  EXPECT_TRUE(path.ends_with("/Draft.pfj")) << path;

  // Another setting, then the favorite again: its settings come back, and
  // the ticket names the favorite.
  ProgramRun other = host({"--set", "ColorModel=CMYK2", "--output", elsewhere_ / "changed.plist"});
  ASSERT_EQ(other.exitCode, 0) << other.errors;
  EXPECT_EQ(savedEntries(other.output)["ColorModel"], "CMYK2");
  ProgramRun chosen = host({"--settings", elsewhere_ / "changed.plist", "--favorite", "Draft"});
  ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;
  EXPECT_EQ(savedEntries(chosen.output)["ColorModel"], "Gray");
  EXPECT_EQ(savedEntries(chosen.output)["jp.co.tavrin.print.PrintSettingsTicket.FavoriteName"], path);

  ProgramRun renamed = host({"--rename-favorite", "Draft", "Final"});
  ASSERT_EQ(renamed.exitCode, 0) << renamed.errors;
  EXPECT_EQ(renamed.output, "");
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Final.pfj"});

  const std::string exported = elsewhere_ / "Shared.pfj";
  ProgramRun exportRun = host({"--export-favorite", "Final", exported});
  ASSERT_EQ(exportRun.exitCode, 0) << exportRun.errors;
  EXPECT_TRUE(fs::exists(exported));

  ProgramRun deleted = host({"--delete-favorite", "Final"});
  ASSERT_EQ(deleted.exitCode, 0) << deleted.errors;
  EXPECT_TRUE(favoriteFiles().empty());

  ProgramRun imported = host({"--import-favorite", exported, "--favorites"});
  ASSERT_EQ(imported.exitCode, 0) << imported.errors;
  EXPECT_EQ(favoriteFiles(), std::vector<std::string>{"Shared.pfj"});
  EXPECT_TRUE(imported.output.starts_with("Shared\ttwo up\t")) << imported.output;
  EXPECT_TRUE(fs::exists(exported));  // the source stays
  ProgramRun back = host({"--favorite", "Shared"});
  ASSERT_EQ(back.exitCode, 0) << back.errors;
  EXPECT_EQ(savedEntries(back.output)["ColorModel"], "Gray");
}

TEST_F(HostFavorites, RefusalsExitWithTheDialogsOwnMessage) {
  ASSERT_EQ(host({"--save-favorite", "A"}).exitCode, 0);
  ASSERT_EQ(host({"--save-favorite", "B"}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--save-favorite", "   "}, "kzprint-host: the save dialog refused the favorite    :\n  "},
      {{"--save-favorite", std::string(28, 'x')},
       "kzprint-host: the save dialog refused the favorite " + std::string(28, 'x') +
           ":\n  the name field takes at most 27 bytes\n"},
      {{"--save-favorite", "C", "--comment", std::string(256, 'c')},
       "kzprint-host: the save dialog refused the favorite C:\n  the comment field takes at most 255 "
       "bytes\n"},
      {{"--rename-favorite", "A", "B"}, "kzprint-host: the favorites manager refused to rename A:\n  "},
      {{"--delete-favorite", "Nobody"},
       "kzprint-host: the favorites manager refused to delete Nobody:\n  there is no favorite Nobody\n"},
      {{"--favorite", "Nobody"}, "kzprint-host: there is no favorite Nobody (--favorites lists them)\n"},
      {{"--comment", "x"}, "kzprint-host: --comment goes with --save-favorite NAME\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = host(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_TRUE(run.errors.starts_with(c.message)) << run.errors;
    EXPECT_EQ(run.output, "") << c.args[0];
  }
  EXPECT_EQ(favoriteFiles(), (std::vector<std::string>{"A.pfj", "B.pfj"}));
}

// Every option of the panes away from its default, set as a user sets it: a
// mode's own options while that mode is on, the 1200 dpi settings before the
// 600 dpi mode hides them, a tray's stock name with the tray on stock. Values
// of the pop-ups that list the print server's resources are the sample
// lists' entries.
const std::vector<std::string> kEveryPaneOption = {
    "ImpositionMode_ImpositionCustomMode=Template",
    "Imposition1stTray=TrayStock",
    "Imposition1stStockName=Cover board",
    "ImpositionTemplate=Booklet A5",
    "RotationAngle=Rotate180",
    "ImpositionMode_ImpositionCustomMode=Nup",
    "ImpositionNup_NumOfPages=8up",
    "ImpositionNup_Fitting=True",
    "FascicleMode=Fascicle",
    "NumberOfFascicle=24",
    "NupLayout=N",
    "ImpositionMode_ImpositionCustomMode=Booklet",
    "ImpositionBooklet_LayoutBaseFile=Right",
    "ImpositionBooklet_CreepTotalOffset=1.50",
    "ImpositionBooklet_Fitting=True",
    "ImpositionAutoDuplex=False",
    "ImpositionFormPositionWidth=5.00",
    "ImpositionFormPositionLength=-3.50",
    "ImpositionVariablePrintMode=UseForm",
    "ImpositionFormName=Letterhead",
    "ImpositionPaginationMode=Template",
    "ImpositionPaginationTemplate=Chapter numbering",
    "ImpositionWaterMark=True",
    "ImpositionWaterMarkName=SAMPLE",
    "ColorModel=CMYK2",
    "TNRGBColorCorrect=sRGBAutoScene",
    "TNSRGBAuto=True",
    "TNSRGBAutoType=Scene",
    "SpotColor=True",
    "CalibrationFile=Calib_Coated.cal",
    "DeviceLinkName=sRGB to press",
    "ColorProfile=Profile3",
    "IQImageSettingToText1200dpi=On",
    "IndividualGraphicsScreen1200dpi=Line200",
    "PrinterMode=Contone600dpi",
    "IQImageSettingToText=On",
    "IndividualGraphicsScreen=Dot150",
    "GraphicsTreatmentEx=JobText",
    "OutlineEmphasisLevel=Emphasis2",
    "MinimumLineWidthValue=0.250",
    "ImageUserAdjust=True",
    "ImageUserAdjustName=Linear",
    "TextUserAdjust=True",
    "TextUserAdjustName=Plain soft",
    "PageSize=A3",
    "PageRegion=A3",
    "TNMediaType=Thick1",
    "MediaTypeWeightValue=120",
    "ChgPrintPaperSizeType=Custom",
    "ChgPrintPaperSizeLength=320.00",
    "ChgPrintPaperSizeWidth=250.00",
    "DocumentOrientation=Landscape",
    "PrintPositionFrontWidth=1.50",
    "PrintPositionFrontLength=-2.25",
    "PrintPositionBackWidth=0.75",
    "PrintPositionBackLength=-1.00",
    "PrintPositionFrontWidthMag=101.5",
    "PrintPositionFrontLengthMag=99.0",
    "PrintPositionBackWidthMag=102.0",
    "PrintPositionBackLengthMag=98.5",
    "TNInputSlot=TrayStock",
    "StockName=Heavy gloss",
    "InputSlot=Tray2",
    "BlankPapersFrontTray=TrayStock",
    "BlankPapersFrontStockName=Front blank",
    "BlankPapersBackTray=TrayStock",
    "BlankPapersBackStockName=Back blank",
    "SeparatorsTray=TrayStock",
    "SeparatorsStockName=Tab stock",
    "SeparatorsFeeder=2",
    "CoverPageTray=Tray7",
    "OutputStacker=6",
    "RecordDiv=Sets",
    "RecordSpec=True",
    "RecordSpecNumber=25",
    "CreaseNum=5",
    "CreasePosition1=10.00",
    "CreasePosition2=50.50",
    "CreasePosition3=100.00",
    "CreasePosition4=150.25",
    "CreasePosition5=290.00",
    "CreaseDirection1=Mountain",
    "CreaseDirection2=Mountain",
    "CreaseDirection3=Mountain",
    "CreaseDirection4=Mountain",
    "CreaseDirection5=Mountain",
    "CreasePressureLevel1=Level1",
    "CreasePressureLevel2=Level2",
    "CreasePressureLevel3=Level4",
    "CreasePressureLevel4=Level5",
    "CreasePressureLevel5=Level1",
    "TopAndTailTrimFinishSize=280.00",
    "TopAndTailTrimFrontCutSize=5.00",
    "TopAndTailTrimRearCutSize=7.50",
    "TrimmerCutSize=3.00",
    "TrimmerFinishedSize=200.00",
    "VariablePrintMode=UseForm",
    "FormName=Order form",
    "FormPositionWidth=-4.00",
    "FormPositionLength=2.50",
    "PaginationMode=Template",
    "PaginationTemplate=Chapter numbering",
    "WaterMark=True",
    "WaterMarkName=COPY",
    "MemoComment=True",
    "MemoCommentContent=Proof for the client",
    "MemoFont=Courier-Bold",
    "OptionMemo=True",
    "OptionMemoFile=Draft",
    "UserDefineMemo=True",
    "UserDefineMemoFile=Account number",
    "JobFolderName=営業部",
    "LogicalPageRangeMode=Appoint",
    "LogicalPageRange=1-3,5",
    "PhysicalPageRangeMode=Appoint",
    "PhysicalPageRange=2-4",
    "MailNotifyJobEnd=True",
    "MailAddress=ops@example.com",
    "RscPassword=rsc-secret",
    "AuthJobPassword=auth42",
};

// The main panel's own settings and those of its two tray-selection windows
// (their controls are option controls like the panes'), away from their
// defaults; the automatic paper type is one of the print server's papers,
// which the panel adds to the list.
const std::vector<std::string> kEveryMainPanelSetting = {
    "PagePrintOnCenter=True",
    "StapleMode=TopLeftCorner",
    "Fold=BifoldInside",
    "OutputTray=Stackertray",
    "OffsetMode=OffsetSet",
    "PaperTypeD=CustomPaper3",
    "PaperTypeCustomName=Heavy gloss 300",
    "MediaTypeSequence=12",
    "PaperColor=StockCustom",
    "PaperColorCustomName=Ivory",
    "MediaTypeWeight=Weight3",
    "PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_MediaTypePreprintedBypass_"
    "MediaTypeDrilledBypass_PaperTypeCustomNumberBypass=Coated_False_Gloss_False_False_0",
    "MediaTypeSequenceBypass=3",
    "PaperColorBypass=Pink",
    "MediaTypeWeightBypass=Weight2",
    "AutoTraySettingToBypass=True",
};

TEST_F(HostFavorites, AFavoriteBringsBackEveryOptionOfThePanes) {
  const std::string ticket = "jp.co.tavrin.print.PrintSettingsTicket.";
  struct Case {
    const char* favorite;
    std::vector<std::string> more;
    // Entries the second run may lack: N-up sets no creep or back margin, so
    // a first run that went through other modes keeps the ones an earlier
    // conversion of its session wrote; they are no setting of the user's.
    std::set<std::string> leftOver;
  } cases[] = {
      // Secure print refuses a saved file, so each case has one of the two.
      {"Booklet", {"SecurityPrint=True", "SecurityPrintPassword=1234"}, {}},
      {"Nup",
       {"ImpositionMode_ImpositionCustomMode=Nup", "TNSaveFile=TIFF1200dpi"},
       {ticket + "BackMargin", ticket + "CreepTotalOffset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favorite);
    std::vector<std::string> args = {"--copies", "7"};
    for (const std::vector<std::string>* list : {&kEveryPaneOption, &kEveryMainPanelSetting, &c.more})
      for (const std::string& setting : *list) args.insert(args.end(), {"--set", setting});
    args.insert(args.end(), {"--save-favorite", c.favorite});
    ProgramRun first = host(args);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ProgramRun chosen = host({"--favorite", c.favorite});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;

    const std::map<std::string, std::string> expected = savedEntries(first.output);
    ASSERT_GT(expected.size(), 150u);
    // The first run took the main panel's settings (a PPD option's under its
    // own name, the panel's own as its entry) and the copies.
    for (const std::string& setting : kEveryMainPanelSetting) {
      const std::string key = setting.substr(0, setting.find('=')), value = setting.substr(key.size() + 1);
      auto found = expected.find(key);
      if (found == expected.end()) found = expected.find(ticket + key);
      EXPECT_TRUE(found != expected.end() && found->second == value) << setting;
    }
    EXPECT_EQ(expected.at(ticket + "NumCopies"), "7");
    expectSameSettings(first.output, chosen.output, c.leftOver);
  }
}

TEST_F(HostFavorites, AFavoriteBringsBackThePrintDialogsCopiesCollationAndTwoSidedSetting) {
  struct Case {
    const char* favorite;
    std::vector<std::string> controls;
    std::map<std::string, std::string> shown;
  } cases[] = {
      {"Long edge",
       {"--copies", "3", "--collate", "no", "--duplex", "DuplexNoTumble"},
       {{"com.apple.print.PrintSettings.PMCopies", "3"},
        {"com.apple.print.PrintSettings.PMCopyCollate", "False"},
        {"com.apple.print.PrintSettings.PMDuplexing", "2"}}},
      {"Short edge",
       {"--copies", "12", "--collate", "yes", "--duplex", "DuplexTumble"},
       {{"com.apple.print.PrintSettings.PMCopies", "12"},
        {"com.apple.print.PrintSettings.PMCopyCollate", "True"},
        {"com.apple.print.PrintSettings.PMDuplexing", "3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favorite);
    std::vector<std::string> args = c.controls;
    args.insert(args.end(), {"--save-favorite", c.favorite});
    ProgramRun first = host(args);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    for (const auto& [key, value] : c.shown) EXPECT_EQ(savedEntries(first.output)[key], value) << key;
    ProgramRun chosen = host({"--favorite", c.favorite});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;
    expectSameSettings(first.output, chosen.output, {});
  }
}

}  // namespace
