// The PPD wrapper on the sample printer's PPD and on small PPDs made for one
// edge each: lookups, translations, marked and default choices, ownership of
// the libcups handle.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "options/PpdFile.h"
#include "options/PpdFileExt.h"
#include "options/PpdTestSupport.h"
#include "platform/Bundle.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using ComTavRinKZ2M4_Plugin::PpdFile;
using ComTavRinKZ2M4_Plugin::PpdFileExt;
using platform::Dictionary;
using platform::TextEncoding;
using platform::Value;
using Strings = std::vector<std::string>;

namespace options_tests {
namespace {

// A choice keyword of exactly 40 bytes, libcups' longest.
constexpr std::string_view kFortyBytes = "Zyxwvutsrq9876543210Zyxwvutsrq9876543210";

// Options libcups can't put in the sample: a pick-many, an option without
// choices, a 40-byte choice keyword; the boolean sits in a subgroup, which
// libcups flattens into its group.
const std::string kCraftedPpd =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*Product: \"(Crafted)\"\n"
    "*OpenGroup: Output/Output\n"
    "*OpenUI *Stacker/Stacker: PickOne\n"
    "*DefaultStacker: Top\n"
    "*Stacker Top/Top Tray: \"\"\n"
    "*Stacker Side/Side Tray: \"\"\n"
    "*CloseUI: *Stacker\n"
    "*OpenUI *Inserts/Inserts: PickMany\n"
    "*DefaultInserts: Front\n"
    "*Inserts Front/Front Cover: \"\"\n"
    "*Inserts Back/Back Cover: \"\"\n"
    "*CloseUI: *Inserts\n"
    "*OpenSubGroup: Extras/Extras\n"
    "*OpenUI *Trim/Trim: Boolean\n"
    "*DefaultTrim: True\n"
    "*Trim True/On: \"\"\n"
    "*Trim False/Off: \"\"\n"
    "*CloseUI: *Trim\n"
    "*OpenUI *Empty/Nothing to Choose: PickOne\n"
    "*DefaultEmpty: None\n"
    "*CloseUI: *Empty\n"
    "*OpenUI *LongChoice/Long Choice: PickOne\n"
    "*DefaultLongChoice: Short\n"
    "*LongChoice Short/Short: \"\"\n"
    "*LongChoice Zyxwvutsrq9876543210Zyxwvutsrq9876543210/Forty Bytes: \"\"\n"
    "*CloseUI: *LongChoice\n"
    "*CloseSubGroup: Extras\n"
    "*CloseGroup: Output\n";

// No LanguageEncoding line: libcups reports no encoding and still turns the
// Latin-1 translations into UTF-8.
const std::string kUndeclaredEncodingPpd =
    "*PPD-Adobe: \"4.3\"\n"
    "*OpenUI *Note/Notiz f\xFCr: PickOne\n"
    "*DefaultNote: Anger\n"
    "*Note Anger/\xC4rger: \"\"\n"
    "*Note Plain/Plain: \"\"\n"
    "*CloseUI: *Note\n";

// Wraps C strings in an optional vector so that one EXPECT_EQ can compare it with what
// optionKeywords and optionAliases answer, which is std::nullopt for an unknown option.
std::optional<Strings> strings(std::initializer_list<const char*> items) {
  return Strings(items.begin(), items.end());
}

// Each test gets a fresh wrapper from SetUp, so choices one test marks on its handle are never
// seen by the next.
class SamplePpdFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory answers a null pointer when libcups can't read the file, so the assertion stops
    // the test before any method runs on a missing wrapper.
    file_ = PpdFile::initWithContentsOfFile(kSamplePpd);
    ASSERT_TRUE(file_) << "can't open " << kSamplePpd;
  }
  std::unique_ptr<PpdFile> file_;
};

TEST_F(SamplePpdFile, OwnsItsHandleAndReadsTheTranslationsAsUtf8) {
  // A wrapper made by the factory opened the handle itself; the ownership tests at the end show
  // that such a handle is closed with the wrapper, and a borrowed one is not.
  EXPECT_TRUE(file_->isOpendBySelf());
  ASSERT_NE(file_->ppdFile(), nullptr);
  EXPECT_EQ(file_->stringEncoding(), TextEncoding::UTF8);
  EXPECT_EQ(file_->product(), "(KZ Press C1)");
}

// One row of the existence table: an option keyword, an optional choice keyword, and the answer
// isExists must give.
struct ExistenceCase {
  std::string_view mainKeyword;
  std::optional<std::string_view> optionKeyword;  // none: ask for the option alone
  bool exists;
};

TEST_F(SamplePpdFile, TellsWhichOptionsAndChoicesExist) {
  const ExistenceCase cases[] = {
      {"PageSize", std::nullopt, true},
      {"TNInputSlot", std::nullopt, true},
      {"Collate", std::nullopt, true},
      {"NoSuchOption", std::nullopt, false},
      {"", std::nullopt, false},
      {"PageSize", "A4", true},
      {"TNInputSlot", "TrayAuto", true},
      {"InputSlot", "TrayAuto", false},  // a choice of another option
      {"Collate", "True", true},
      // Choices compare byte for byte, although libcups' own choice lookup
      // ignores case.
      {"PageSize", "a4", false},
      {"PageSize", "A", false},
      {"PageSize", "A4 ", false},
      {"PageSize", std::string_view("A4\0B", 4), false},
      {"PageSize", "", false},
      {"NoSuchOption", "A4", false},
  };
  // Each row calls the overload its optionKeyword selects: the one-argument isExists asks only
  // whether the option exists, the two-argument one asks whether that choice belongs to that
  // option.
  for (const ExistenceCase& c : cases) {
    // The trace names the failing row; a row without a choice shows "(option only)" through
    // value_or.
    SCOPED_TRACE(std::string(c.mainKeyword) + " / " + std::string(c.optionKeyword.value_or("(option only)")));
    if (c.optionKeyword)
      EXPECT_EQ(file_->isExists(c.mainKeyword, *c.optionKeyword), c.exists);
    else
      EXPECT_EQ(file_->isExists(c.mainKeyword), c.exists);
  }
}

// Keywords and aliases come back in the order the PPD lists its choices, and index n of one list
// pairs with index n of the other, e.g. Duplex's third keyword "DuplexTumble" with "Short-Edge
// Binding".
TEST_F(SamplePpdFile, ListsKeywordsAndAliasesInPpdOrder) {
  EXPECT_EQ(file_->optionKeywords("Duplex"),
            strings({"None", "DuplexNoTumble", "DuplexTumble", "SimplexTumble"}));
  EXPECT_EQ(file_->optionAliases("Duplex"),
            strings({"Off", "Long-Edge Binding", "Short-Edge Binding", "One-Sided, Rotated"}));
  EXPECT_EQ(file_->optionKeywords("PageSize"), strings({"A4", "A3", "SRA3", "Letter", "Legal", "Tabloid"}));
  EXPECT_EQ(file_->optionAliases("PageSize"),
            strings({"A4 (210 × 297 mm)", "A3 (297 × 420 mm)", "SRA3 (320 × 450 mm)", "Letter (8.5 × 11 in)",
                     "Legal (8.5 × 14 in)", "Tabloid (11 × 17 in)"}));
  EXPECT_EQ(file_->optionKeywords("Collate"), strings({"True", "False"}));
  EXPECT_EQ(file_->optionAliases("Collate"), strings({"On", "Off"}));

  EXPECT_EQ(file_->optionKeywords("NoSuchOption"), std::nullopt);
  EXPECT_EQ(file_->optionAliases("NoSuchOption"), std::nullopt);
}

TEST_F(SamplePpdFile, FindsTheAliasOfOneChoice) {
  EXPECT_EQ(file_->optionAlias("TNMediaType", "Thick1"), "Heavyweight 1 (106-176 g/m²)");
  EXPECT_EQ(file_->optionAlias("Duplex", "DuplexTumble"), "Short-Edge Binding");
  EXPECT_EQ(file_->optionAlias("RotationAngle", "Rotate90"), "90°");

  // Only a full, byte-exact choice keyword finds an alias: a prefix, another case, an empty choice
  // or an empty or unknown option each give none.
  EXPECT_EQ(file_->optionAlias("Duplex", "Tumble"), std::nullopt);
  EXPECT_EQ(file_->optionAlias("Duplex", "duplextumble"), std::nullopt);
  EXPECT_EQ(file_->optionAlias("Duplex", ""), std::nullopt);
  EXPECT_EQ(file_->optionAlias("", "None"), std::nullopt);
  EXPECT_EQ(file_->optionAlias("NoSuchOption", "None"), std::nullopt);
}

TEST_F(SamplePpdFile, AnswersTheOptionsNameAndUserInterfaceType) {
  EXPECT_EQ(file_->mainAlias("PageSize"), "Paper Size");
  EXPECT_EQ(file_->mainAlias("TNInputSlot"), "Tray");
  EXPECT_EQ(file_->mainAlias("NoSuchOption"), std::nullopt);

  // In libcups' ppd_ui_t enum PPD_UI_BOOLEAN is 0, the same value uiType answers for an unknown
  // option below, so only isExists tells the two cases apart.
  EXPECT_EQ(file_->uiType("Collate"), PPD_UI_BOOLEAN);
  EXPECT_EQ(file_->uiType("PageSize"), PPD_UI_PICKONE);
  EXPECT_EQ(file_->uiType("NoSuchOption"), 0);
}

TEST_F(SamplePpdFile, MarkedChoiceIsABooleanForBooleanOptionsAndTextOtherwise) {
  // libcups marks nothing when it opens a PPD.
  EXPECT_EQ(file_->findMarkedChoice("Duplex"), Value());
  EXPECT_EQ(file_->findMarkedChoice("Collate"), Value());

  // The wrapper reads marks straight from the libcups handle, so marks set through ppdFile() with
  // libcups calls are visible to findMarkedChoice.
  ppdMarkDefaults(file_->ppdFile());
  EXPECT_EQ(file_->findMarkedChoice("Duplex"), Value("None"));
  // Boolean options report their marked choice as a boolean Value, e.g. Collate's "True" as true,
  // while Duplex, a pick-one, reports the text "None".
  EXPECT_EQ(file_->findMarkedChoice("Collate"), Value(true));
  EXPECT_EQ(file_->findMarkedChoice("SecurityPrint"), Value(false));
  EXPECT_EQ(file_->findMarkedChoice("NoSuchOption"), Value());

  // markOption goes through libcups' marking on the same handle, so each later findMarkedChoice
  // sees the new choice.
  file_->markOption("Collate", "False");
  file_->markOption("SecurityPrint", "True");
  file_->markOption("Duplex", "DuplexTumble");
  EXPECT_EQ(file_->findMarkedChoice("Collate"), Value(false));
  EXPECT_EQ(file_->findMarkedChoice("SecurityPrint"), Value(true));
  EXPECT_EQ(file_->findMarkedChoice("Duplex"), Value("DuplexTumble"));
}

TEST_F(SamplePpdFile, DefaultsFollowTheBooleanRule) {
  // defaultOptionChoice follows the same rule as findMarkedChoice: text for pick-one, a boolean
  // for boolean options, none for an unknown option.
  EXPECT_EQ(file_->defaultOptionChoice("PageSize"), Value("A4"));
  EXPECT_EQ(file_->defaultOptionChoice("Collate"), Value(true));
  EXPECT_EQ(file_->defaultOptionChoice("PagePrintOnCenter"), Value(false));
  EXPECT_EQ(file_->defaultOptionChoice("NoSuchOption"), Value());

  // One entry per option of the PPD, each as defaultOptionChoice answers it.
  Dictionary defaults = file_->defaultValueDictionary();
  // cupsArrayCount over the handle's options array counts every option of every group, so equal
  // sizes show that the dictionary leaves none out and adds none.
  EXPECT_EQ(defaults.size(), static_cast<std::size_t>(cupsArrayCount(file_->ppdFile()->options)));
  for (const auto& [keyword, value] : defaults)
    EXPECT_EQ(value, file_->defaultOptionChoice(keyword)) << keyword;
  EXPECT_EQ(defaults["TNMediaType"], Value("Plain"));
  EXPECT_EQ(defaults["SecurityPrint"], Value(false));
}

TEST_F(SamplePpdFile, MarkingReportsTheConflictCount) {
  ppd_file_t* ppd = file_->ppdFile();
  ppdMarkDefaults(ppd);
  // With the defaults marked, Transparency alone conflicts with nothing; after Duplex is set to
  // DuplexTumble the sample's constraints report at least one conflict.
  EXPECT_EQ(file_->markOption("TNMediaType", "Transparency"), 0);
  int conflicts = file_->markOption("Duplex", "DuplexTumble");
  EXPECT_GT(conflicts, 0);
  // The count markOption returns equals what ppdConflicts reports for the handle right after
  // marking.
  EXPECT_EQ(conflicts, ppdConflicts(ppd));
  EXPECT_EQ(file_->markOption("Duplex", "None"), 0);

  // A missing argument marks nothing.
  EXPECT_EQ(file_->markOption("", "DuplexTumble"), 0);
  EXPECT_EQ(file_->markOption("Duplex", ""), 0);
  EXPECT_EQ(file_->findMarkedChoice("Duplex"), Value("None"));
}

// The key forms that must match nothing: not ASCII, or longer than libcups'
// 40-byte names.
TEST_F(SamplePpdFile, KeysThatAreNotAsciiOrTooLongMatchNothing) {
  // "PageSize" is 8 bytes, plus 33 gives 41, one byte past libcups' 40-byte keyword length.
  const std::string tooLong = "PageSize" + std::string(33, 'x');
  ASSERT_EQ(tooLong.size(), 41u);
  // The three keys are a valid UTF-8 "é" appended, a lone 0xFF byte inside the name, and the
  // 41-byte key; every query must treat each as unknown.
  for (std::string_view key :
       {std::string_view("PageSize\xC3\xA9"), std::string_view("Page\xFFSize"), std::string_view(tooLong)}) {
    SCOPED_TRACE(std::string(key));
    EXPECT_FALSE(file_->isExists(key));
    EXPECT_FALSE(file_->isExists(key, "A4"));
    EXPECT_EQ(file_->optionKeywords(key), std::nullopt);
    EXPECT_EQ(file_->optionAliases(key), std::nullopt);
    EXPECT_EQ(file_->optionAlias(key, "A4"), std::nullopt);
    EXPECT_EQ(file_->mainAlias(key), std::nullopt);
    EXPECT_EQ(file_->uiType(key), 0);
    EXPECT_EQ(file_->findMarkedChoice(key), Value());
    EXPECT_EQ(file_->defaultOptionChoice(key), Value());
    EXPECT_EQ(file_->markOption(key, "A4"), 0);
  }
  // A choice with non-ASCII bytes after a real keyword must not match "A4" either.
  EXPECT_FALSE(file_->isExists("PageSize", "A4\xC3\xA9"));
  EXPECT_EQ(file_->optionAlias("PageSize", "A4\xC3\xA9"), std::nullopt);
}

class CraftedPpdFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The crafted PPD is written into a fresh temporary folder for every test, so each test opens
    // its own handle.
    writeFile(folder_ / "Crafted.ppd", kCraftedPpd);
    file_ = PpdFile::initWithContentsOfFile(folder_ / "Crafted.ppd");
    ASSERT_TRUE(file_) << "libcups can't read the crafted PPD";
  }
  TempFolder folder_;
  std::unique_ptr<PpdFile> file_;
};

TEST_F(CraftedPpdFile, AnOptionWithoutChoicesHasEmptyLists) {
  // Empty exists as an option but has no choices, so its default "None" is not a choice.
  EXPECT_TRUE(file_->isExists("Empty"));
  EXPECT_FALSE(file_->isExists("Empty", "None"));
  // An option without choices gives empty lists, not std::nullopt; std::nullopt is kept for an
  // option that doesn't exist.
  EXPECT_EQ(file_->optionKeywords("Empty"), Strings{});
  EXPECT_EQ(file_->optionAliases("Empty"), Strings{});
  EXPECT_EQ(file_->optionAlias("Empty", "None"), std::nullopt);
  ppdMarkDefaults(file_->ppdFile());
  // Marking defaults finds no "None" choice to mark, so nothing is marked for Empty.
  EXPECT_EQ(file_->findMarkedChoice("Empty"), Value());
}

TEST_F(CraftedPpdFile, PickManyAndSubgroupOptions) {
  EXPECT_EQ(file_->uiType("Inserts"), PPD_UI_PICKMANY);
  EXPECT_EQ(file_->defaultOptionChoice("Inserts"), Value("Front"));
  // The crafted PPD's five options, including Trim from the flattened subgroup as a boolean and
  // Empty's default text "None" although it is no choice.
  EXPECT_EQ(file_->defaultValueDictionary(), (Dictionary{{"Stacker", "Top"},
                                                         {"Inserts", "Front"},
                                                         {"Trim", true},
                                                         {"Empty", "None"},
                                                         {"LongChoice", "Short"}}));
}

TEST_F(CraftedPpdFile, AFortyByteChoiceMatchesOnlyInFull) {
  // One byte more than the 40-byte keyword; it must not be cut down to match the real choice.
  const std::string longer = std::string(kFortyBytes) + "X";
  EXPECT_TRUE(file_->isExists("LongChoice", kFortyBytes));
  EXPECT_EQ(file_->optionAlias("LongChoice", kFortyBytes), "Forty Bytes");
  EXPECT_FALSE(file_->isExists("LongChoice", longer));
  EXPECT_EQ(file_->optionAlias("LongChoice", longer), std::nullopt);

  ppdMarkDefaults(file_->ppdFile());
  // Marking the 41-byte keyword marks nothing, so the default "Short" marked by ppdMarkDefaults
  // stays.
  file_->markOption("LongChoice", longer);
  EXPECT_EQ(file_->findMarkedChoice("LongChoice"), Value("Short"));
  file_->markOption("LongChoice", kFortyBytes);
  EXPECT_EQ(file_->findMarkedChoice("LongChoice"), Value(kFortyBytes));
}

// libcups builds no subgroups from a PPD, but its records have them; a
// handle that carries one must have the subgroup's defaults listed too.
TEST_F(CraftedPpdFile, DefaultValueDictionaryIncludesSubgroups) {
  // Group 0 is the crafted PPD's Output group; a subgroup with one boolean option is hung on it in
  // place.
  ppd_group_t& group = file_->ppdFile()->groups[0];
  // The option and subgroup live on this test's stack, so the handle may point to them only while
  // defaultValueDictionary runs.
  ppd_option_t option{};
  std::strcpy(option.keyword, "SubgroupOption");
  std::strcpy(option.defchoice, "False");
  option.ui = PPD_UI_BOOLEAN;
  ppd_group_t subgroup{};
  std::strcpy(subgroup.name, "Extras");
  subgroup.num_options = 1;
  subgroup.options = &option;
  ASSERT_EQ(group.num_subgroups, 0);
  group.num_subgroups = 1;
  group.subgroups = &subgroup;

  Dictionary defaults = file_->defaultValueDictionary();
  // The subgroup is unhooked before file_ is destroyed, since closing the handle would otherwise
  // reach the stack objects.
  group.num_subgroups = 0;  // ppdClose must not free what the test owns
  group.subgroups = nullptr;

  // Six entries: the crafted PPD's five options plus SubgroupOption, whose default "False" comes
  // back as a boolean false.
  EXPECT_EQ(defaults.size(), 6u);
  EXPECT_EQ(defaults["SubgroupOption"], Value(false));
  EXPECT_EQ(defaults["Stacker"], Value("Top"));
}

// libcups turns every translation into UTF-8 while it reads the PPD and
// reports "UTF-8" for the encodings it knows; whatever the handle reports as
// the PPD's encoding, the wrapper keeps libcups' text. The report is changed
// on the sample's handle to show each declaration.
TEST(PpdFileEncoding, TranslationsStayLibcupsUtf8WhateverTheDeclaredEncoding) {
  std::string error;
  PpdHandle ppd = openPpd(kSamplePpd, &error);
  ASSERT_TRUE(ppd) << error;
  // Restore puts libcups' own encoding and version pointers back; declared after ppd, it is
  // destroyed first, so ppdClose frees libcups' strings and not the literals the loop assigns.
  struct Restore {
    ppd_file_t* ppd;
    char* encoding;
    char* version;
    ~Restore() {
      ppd->lang_encoding = encoding;
      ppd->lang_version = version;
    }
  } restore{ppd.get(), ppd->lang_encoding, ppd->lang_version};
  struct Case {
    const char* encoding;
    const char* version;
  };
  // The cases include encodings libcups knows, ones it doesn't, "None", and null pointers for the
  // encoding and the language.
  const Case cases[] = {{"UTF-8", "English"}, {"ISOLatin1", "English"}, {"JIS83-RKSJ", "Japanese"},
                        {"None", "Chinese"},  {"None", "English"},      {"WindowsANSI", "English"},
                        {nullptr, "Chinese"}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encoding ? c.encoding : "(null)") + " / " +
                 (c.version ? c.version : "(null)"));
    ppd->lang_encoding = const_cast<char*>(c.encoding);
    ppd->lang_version = const_cast<char*>(c.version);
    // A new borrowing wrapper is built for each case so it reads the changed fields afresh; the
    // translations checked are those libcups already converted to UTF-8.
    PpdFile file(ppd.get());
    EXPECT_EQ(file.stringEncoding(), TextEncoding::UTF8);
    EXPECT_EQ(file.optionAlias("PageSize", "A4"), "A4 (210 \u00D7 297 mm)");
    EXPECT_EQ(file.optionAlias("RotationAngle", "Rotate90"), "90\u00B0");
    EXPECT_EQ(file.mainAlias("PageSize"), "Paper Size");
  }
}

// The PPD's Latin-1 bytes 0xFC and 0xC4 must come back as the UTF-8 "ü" and "Ä".
TEST(PpdFileEncoding, UndeclaredEncodingKeepsNonAsciiTranslations) {
  TempFolder folder;
  writeFile(folder / "Undeclared.ppd", kUndeclaredEncodingPpd);
  auto file = PpdFile::initWithContentsOfFile(folder / "Undeclared.ppd");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->stringEncoding(), TextEncoding::UTF8);
  EXPECT_EQ(file->optionKeywords("Note"), strings({"Anger", "Plain"}));
  EXPECT_EQ(file->optionAliases("Note"), strings({"\u00C4rger", "Plain"}));
  EXPECT_EQ(file->optionAlias("Note", "Anger"), "\u00C4rger");
  EXPECT_EQ(file->mainAlias("Note"), "Notiz f\u00FCr");
  // The PPD has no *Product line, so product answers none.
  EXPECT_EQ(file->product(), std::nullopt);
}

TEST(PpdFileWithoutHandle, AnswersNothing) {
  // A wrapper without a handle answers none, empty, false or 0 for every query and reports ASCII
  // as its encoding.
  PpdFile file;
  EXPECT_EQ(file.ppdFile(), nullptr);
  EXPECT_FALSE(file.isOpendBySelf());
  EXPECT_EQ(file.stringEncoding(), TextEncoding::ASCII);
  EXPECT_FALSE(file.isExists("PageSize"));
  EXPECT_FALSE(file.isExists("PageSize", "A4"));
  EXPECT_EQ(file.optionKeywords("PageSize"), std::nullopt);
  EXPECT_EQ(file.optionAliases("PageSize"), std::nullopt);
  EXPECT_EQ(file.optionAlias("PageSize", "A4"), std::nullopt);
  EXPECT_EQ(file.uiType("Collate"), 0);
  EXPECT_EQ(file.mainAlias("PageSize"), std::nullopt);
  EXPECT_EQ(file.findMarkedChoice("PageSize"), Value());
  EXPECT_EQ(file.defaultOptionChoice("PageSize"), Value());
  EXPECT_EQ(file.defaultValueDictionary(), Dictionary{});
  EXPECT_EQ(file.markOption("PageSize", "A4"), 0);
  EXPECT_EQ(file.product(), std::nullopt);
}

TEST(PpdFileOpening, GivesNoneForWhatIsNotAReadablePpd) {
  TempFolder folder;
  // Each path must fail: a missing file, an empty path, plain text, an empty file, a PPD with a
  // non-ASCII choice keyword, and a folder named like a PPD.
  writeFile(folder / "notes.txt", "Just some notes,\nnot a printer description.\n");
  writeFile(folder / "empty.ppd", "");
  // libcups rejects a choice keyword that is not ASCII.
  writeFile(folder / "malformed.ppd",
            "*PPD-Adobe: \"4.3\"\n*OpenUI *Note/Note: PickOne\n*Note Caf\xE9/Cafe: \"\"\n");
  std::filesystem::create_directories(folder / "folder.ppd");
  for (const std::string& path : {folder / "missing.ppd", std::string(), folder / "notes.txt",
                                  folder / "empty.ppd", folder / "malformed.ppd", folder / "folder.ppd"}) {
    EXPECT_EQ(PpdFile::initWithContentsOfFile(path), nullptr) << path;
    // The extension's factory must fail on the same paths as the base's.
    EXPECT_EQ(PpdFileExt::initWithContentsOfFile(path), nullptr) << path;
  }
}

TEST(PpdFileOpening, KeepsLibcupsReasonForTheCaller) {
  TempFolder folder;
  writeFile(folder / "malformed.ppd",
            "*PPD-Adobe: \"4.3\"\n*OpenUI *Note/Note: PickOne\n*Note Caf\xE9/Cafe: \"\"\n");
  writeFile(folder / "notes.txt", "Just some notes,\nnot a printer description.\n");
  struct Case {
    std::string path;
    // The message as a whole: the path in quotes, then libcups' reason and line, or "no such file"
    // when the file is missing.
    std::string expected;  // the whole message
  };
  const Case cases[] = {
      {folder / "malformed.ppd",
       "cannot open PPD \"" + folder / "malformed.ppd" + "\": Illegal option keyword string (line 3)"},
      {folder / "notes.txt",
       "cannot open PPD \"" + folder / "notes.txt" + "\": Missing asterisk in column 1 (line 1)"},
      {folder / "missing.ppd", "cannot open PPD \"" + folder / "missing.ppd" + "\": no such file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PpdFileExt::initWithContentsOfFile(c.path, &error), nullptr) << c.path;
    EXPECT_EQ(error, c.expected);
  }
  // On success the error text is left exactly as the caller set it.
  std::string error = "untouched";
  EXPECT_TRUE(PpdFile::initWithContentsOfFile(kSamplePpd, &error));
  EXPECT_EQ(error, "untouched");
}

TEST(PpdFileOpening, ExtensionOpensAsItself) {
  // The extension's factory is checked at compile time to return its own type, not a pointer to
  // PpdFile.
  static_assert(
      std::is_same_v<decltype(PpdFileExt::initWithContentsOfFile(kSamplePpd)), std::unique_ptr<PpdFileExt>>);
  std::unique_ptr<PpdFileExt> file = PpdFileExt::initWithContentsOfFile(kSamplePpd);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->isOpendBySelf());
  EXPECT_EQ(file->stringEncoding(), TextEncoding::UTF8);
  EXPECT_EQ(file->mainAlias("Duplex"), "Two-Sided");
}

// Destroying a wrapper of a borrowed handle must leave the handle usable:
// under AddressSanitizer a closed handle is a use after free here, and a
// second close at the end of the test a double free.
TEST(PpdFileOwnership, BorrowedHandleStaysOpen) {
  std::string error;
  PpdHandle ppd = openPpd(kSamplePpd, &error);
  ASSERT_TRUE(ppd) << error;
  {
    PpdFile file(ppd.get());
    // A wrapper built from a handle did not open it, so it must not close it.
    EXPECT_FALSE(file.isOpendBySelf());
    EXPECT_EQ(file.stringEncoding(), TextEncoding::UTF8);
    EXPECT_TRUE(file.isExists("PageSize"));
  }
  {
    // Deleted through a base pointer, the extension must not close the borrowed handle either.
    std::unique_ptr<PpdFile> file = std::make_unique<PpdFileExt>(ppd.get());
    EXPECT_TRUE(file->isExists("Duplex", "DuplexTumble"));
  }
  // The handle is still used after both wrappers are gone: marking defaults and finding a marked
  // choice must work.
  ppdMarkDefaults(ppd.get());
  ppd_choice_t* marked = ppdFindMarkedChoice(ppd.get(), "PageSize");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "A4");
}

TEST(PpdFileOwnership, SelfOpenedHandleIsClosed) {
#if !defined(__SANITIZE_ADDRESS__)
  // Without AddressSanitizer there is no leak checker to tell a closed handle from a leaked one.
  GTEST_SKIP() << "needs LeakSanitizer";
#else
  {
    std::unique_ptr<PpdFile> file = PpdFile::initWithContentsOfFile(kSamplePpd);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isExists("PageSize"));
  }
  {
    // Destroyed through the base pointer, the extension must still close the handle it opened.
    std::unique_ptr<PpdFile> file = PpdFileExt::initWithContentsOfFile(kSamplePpd);  // through the base
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isExists("PageSize"));
  }
  // __lsan_do_recoverable_leak_check answers nonzero when it finds leaks, which here would mean a
  // self-opened handle stayed open.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a self-opened PPD handle was not closed";
#endif
}

TEST(PpdFileExtLocalization, LooksUpMainAndOptionKeywordJoinedByAColon) {
  TempFolder folder;
  const std::string root = folder / "Plugin.bundle";
  // A minimal bundle: an Info.plist with an identifier and a Localizable.strings whose keys join
  // the option and choice keywords with a colon.
  writePlist(root + "/Contents/Info.plist", Value(Dictionary{{"CFBundleIdentifier", "jp.co.tavrin.test"}}));
  writePlist(root + "/Contents/Resources/Localizable.strings",
             Value(Dictionary{{"PageSize:A4", "A4 sheet"}}));
  auto bundle = platform::Bundle::bundleWithPath(root);
  ASSERT_TRUE(bundle);
  ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(bundle);
  EXPECT_EQ(PpdFileExt::localizedOptionKeyword("PageSize", "A4"), "A4 sheet");
  // A key the strings file lacks comes back as the joined key itself, "PageSize:A3".
  EXPECT_EQ(PpdFileExt::localizedOptionKeyword("PageSize", "A3"), "PageSize:A3");
  // The localization bundle is set globally, so it is cleared to keep it from reaching other
  // tests.
  ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(nullptr);
}

}  // namespace
}  // namespace options_tests
