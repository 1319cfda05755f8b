/*
 * Tests how a PPD's chunked, base64-encoded, deflated data attributes are read back, both directly
 * through KvmoPDEByCocoa::ppdxReadData and PpdDataAttributeReader::readData, and through the
 * panel's PanePlugInMgr getters and sendCommand. Each test builds its own host PPD with
 * hostPpdWith, fills it with attribute lines from the fixture's chunking helpers, and checks the
 * returned bytes, the size written back, the errors logged and any ReportLevels commands sent to
 * the printer. Tests that lower the toolkit version must set it back to kToolkitVersionCurrent,
 * because later reads and panel creation depend on it.
 */
#include <gtest/gtest.h>

#include "entry/PanelFixture.h"
#include "options/PpdDataAttributeReader.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/Toolkit.h"

using namespace ComTavRinKZ2M4_Plugin;
using namespace entry_tests;
using platform::Value;

namespace {

// Fixture that lets a test swap the host PPD for one made from its own attribute lines.
class DeviceDataRead : public PanelFixture {
 protected:
  // Replaces the host's PPD with one whose body holds the given attribute lines.
  ppd_file_t* hostPpdWith(const std::string& lines) {
    // The counter gives every PPD written by one test its own file name, so host1.ppd, host2.ppd
    // and so on never overwrite a file that is still open.
    std::string path = tmp / ("host" + std::to_string(++count_) + ".ppd");
    writeFile(path, minimalPpd(lines));
    // openHostPpd replaces the fixture's ppd, so the pointer returned here is only good until the
    // next call to hostPpdWith.
    openHostPpd(path);
    return ppd.get();
  }
  std::optional<std::string> read(ppd_file_t* p, const char* name, std::size_t* size) {
    return KvmoPDEByCocoa::ppdxReadData(p, name, size);
  }
  // Starts at 0 and is incremented before use, so the first file is host1.ppd.
  int count_ = 0;
};

}  // namespace

// The fixture's own PPD carries the sample lists, so each getter must return exactly the property
// list stored under product/lists.
TEST_F(DeviceDataRead, SampleListsReadThroughTheManager) {
  auto panel = makePanel();
  auto stackers = panel->panePlugInMgr()->getStackerInfoList();
  ASSERT_TRUE(stackers);
  auto expected = platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/lists/StackerInfoList.plist");
  EXPECT_EQ(*stackers, *expected);
  auto fonts = panel->panePlugInMgr()->getFontList();  // several chunks
  ASSERT_TRUE(fonts);
  EXPECT_EQ(*fonts, *platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/lists/Font.plist"));
}

TEST_F(DeviceDataRead, ChunkNumbersMustRunWithoutGaps) {
  // Chunks 0000, 0001 and 0003 of a stream long enough to need three: the
  // read stops before the gap.
  std::string big;
  // The varied numbers keep the deflated stream long enough to need at least three chunks, which
  // the next assertion requires.
  for (int i = 0; i < 200; ++i) big += std::to_string(i * 7919 % 10007) + ",";
  auto bigChunks = chunked(deflateBytes(big));
  ASSERT_GE(bigChunks.size(), 3u);
  // Chunks 0 and 1 keep their numbers and the third is renumbered to 3, so chunk 2 is missing.
  std::vector<std::pair<unsigned, std::string>> withGap{bigChunks[0], bigChunks[1], {3, bigChunks[2].second}};
  // The size starts at a nonzero value so the test shows that the reader overwrites it.
  std::size_t size = 99;
  auto partial = read(hostPpdWith(attributeLines("Font", withGap)), "Font", &size);
  ASSERT_TRUE(partial);
  EXPECT_GT(size, 0u);
  EXPECT_LT(size, big.size());
  // What was read must be an exact prefix of the original text, cut at the point where inflating
  // stopped.
  EXPECT_EQ(std::string(partial->data(), size), big.substr(0, size));

  // A set that starts at 0001 reads as no data.
  size = 99;
  // Chunk numbering here starts at 1, so no 0000 attribute exists and the size must be reset to 0.
  EXPECT_EQ(read(hostPpdWith(attributeLines("Font", chunked(deflateBytes(big), 1))), "Font", &size),
            std::nullopt);
  EXPECT_EQ(size, 0u);
}

TEST_F(DeviceDataRead, InvalidBase64EndsTheReadWithTheChunksBefore) {
  std::string big;
  for (int i = 0; i < 300; ++i) big += std::to_string(i * 104729 % 99991) + ";";
  auto chunks = chunked(deflateBytes(big));
  ASSERT_GE(chunks.size(), 2u);
  // Chunk 0 is valid, chunk 0001 holds text that is not base64, and a valid chunk follows as
  // number 2; only chunk 0's inflated bytes may come back.
  std::string lines = attributeLines("DeviceList", {chunks[0]}) + "*DeviceList0001: \"!!!!\"\n" +
                      attributeLines("DeviceList", {{2, chunks[1].second}});
  std::size_t size = 0;
  auto data = read(hostPpdWith(lines), "DeviceList", &size);
  ASSERT_TRUE(data);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(std::string(data->data(), size), big.substr(0, size));
}

TEST_F(DeviceDataRead, BytesAfterTheEndOfTheStreamDoNotHangTheRead) {
  std::string xml = "<plist><array><string>9</string></array></plist>";
  // Extra bytes follow the end of the deflate stream in the same chunk; the read must finish and
  // return just the XML.
  std::string lines = attributeLines("StackerInfoList", {{0, deflateBytes(xml) + "trailing garbage"}});
  std::size_t size = 0;
  auto data = read(hostPpdWith(lines), "StackerInfoList", &size);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->data(), size), xml);
  // The returned buffer holds one NUL byte right after the reported size.
  EXPECT_EQ((*data)[size], '\0');
}

TEST_F(DeviceDataRead, ABaseNameTooLongForItsChunkNumberReadsNothing) {
  // The attribute is written with 37 characters and three digits, which is exactly 40 characters;
  // a name cut to 40 characters would wrongly match it, so nothing may be found.
  std::string name(37, 'N');  // 37 + 4 digits > 40: the cut would drop the chunk number
  std::string lines = "*" + name.substr(0, 37) + "000: \"" + base64(deflateBytes("x")) + "\"\n";
  std::size_t size = 5;
  EXPECT_EQ(read(hostPpdWith(lines), name.c_str(), &size), std::nullopt);
  EXPECT_EQ(size, 0u);
  // 36 characters still fit with their digits.
  std::string fits(36, 'M');
  // 36 characters plus the four chunk digits make exactly 40, which still reads correctly.
  auto data = read(hostPpdWith(attributeLines(fits, {{0, deflateBytes("ok")}})), fits.c_str(), &size);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->data(), size), "ok");
}

TEST_F(DeviceDataRead, InflateErrorsAreReportedAndTheNextChunkRead) {
  // zlib keeps refusing a stream once it has refused it: every chunk after
  // the first error is still fed, and each reports its error.
  platform::LogCapture errors(platform::LogChannel::StandardError);
  std::size_t size = 0;
  // Outcome collects how many chunks were fed and how many inflate calls failed.
  PpdDataAttributeReader::Outcome met;
  auto data = PpdDataAttributeReader::readData(
      hostPpdWith(attributeLines("Font", {{0, "not a zlib stream at all"}, {1, "nor this"}, {2, "x"}})),
      "Font", &size, &met);
  // Even when every chunk fails, a buffer is returned, with size 0.
  ASSERT_TRUE(data);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(met.chunks, 3u);
  EXPECT_EQ(met.inflateErrors, 3);
  ASSERT_EQ(errors.lines().size(), 3u);
  // rfind with position 0 tests for the prefix; -3 is zlib's Z_DATA_ERROR.
  for (const std::string& line : errors.lines())
    EXPECT_EQ(line.rfind("ERROR: inflate returned -3 (", 0), 0u) << line;
}

TEST_F(DeviceDataRead, OutputStopsGrowingAtTheCap) {
  // 20 MB of zeros deflate to about 20 kB: many chunks of one stream.
  std::string zeros(20u << 20, '\0');
  std::size_t size = 0;
  auto data =
      read(hostPpdWith(attributeLines("CalibFile", chunked(deflateBytes(zeros)))), "CalibFile", &size);
  ASSERT_TRUE(data);
  // Output must pass 16777215 bytes but overshoot it by at most 2048, and the buffer holds one
  // extra byte for the trailing NUL.
  EXPECT_GT(size, 16777215u);
  EXPECT_LE(size, 16777215u + 2048u);
  EXPECT_EQ(data->size(), size + 1);
}

TEST_F(DeviceDataRead, NothingWithoutPpdOrName) {
  std::size_t size = 7;
  // A null PPD gives no data and sets the size to 0; a null name or a missing attribute also gives
  // no data.
  EXPECT_EQ(read(nullptr, "Font", &size), std::nullopt);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(read(ppd.get(), nullptr, &size), std::nullopt);
  EXPECT_EQ(read(ppd.get(), "NoSuchList", &size), std::nullopt);
}

TEST_F(DeviceDataRead, OlderSystemsAskThePrinterFirst) {
  auto panel = makePanel();
  std::vector<std::string> titles;
  // Records the title of every printer command; each command must be ReportLevels and reports
  // success.
  printer->setCommandFilter(
      [&](const std::string& command, const std::optional<std::string>& title, const platform::Dictionary*) {
        EXPECT_EQ(command, "ReportLevels");
        titles.push_back(title.value_or(""));
        return 0;
      });
  platform::LogCapture log;
  platform::setToolkitVersionNumber(1187);  // before 10.9
  auto list = panel->sendCommand("StackerInfoList");
  // The version is set back before the checks so no later step runs with the old value.
  platform::setToolkitVersionNumber(platform::kToolkitVersionCurrent);
  EXPECT_TRUE(list);
  EXPECT_EQ(titles, std::vector<std::string>{"StackerInfoList"});
  EXPECT_TRUE(log.contains("### ### return 0"));
  titles.clear();
  // At the current version the same command reads the PPD without asking the printer.
  panel->sendCommand("StackerInfoList");
  EXPECT_TRUE(titles.empty());
}

TEST_F(DeviceDataRead, DataThatIsNotAPropertyListGivesNothing) {
  auto panel = makePanel();
  hostPpdWith(attributeLines("JobFolder", {{0, deflateBytes("plain text, not a plist")}}));
  // The callback is pointed at the new PPD so that sendCommand reads the JobFolder data from it.
  callback->setPpdFile(ppd.get());
  // The data inflates correctly but does not parse as a property list, so the command returns
  // nothing.
  EXPECT_EQ(panel->sendCommand("JobFolder"), std::nullopt);
}

TEST_F(DeviceDataRead, EveryGetterReadsItsListByNameAndGetAllListReadsThemInOrder) {
  auto panel = makePanel();
  auto manager = panel->panePlugInMgr();
  std::vector<std::string> titles;
  printer->setCommandFilter(
      [&](const std::string&, const std::optional<std::string>& title, const platform::Dictionary*) {
        titles.push_back(title.value_or(""));
        return 0;
      });
  platform::LogCapture log;
  // Before 10.9 every read names its list to the printer.
  platform::setToolkitVersionNumber(1187);
  // The destructor sets the version back even if an ASSERT returns from the test early.
  struct Restore {
    ~Restore() { platform::setToolkitVersionNumber(platform::kToolkitVersionCurrent); }
  } restore;
  // getAllList must ask for each list exactly once, in the order below.
  manager->getAllList();
  const std::vector<std::string> allListOrder{"CalibFile",
                                              "DeviceLinkFile",
                                              "UserTrcProfile",
                                              "DensityAdjustProfile",
                                              "Font",
                                              "JobResource-IMPOSITION",
                                              "JobResource-NORMALIZER",
                                              "JobResource-TRAPPING",
                                              "JobResource-WATERMARK",
                                              "JobResource-FORM",
                                              "JobResource-PAGENATION",
                                              "JobResource-CUSTOM_NOTE",
                                              "JobResource-NOTE",
                                              "PrePostDevice",
                                              "JobFolder",
                                              "DeviceList",
                                              "FeederInfoList",
                                              "StackerInfoList"};
  EXPECT_EQ(titles, allListOrder);

  using Getter = std::optional<platform::Value> (PanePlugInMgr::*)();
  // Pairs each getter with the list name it must send and read; the order here differs from
  // getAllList's.
  const std::pair<Getter, const char*> getters[] = {
      {&PanePlugInMgr::getStackerInfoList, "StackerInfoList"},
      {&PanePlugInMgr::getFeederInfoList, "FeederInfoList"},
      {&PanePlugInMgr::getDeviceList, "DeviceList"},
      {&PanePlugInMgr::getJobFolderList, "JobFolder"},
      {&PanePlugInMgr::getPrePostDeviceList, "PrePostDevice"},
      {&PanePlugInMgr::getNoteFileList, "JobResource-NOTE"},
      {&PanePlugInMgr::getCustomNoteFileList, "JobResource-CUSTOM_NOTE"},
      {&PanePlugInMgr::getPagenationFileList, "JobResource-PAGENATION"},
      {&PanePlugInMgr::getFormFileList, "JobResource-FORM"},
      {&PanePlugInMgr::getWaterMarkFileList, "JobResource-WATERMARK"},
      {&PanePlugInMgr::getTrappingFileList, "JobResource-TRAPPING"},
      {&PanePlugInMgr::getNormalizerFileList, "JobResource-NORMALIZER"},
      {&PanePlugInMgr::getImpositionFileList, "JobResource-IMPOSITION"},
      {&PanePlugInMgr::getFontList, "Font"},
      {&PanePlugInMgr::getDensityAdjustProfileList, "DensityAdjustProfile"},
      {&PanePlugInMgr::getUserTrcProfileList, "UserTrcProfile"},
      {&PanePlugInMgr::getDeviceLinkFileList, "DeviceLinkFile"},
      {&PanePlugInMgr::getCalibFileList, "CalibFile"},
  };
  for (const auto& [getter, name] : getters) {
    titles.clear();
    // Calls the member function through the pointer on the manager object.
    auto list = (manager.get()->*getter)();
    EXPECT_EQ(titles, std::vector<std::string>{name});
    // Every getter reads the PPD anew and answers the stored list.
    ASSERT_TRUE(list) << name;
    EXPECT_EQ(*list, *platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/lists/" + std::string(name) +
                                                       ".plist"))
        << name;
  }
}

TEST_F(DeviceDataRead, NetworkDataCountsAsInitializedOnlyOnceThePanelWillShow) {
  auto panel = makePanel();
  // Network data counts as initialized only after willShow, not as soon as the panel is created.
  EXPECT_FALSE(panel->panePlugInMgr()->isInitializedNetworkData());
  panel->willShow();
  EXPECT_TRUE(panel->panePlugInMgr()->isInitializedNetworkData());
}

TEST_F(DeviceDataRead, CreatingAPanelReadsEveryListOnlyOnOlderSystems) {
  // A list that cannot be inflated shows on standard error whenever it is read.
  hostPpdWith(attributeLines("CalibFile", {{0, "not a zlib stream at all"}}));
  {
    // Scoped so that this capture ends before the second panel is created.
    platform::LogCapture errors(platform::LogChannel::StandardError);
    auto panel = makePanel();
    EXPECT_TRUE(errors.lines().empty());
  }
  // Before 10.9 each read asks the printer for its list first, so creation
  // still reads them all.
  platform::setToolkitVersionNumber(1187);
  struct Restore {
    ~Restore() { platform::setToolkitVersionNumber(platform::kToolkitVersionCurrent); }
  } restore;
  platform::LogCapture errors(platform::LogChannel::StandardError);
  auto panel = makePanel();
  // Exactly one line is expected: the bad CalibFile, read once during creation.
  EXPECT_EQ(errors.lines().size(), 1u);
}
