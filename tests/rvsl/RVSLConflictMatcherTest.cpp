// The conflict rules matched over plain dictionaries: own patterns of every
// kind, several other keywords on one level, repairable against refused
// combinations, restore lists, the alert texts a record carries, and a
// keyword that matches on more than one level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "platform/Value.h"
#include "rvsl/RVSLConflictMatcher.h"

namespace {

using ComTavRinKZ2M4_Plugin::RVSLConflictInfo;
using ComTavRinKZ2M4_Plugin::RVSLConflictMatcher;
using platform::Dictionary;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

using Values = std::map<std::string, std::string, std::less<>>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds a dictionary Value from inline entries, so the nested conflict tables below can be
// written as literals level by level.
Value dict(std::initializer_list<std::pair<const std::string, Value>> entries) {
  return Value(Dictionary(entries));
}
// Wraps a value as the {restore: value} leaf that ends a repairable chain; the value may be a
// text, a dictionary of keyword values, or, in one restore case, an array that restores nothing.
Value restore(Value value) { return dict({{"restore", std::move(value)}}); }

// The values of the other options; a keyword that is missing has no value.
RVSLConflictMatcher over(const Values& values, bool networkDataLoaded = true) {
  // The lambda captures its own copy of the map, so the matcher does not depend on the caller's
  // map outliving it; the second argument tells the matcher whether the server's data have loaded,
  // which only refusals wait for.
  return RVSLConflictMatcher(
      [values](std::string_view keyword) -> std::optional<std::string> {
        // The lookup takes a string_view without building a std::string, because Values uses the
        // transparent std::less<> comparator.
        auto it = values.find(keyword);
        if (it == values.end()) return std::nullopt;
        return it->second;
      },
      networkDataLoaded);
}

// A restore of Duplex to Off under own pattern P while Duplex is On.
Dictionary duplexConflictUnder(const std::string& pattern) {
  // Example: for "__LESS__:10" this gives {"__LESS__:10": {Duplex: {On: {restore: "Off"}}}}, so
  // with Duplex On a record appears whenever the own value matches the pattern.
  return Dictionary{{pattern, dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}};
}

TEST(RVSLConflictMatcherOwnPattern, EachKindOfPatternGivesItsTypeAndThreshold) {
  struct Case {
    const char* pattern;
    const char* value;
    bool found;
    int type;
    const char* threshold;
  } cases[] = {
      {"__LESS__:10", "9.5", true, RVSLConflictInfo::kLess, "10"},
      {"__LESS__:10", "10", false, 0, ""},
      {"__GREATER__:10", "10.01", true, RVSLConflictInfo::kGreater, "10"},
      {"__GREATER__:10", "10", false, 0, ""},
      {"__GREATER__:-5", "__ALL__", false, 0, ""},  // a comparison never answers "__ALL__"
      {"__ALL__", "__ALL__", true, RVSLConflictInfo::kEqual, ""},
      {"__ALL__", "A3", false, 0, ""},
      {"Thick", "Thick", true, RVSLConflictInfo::kEqual, ""},
      {"Thick", "Plain", false, 0, ""},
  };
  // Duplex is On for every case, so whether a record comes back depends only on the own pattern
  // matching c.value: 9.5 is below 10 and matches, but 10 itself does not, since the comparisons
  // are strict.
  const RVSLConflictMatcher matcher = over({{"Duplex", "On"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.value);
    const auto info = matcher.conflictInfo(duplexConflictUnder(c.pattern), c.value);
    // Cases that expect no match carry placeholder type and threshold values; the continue below
    // keeps them from ever being read.
    ASSERT_EQ(info.has_value(), c.found);
    if (!info) continue;
    // Exact and "__ALL__" patterns report kEqual with an empty threshold, while comparisons report
    // their number's text as written after the colon.
    EXPECT_EQ(info->conflictedTypeSelf, c.type);
    EXPECT_EQ(info->conflictedValueSelf, c.threshold);
    EXPECT_THAT(info->conflictedKeyList, ElementsAre("Duplex"));
    // Duplex is both the conflicting keyword and the one its restore leaf names, so it appears in
    // both lists.
    EXPECT_THAT(info->restoreKeyList, ElementsAre("Duplex"));
  }
}

TEST(RVSLConflictMatcherOwnPattern, AMatchingPatternWithoutARecordLetsALaterPatternAnswer) {
  // "__GREATER__:100" matches 150 but Duplex is not On; "__LESS__:200" does.
  const Dictionary conflict{{"__GREATER__:100", dict({{"Duplex", dict({{"Off", restore(Value("On"))}})}})},
                            {"__LESS__:200", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}};
  // 150 satisfies both ">100" and "<200". The first pattern's level needs Duplex Off, which fails,
  // so the search goes on, and the record carries the second pattern's kind and its threshold of
  // 200.
  const auto info = over({{"Duplex", "On"}}).conflictInfo(conflict, "150");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->conflictedTypeSelf, RVSLConflictInfo::kLess);
  EXPECT_EQ(info->conflictedValueSelf, "200");
}

TEST(RVSLConflictMatcherLevel3, TheFirstMatchingPatternDecides) {
  // Here "message" and "title" are plain keys like any pattern; they are passed over only when
  // skipMessageKeys is set.
  const Dictionary level3{{"__GREATER__:100", Value("over")},
                          {"__LESS__:-50", Value("under")},
                          {"message", Value("text")},
                          {"title", Value("text")},
                          {"75", Value("exact")}};
  struct Case {
    const char* value;
    bool skipMessageKeys;
    const char* entry;  // nullptr: no match
    int type;
    const char* threshold;
  } cases[] = {
      {"150", false, "over", RVSLConflictInfo::kGreater, "100"},
      {"-60", false, "under", RVSLConflictInfo::kLess, "-50"},
      {"75", false, "exact", RVSLConflictInfo::kEqual, ""},
      {"60", false, nullptr, 0, ""},
      {"title", false, "text", RVSLConflictInfo::kEqual, ""},  // a conflict's level has no texts
      {"title", true, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.skipMessageKeys ? " skipping texts" : ""));
    // For "60" neither comparison holds (not above 100, not below -50) and no key equals it, so
    // nothing matches. With skipMessageKeys set, the "title" key is skipped, so the value "title"
    // finds nothing.
    const auto match = RVSLConflictMatcher::matchLevel3(level3, c.value, c.skipMessageKeys);
    ASSERT_EQ(match.has_value(), c.entry != nullptr);
    if (!match) continue;
    // entry points at the matched level-3 value; reading it back as text shows which key won.
    EXPECT_EQ(match->entry->toText(), c.entry);
    EXPECT_EQ(match->type, c.type);
    EXPECT_EQ(match->threshold, c.threshold);
  }
}

// One level-2 dictionary with four other keywords: Copies above 100, Duplex
// On, Fold Half (Fold is Off), Trim On (Trim has no value).
Dictionary fourOthers(bool withRestores) {
  // With restores, each leaf is {restore: value}; without them it is an empty dictionary, which
  // the refusal search still accepts as the end of a chain.
  auto end = [&](Value value) { return withRestores ? restore(std::move(value)) : dict({}); };
  return Dictionary{{"Copies", dict({{"__GREATER__:100", end(Value("100"))}})},
                    {"Duplex", dict({{"On", end(Value("Off"))}})},
                    {"Fold", dict({{"Half", end(Value("Off"))}})},
                    {"Trim", dict({{"On", end(Value("Off"))}})}};
}
// Copies 150 is above 100 and Duplex is On, so two keywords match; Fold is Off rather than Half,
// and Trim has no value, so neither can match.
const Values kFourOthersValues{{"Copies", "150"}, {"Duplex", "On"}, {"Fold", "Off"}};

TEST(RVSLConflictMatcherLevel2, ARepairableConflictCollectsEveryMatchingKeyword) {
  // The kEqual type and empty threshold stand for the own value's match; the record copies them
  // into its Self fields unchanged.
  const auto info = over(kFourOthersValues).findConflictInfo(fourOthers(true), RVSLConflictInfo::kEqual, "");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->conflictedTypeSelf, RVSLConflictInfo::kEqual);
  // Both matching keywords join, each with its own kind and threshold: Copies as kGreater with
  // 100, and Duplex as kEqual with an empty text.
  EXPECT_THAT(info->conflictedKeyList, ElementsAre("Copies", "Duplex"));
  EXPECT_THAT(info->conflictedTypeOthersDict, UnorderedElementsAre(Pair("Copies", RVSLConflictInfo::kGreater),
                                                                   Pair("Duplex", RVSLConflictInfo::kEqual)));
  EXPECT_THAT(info->conflictedValueOthersDict,
              UnorderedElementsAre(Pair("Copies", "100"), Pair("Duplex", "")));
  EXPECT_THAT(info->restoreKeyList, ElementsAre("Copies", "Duplex"));
  // No level carries a title or a message, so both stay empty.
  EXPECT_FALSE(info->title);
  EXPECT_FALSE(info->message);
}

TEST(RVSLConflictMatcherLevel2, ARefusedCombinationEndsAtTheFirstMatchingKeywordAndRestoresNothing) {
  const auto info =
      over(kFourOthersValues).findUnrestorableConflictInfo(fourOthers(false), RVSLConflictInfo::kLess, "3");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->conflictedTypeSelf, RVSLConflictInfo::kLess);
  EXPECT_EQ(info->conflictedValueSelf, "3");
  // Only Copies is listed, because a refusal stops at the first matching keyword; its leaves hold
  // no restore, so both restore collections are empty.
  EXPECT_THAT(info->conflictedKeyList, ElementsAre("Copies"));
  EXPECT_THAT(info->restoreKeyList, IsEmpty());
  EXPECT_THAT(info->restoreDict, IsEmpty());
}

TEST(RVSLConflictMatcherLevel2, NothingMatchesWithoutValuesOrBeforeTheServersDataAreLoaded) {
  // With no option values known, no keyword can match, so neither search finds anything.
  EXPECT_FALSE(over({}).findConflictInfo(fourOthers(true), RVSLConflictInfo::kEqual, ""));
  EXPECT_FALSE(over({}).findUnrestorableConflictInfo(fourOthers(false), RVSLConflictInfo::kEqual, ""));
  // Repairable conflicts do not wait for the server; refusals do.
  EXPECT_TRUE(
      over(kFourOthersValues, false).findConflictInfo(fourOthers(true), RVSLConflictInfo::kEqual, ""));
  // With networkDataLoaded false, the same matching values still give a repairable record above,
  // but no refusal, whether the search goes through findUnrestorableConflictInfo or through the
  // own-pattern entry unrestorableConflictInfo.
  EXPECT_FALSE(over(kFourOthersValues, false)
                   .findUnrestorableConflictInfo(fourOthers(false), RVSLConflictInfo::kEqual, ""));
  EXPECT_FALSE(over(kFourOthersValues, false)
                   .unrestorableConflictInfo(Dictionary{{"Thick", Value(fourOthers(false))}}, "Thick"));
}

TEST(RVSLConflictMatcherRestore, RestoreListsKeepTheFirstValueOfEachKeywordInOrder) {
  struct Case {
    const char* name;
    Dictionary level2;
    std::vector<std::string> keys;
    Pairs values;
  } cases[] = {
      {"a single value restores the keyword itself",
       Dictionary{{"Duplex", dict({{"On", restore(Value("Off"))}})}},
       {"Duplex"},
       {{"Duplex", "Off"}}},
      {"a dictionary restores several keywords, numbers and booleans as text",
       Dictionary{{"Duplex", dict({{"On", restore(dict({{"Staple", Value("None")},
                                                        {"Copies", Value(1)},
                                                        {"Collate", Value(true)}}))}})}},
       {"Collate", "Copies", "Staple"},
       {{"Collate", "True"}, {"Copies", "1"}, {"Staple", "None"}}},
      {"a value that is no text, number or boolean restores nothing",
       Dictionary{{"Duplex", dict({{"On", restore(Value(platform::Array{Value("Off")}))}})}},
       {},
       {}},
      {"the first keyword's value wins over a later one",
       Dictionary{{"Duplex", dict({{"On", restore(dict({{"Staple", Value("None")}}))}})},
                  {"Staple", dict({{"Top", restore(Value("Bottom"))}})}},
       {"Staple"},
       {{"Staple", "None"}}},
      {"a deeper level merges after what the level found",
       Dictionary{
           {"Duplex", dict({{"On", restore(dict({{"Punch", Value("Off")}}))}})},
           {"Staple",
            dict({{"Top", dict({{"Punch", dict({{"On", restore(dict({{"Punch", Value("2")},
                                                                     {"Fold", Value("Off")}}))}})}})}})}},
       {"Punch", "Fold"},
       {{"Fold", "Off"}, {"Punch", "Off"}}},
  };
  // Duplex On, Staple Top and Punch On let every chain in the cases reach its restore leaf.
  const RVSLConflictMatcher matcher = over({{"Duplex", "On"}, {"Staple", "Top"}, {"Punch", "On"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = matcher.findConflictInfo(c.level2, RVSLConflictInfo::kEqual, "");
    ASSERT_TRUE(info);
    // restoreKeyList keeps the order in which keys were found, while restoreDict is compared as an
    // ordered list of pairs. In the last case, Punch comes before Fold in the list but after it in
    // the dictionary. There, Duplex On restores Punch to Off first, and Staple Top, Punch On adds
    // only Fold, since Punch already has a value.
    EXPECT_EQ(info->restoreKeyList, c.keys);
    EXPECT_EQ(Pairs(info->restoreDict.begin(), info->restoreDict.end()), c.values);
  }
}

TEST(RVSLConflictMatcherTexts, TheOutermostTitleAndMessageWin) {
  // Staple Top with Paper Thick and Duplex On is refused; every level gives
  // texts.
  const Dictionary unrestorable{
      {"message", Value("own message")},
      {"Top",
       dict({{"title", Value("level-2 title")},
             {"Paper",
              dict({{"title", Value("level-3 title")},
                    {"message", Value("level-3 message")},
                    {"Thick", dict({{"title", Value("inner title")},
                                    {"Duplex",
                                     dict({{"On", dict({{"title", Value("deepest title")},
                                                        {"message", Value("deepest message")}})}})}})}})}})}};
  const Values values{{"Paper", "Thick"}, {"Duplex", "On"}};
  // The own level gives the message and level 2 (Top) gives the title; these outermost texts win
  // over every deeper one. The conflicting keywords are listed with Duplex before Paper.
  const auto info = over(values).unrestorableConflictInfo(unrestorable, "Top");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, "level-2 title");
  EXPECT_EQ(info->message, "own message");
  EXPECT_THAT(info->conflictedKeyList, ElementsAre("Duplex", "Paper"));

  // Without outer texts the deepest ones stay.
  const Dictionary bare{
      {"Top",
       dict({{"Paper",
              dict({{"Thick", dict({{"Duplex",
                                     dict({{"On", dict({{"title", Value("deepest title")},
                                                        {"message", Value("deepest message")}})}})}})}})}})}};
  // With texts only at the deepest leaf, those are the ones kept.
  const auto inner = over(values).unrestorableConflictInfo(bare, "Top");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->title, "deepest title");
  EXPECT_EQ(inner->message, "deepest message");

  // A level that holds only texts under a matching pattern ends the chain.
  const Dictionary textsOnly{{"Top", dict({{"Paper", dict({{"Thick", dict({{"message", Value("m")}})}})}})}};
  // Thick's level holds only a message, so the chain ends there: Paper is the only conflicting
  // keyword, and the record carries message "m" and no title.
  const auto ended = over({{"Paper", "Thick"}}).unrestorableConflictInfo(textsOnly, "Top");
  ASSERT_TRUE(ended);
  EXPECT_THAT(ended->conflictedKeyList, ElementsAre("Paper"));
  EXPECT_EQ(ended->message, "m");
  EXPECT_FALSE(ended->title);
}

TEST(RVSLConflictMatcherJoining, AKeywordMatchedOnTwoLevelsJoinsOnceWithItsFirstMatch) {
  // Copies matches on the level itself (below 1000) and again inside
  // Duplex's further level (above 100): it is listed once, with the match
  // found first, and keeps its first restore value.
  const Dictionary level2{
      {"Copies", dict({{"__LESS__:1000", restore(Value("1"))}})},
      {"Duplex", dict({{"On", dict({{"Copies", dict({{"__GREATER__:100", restore(Value("100"))}})}})}})}};
  // Copies 150 is below 1000 on level 2 itself and above 100 inside Duplex On. The level's own
  // match is found first, so Copies keeps kLess, 1000 and restore value 1, and the deeper restore
  // of 100 is dropped.
  const auto info =
      over({{"Copies", "150"}, {"Duplex", "On"}}).findConflictInfo(level2, RVSLConflictInfo::kEqual, "");
  ASSERT_TRUE(info);
  // Duplex still joins, even though its restore adds nothing new to the restore list.
  EXPECT_THAT(info->conflictedKeyList, ElementsAre("Copies", "Duplex"));
  EXPECT_EQ(info->conflictedTypeOthersDict.at("Copies"), RVSLConflictInfo::kLess);
  EXPECT_EQ(info->conflictedValueOthersDict.at("Copies"), "1000");
  EXPECT_THAT(info->restoreKeyList, ElementsAre("Copies"));
  EXPECT_EQ(info->restoreDict.at("Copies"), "1");

  // Driving the record directly: a second addConflicted or addRestore for a keyword already
  // present changes neither the list nor the stored kind or value.
  RVSLConflictInfo record;
  record.addConflicted("Copies", RVSLConflictInfo::kGreater, "100");
  record.addConflicted("Copies", RVSLConflictInfo::kLess, "1000");
  record.addRestore("Copies", "100");
  record.addRestore("Copies", "1");
  EXPECT_THAT(record.conflictedKeyList, ElementsAre("Copies"));
  EXPECT_EQ(record.conflictedTypeOthersDict.at("Copies"), RVSLConflictInfo::kGreater);
  EXPECT_THAT(record.restoreKeyList, ElementsAre("Copies"));
  EXPECT_EQ(record.restoreDict.at("Copies"), "100");
}

}  // namespace
