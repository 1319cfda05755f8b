/*
 * Tests CustomEntryCodec, which stores each print option either as a PPD choice handed on to the
 * dialog or as an escaped custom entry in the print settings. The fixture opens the sample PPD and
 * wires the codec to that PPD's option lookup. It also wires it to a map that records what is
 * handed to the dialog, so each test can see both sides. Restoring is checked for the order in
 * which custom entries, a PPD dictionary and the PPD's marked choices replace the values given.
 */
#include <gtest/gtest.h>

#include "entry/CustomEntryCodec.h"
#include "entry/PanelFixture.h"
#include "entry/PrintSettingsStore.h"
#include "options/PpdFileExt.h"
#include "platform/print/PrintSettings.h"

using ComTavRinKZ2M4_Plugin::CustomEntryCodec;
using ComTavRinKZ2M4_Plugin::PpdFileExt;
using ComTavRinKZ2M4_Plugin::PrintSettingsStore;
using platform::Dictionary;
using platform::Value;
namespace ps = platform::print;

// escape writes percent, comma and apostrophe as %x plus two hex digits and leaves other text as
// it is, multibyte characters included. The cases whose plain text already looks escaped show that
// unescape reads each sequence once, left to right: %x25x27 gives back %x27, not an apostrophe.
TEST(CustomEntryCodec, OneScanEachWayReadsBackExactly) {
  struct Case {
    const char* plain;
    const char* escaped;
  } cases[] = {{"50%,'a'", "50%x25%x2C%x27a%x27"},
               {"%x27", "%x25x27"},
               {"%x25", "%x25x25"},
               {"%x2C,", "%x25x2C%x2C"},
               {"", ""},
               {"plain", "plain"},
               {"日本,語", "日本%x2C語"},
               {"%%", "%x25%x25"}};
  for (const auto& k : cases) {
    EXPECT_EQ(CustomEntryCodec::escape(k.plain), k.escaped);
    EXPECT_EQ(CustomEntryCodec::unescape(k.escaped), k.plain);
  }
}

namespace {

// The sample printer's PPD as the dialog holds it, print settings and a codec
// that hands PPD choices to the dialog the way the panel does.
class CustomEntryCodecFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ppd = ps::PpdHandle::open(entry_tests::kSamplePpd, &error);
    ASSERT_TRUE(ppd) << error;
    ppdFile = std::make_unique<PpdFileExt>(ppd.get());
    callback = std::make_shared<ps::PrintDialogCallback>(settings, nullptr, ppd.get());
    store = PrintSettingsStore::make(callback, true, "client");
    codec = std::make_unique<CustomEntryCodec>(
        *store,
        [this](std::string_view key, std::optional<std::string_view> choice) {
          // With a choice, asks whether the PPD offers that choice for the key. Without one, asks
          // only whether the key is a PPD option at all.
          return choice ? ppdFile->isExists(key, *choice) : ppdFile->isExists(key);
        },
        [this](const std::string& key, const std::string& choice) { handedToDialog[key] = choice; });
  }

  // The stored custom entry for a key, found under the store's custom-key form, or null when there
  // is none.
  const Value* custom(const std::string& key) const {
    return settings->find(PrintSettingsStore::customKey(key));
  }

  ps::PpdHandle ppd;
  std::unique_ptr<PpdFileExt> ppdFile;
  std::shared_ptr<ps::PrintSettings> settings = std::make_shared<ps::PrintSettings>();
  std::shared_ptr<ps::PrintDialogCallback> callback;
  std::unique_ptr<PrintSettingsStore> store;
  std::unique_ptr<CustomEntryCodec> codec;
  Dictionary handedToDialog;
  // Defaults are known for only two options. An invalid OutputTray therefore falls back to Auto,
  // while an invalid Fold falls back to nothing.
  const Dictionary defaults{{"OutputTray", Value("Auto")}, {"StapleMode", Value("None")}};
};

}  // namespace

TEST_F(CustomEntryCodecFixture, AChoiceGoesToThePpdAnythingElseToACustomEntry) {
  struct Case {
    const char* key;
    Value value;
    const char* customEntry;  // stored form; none: no entry
    const char* ppdChoice;    // handed on; none: nothing
  } cases[] = {
      {"StapleMode", Value("TopLeftCorner"), nullptr, "TopLeftCorner"},  // a valid choice
      {"PagePrintOnCenter", Value(true), nullptr, "True"},               // booleans travel as text
      {"OutputTray", Value("NotATray"), "NotATray", "Auto"},             // invalid: the PPD gets the default
      {"Fold", Value("NoSuchFold"), "NoSuchFold", nullptr},              // invalid, no default known
      {"Comment", Value("50%,'a'"), "50%x25%x2C%x27a%x27", nullptr},     // not a PPD option
      {"Copies", Value(3), "3", nullptr},
  };
  // An earlier save left a custom entry for an option that now holds a real choice.
  ps::PMPrintSettingsSetValue(settings.get(), PrintSettingsStore::customKey("StapleMode"), Value("Bogus"));
  // The record of handed-on choices is cleared before each save. StapleMode's pre-set Bogus entry
  // is expected to be gone after a valid choice, so saving a PPD choice removes a stale custom
  // entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    handedToDialog.clear();
    codec->saveOption(nullptr, c.key, c.value, &defaults, nullptr);
    if (c.customEntry) {
      ASSERT_TRUE(custom(c.key));
      EXPECT_EQ(*custom(c.key), Value(c.customEntry));
    } else {
      EXPECT_EQ(custom(c.key), nullptr);
    }
    Dictionary expected;
    if (c.ppdChoice) expected[c.key] = c.ppdChoice;
    EXPECT_EQ(handedToDialog, expected);
  }
}

TEST_F(CustomEntryCodecFixture, WithAPpdDictionaryChoicesGoIntoItAndNonPpdKeysLeaveIt) {
  Dictionary ppdDictionary{{"Comment", Value("stale")}, {"Unrelated", Value("kept")}};
  // Given a PPD dictionary, choices go into it instead of to the dialog, and an invalid choice
  // goes in as its default. A saved key that is not a PPD option is removed from the dictionary,
  // while keys not being saved stay.
  codec->saveOptions(
      nullptr,
      Dictionary{
          {"StapleMode", Value("TopEdge")}, {"OutputTray", Value("NotATray")}, {"Comment", Value("c")}},
      &defaults, &ppdDictionary);
  EXPECT_EQ(ppdDictionary, (Dictionary{{"OutputTray", Value("Auto")},
                                       {"StapleMode", Value("TopEdge")},
                                       {"Unrelated", Value("kept")}}));
  EXPECT_TRUE(handedToDialog.empty());
  EXPECT_EQ(*custom("Comment"), Value("c"));
}

TEST_F(CustomEntryCodecFixture, WithoutADialogChoicesAreDropped) {
  // With no dialog callback and a lookup that calls every key a PPD choice, the choice has nowhere
  // to go and no custom entry is written either.
  CustomEntryCodec ticketMode(
      *store, [](auto, auto) { return true; }, nullptr);
  ticketMode.saveOption(nullptr, "StapleMode", Value("TopEdge"), &defaults, nullptr);
  EXPECT_TRUE(settings->entries().empty());
}

TEST_F(CustomEntryCodecFixture, RestoreTakesTheCustomEntryThenTheDictionaryThenTheMarkedChoice) {
  // Marks choices in the PPD through the callback, the last source restoreOptions falls back to.
  ASSERT_TRUE(callback->willChangePPDOptionKeyValue("StapleMode", "LeftEdge"));
  ASSERT_TRUE(callback->willChangePPDOptionKeyValue("OutputTray", "Stackertray"));
  store->setCustomString(nullptr, "Comment", std::string("%x27"));
  store->setCustomString(nullptr, "StapleMode", std::string("Bogus"));
  const Dictionary ppdDictionary{{"StapleMode", Value("TopEdge")}, {"Fold", Value("BifoldInside")}};
  Dictionary printOption{{"Comment", Value("")},
                         {"StapleMode", Value("None")},
                         {"Fold", Value("None")},
                         {"OutputTray", Value("Auto")},
                         {"Absent", Value("default")}};
  // Expected order per key: a custom entry wins (Comment, and StapleMode's Bogus over the
  // dictionary's TopEdge), then the dictionary (Fold), then the PPD's marked choice (OutputTray).
  // A key none of them knows keeps its value (Absent).
  codec->restoreOptions(nullptr, printOption, &ppdDictionary, ppdFile.get());
  EXPECT_EQ(printOption, (Dictionary{{"Absent", Value("default")},
                                     {"Comment", Value("%x27")},
                                     {"Fold", Value("BifoldInside")},
                                     {"OutputTray", Value("Stackertray")},
                                     {"StapleMode", Value("Bogus")}}));
  // Without a PPD or a dictionary only custom entries count.
  Dictionary bare{{"Fold", Value("None")}, {"Comment", Value("")}};
  // With neither PPD nor dictionary, Fold keeps None and only Comment's custom entry is applied.
  codec->restoreOptions(nullptr, bare, nullptr, nullptr);
  EXPECT_EQ(bare, (Dictionary{{"Comment", Value("%x27")}, {"Fold", Value("None")}}));
}
