/*
 * Walks the three-level rule dictionaries against the changed control's value. conflictInfo and
 * unrestorableConflictInfo try the level-1 patterns. For each match, the find methods fetch every
 * other keyword's current value through valueOf_, match that value with matchLevel3, and then
 * either end the rule or recurse into the entry as a further level. The repairable search merges
 * every matching keyword into one record; the unrestorable search returns at the first match and
 * gathers texts.
 */
#include "rvsl/RVSLConflictMatcher.h"

#include <algorithm>
#include <utility>

#include "rvsl/RVSLControlDescription.h"
#include "rvsl/RVSLValuePattern.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr std::string_view kRestoreKey = "restore";

// Restore values as the text that controls hold.
std::optional<std::string> scalarText(const Value& value) {
  // Dictionaries and other non-scalar values give none, and the caller then drops that restore
  // entry.
  if (value.isString() || value.isNumber() || value.isBool()) return value.toText();
  return std::nullopt;
}

// Each key that is present overwrites what the record holds, so when it is called several times,
// the last call's texts win.
void copyMessageKeys(const Dictionary& from, RVSLConflictInfo& info) {
  if (const std::string* title = platform::dictString(from, RVSLControlDescription::kTitleKey))
    info.title = *title;
  if (const std::string* message = platform::dictString(from, RVSLControlDescription::kMessageKey))
    info.message = *message;
}

bool hasKeysOtherThanMessageKeys(const Dictionary& dictionary) {
  // An entry holding only title and message ends the rule; any other key makes it a further level.
  return std::any_of(dictionary.begin(), dictionary.end(),
                     [](const auto& entry) { return !RVSLConflictMatcher::isMessageKey(entry.first); });
}

RVSLConflictInfo newRecord(int conflictedTypeSelf, const std::string& conflictedValueSelf) {
  RVSLConflictInfo info;
  info.conflictedTypeSelf = conflictedTypeSelf;
  info.conflictedValueSelf = conflictedValueSelf;
  return info;
}

}  // namespace

RVSLConflictMatcher::RVSLConflictMatcher(ValueLookup valueOf, bool networkDataLoaded)
    : valueOf_(std::move(valueOf)), networkDataLoaded_(networkDataLoaded) {}

bool RVSLConflictMatcher::isMessageKey(std::string_view key) {
  return key == RVSLControlDescription::kTitleKey || key == RVSLControlDescription::kMessageKey;
}

int RVSLConflictMatcher::conflictedType(std::string_view pattern, std::string_view value) {
  // A comparison pattern leaves the test to RVSLValuePattern; a prefixed pattern that fails is no
  // match and is never tested for equality with its text.
  const bool less = pattern.starts_with(RVSLValuePattern::kLessPrefix);
  if (less || pattern.starts_with(RVSLValuePattern::kGreaterPrefix)) {
    if (!RVSLValuePattern::matches(pattern, value)) return RVSLConflictInfo::kNoMatch;
    return less ? RVSLConflictInfo::kLess : RVSLConflictInfo::kGreater;
  }
  return pattern == value ? RVSLConflictInfo::kEqual : RVSLConflictInfo::kNoMatch;
}

std::string RVSLConflictMatcher::conflictedValue(std::string_view pattern, std::string_view value) {
  switch (conflictedType(pattern, value)) {
    case RVSLConflictInfo::kLess:
      return std::string(pattern.substr(RVSLValuePattern::kLessPrefix.size()));
    case RVSLConflictInfo::kGreater:
      return std::string(pattern.substr(RVSLValuePattern::kGreaterPrefix.size()));
    default:
      return {};
  }
}

std::optional<RVSLConflictMatcher::PatternMatch> RVSLConflictMatcher::matchLevel3(const Dictionary& level3,
                                                                                  std::string_view value,
                                                                                  bool skipMessageKeys) {
  // The first match in the dictionary's iteration order wins; later patterns that would also match
  // are not tried.
  for (const auto& [pattern, entry] : level3) {
    if (skipMessageKeys && isMessageKey(pattern)) continue;
    if (const int type = conflictedType(pattern, value))
      return PatternMatch{&entry, type, conflictedValue(pattern, value)};
  }
  return std::nullopt;
}

std::optional<RVSLConflictInfo> RVSLConflictMatcher::conflictInfo(const Dictionary& conflict,
                                                                  const std::string& value) const {
  for (const auto& [pattern, level2] : conflict) {
    const int type = conflictedType(pattern, value);
    const Dictionary* dictionary = level2.dictionaryIf();
    // If a pattern matches but its level is not a dictionary, or that level yields no record, the
    // next own pattern gets its turn.
    if (!type || !dictionary) continue;
    if (auto info = findConflictInfo(*dictionary, type, conflictedValue(pattern, value))) return info;
  }
  return std::nullopt;
}

std::optional<RVSLConflictInfo> RVSLConflictMatcher::findConflictInfo(
    const Dictionary& level2, int conflictedTypeSelf, const std::string& conflictedValueSelf) const {
  std::optional<RVSLConflictInfo> record;
  for (const auto& [other, level3Value] : level2) {
    const Dictionary* level3 = level3Value.dictionaryIf();
    if (!level3) continue;
    // Keywords without a value are skipped, so they neither join a conflict nor block one.
    const std::optional<std::string> current = valueOf_(other);
    if (!current) continue;
    const std::optional<PatternMatch> match = matchLevel3(*level3, *current, false);
    const Dictionary* entry = match ? match->entry->dictionaryIf() : nullptr;
    if (!entry) continue;

    // "restore" ends the rule. A dictionary restores several target keywords, and a scalar
    // restores this keyword itself. The record is created even if no value is scalar, so it may
    // carry nothing to restore.
    if (const Value* restore = platform::dictFind(*entry, kRestoreKey)) {
      if (!record) record = newRecord(conflictedTypeSelf, conflictedValueSelf);
      if (const Dictionary* several = restore->dictionaryIf()) {
        for (const auto& [target, value] : *several)
          if (auto text = scalarText(value)) record->addRestore(target, *text);
      } else if (auto text = scalarText(*restore)) {
        record->addRestore(other, *text);
      }
    } else {
      // A further level: the conflict holds only if its conditions hold too.
      std::optional<RVSLConflictInfo> deeper =
          findConflictInfo(*entry, conflictedTypeSelf, conflictedValueSelf);
      if (!deeper) continue;
      if (!record) {
        record = std::move(deeper);
      } else {
        // Merging through the add methods keeps the first values of keywords already in the
        // record; the first deeper record is taken whole.
        for (const auto& keyword : deeper->conflictedKeyList)
          record->addConflicted(keyword, deeper->conflictedTypeOthersDict[keyword],
                                deeper->conflictedValueOthersDict[keyword]);
        for (const auto& keyword : deeper->restoreKeyList)
          record->addRestore(keyword, deeper->restoreDict[keyword]);
      }
    }
    // The keyword joins after whatever its deeper level added, so nested keywords come before the
    // one that led to them.
    record->addConflicted(other, match->type, match->threshold);
  }
  return record;
}

std::optional<RVSLConflictInfo> RVSLConflictMatcher::unrestorableConflictInfo(
    const Dictionary& unrestorable, const std::string& value) const {
  std::optional<RVSLConflictInfo> info;
  for (const auto& [pattern, level2] : unrestorable) {
    // Level-1 title and message are texts, not own patterns.
    if (isMessageKey(pattern)) continue;
    const int type = conflictedType(pattern, value);
    const Dictionary* dictionary = level2.dictionaryIf();
    if (!type || !dictionary) continue;
    info = findUnrestorableConflictInfo(*dictionary, type, conflictedValue(pattern, value));
    if (info) break;
  }
  // Copied last, the level-1 texts override those from any inner level of the record.
  if (info) copyMessageKeys(unrestorable, *info);
  return info;
}

std::optional<RVSLConflictInfo> RVSLConflictMatcher::findUnrestorableConflictInfo(
    const Dictionary& level2, int conflictedTypeSelf, const std::string& conflictedValueSelf) const {
  if (!networkDataLoaded_) return std::nullopt;
  for (const auto& [other, level3Value] : level2) {
    if (isMessageKey(other)) continue;
    const Dictionary* level3 = level3Value.dictionaryIf();
    if (!level3) continue;
    const std::optional<std::string> current = valueOf_(other);
    if (!current) continue;
    const std::optional<PatternMatch> match = matchLevel3(*level3, *current, true);
    if (!match) continue;

    std::optional<RVSLConflictInfo> record;
    const Dictionary* entry = match->entry->dictionaryIf();
    // A further level must hold as a whole; if it yields nothing, this keyword is skipped and the
    // next keyword of the level is tried.
    if (entry && hasKeysOtherThanMessageKeys(*entry)) {
      record = findUnrestorableConflictInfo(*entry, conflictedTypeSelf, conflictedValueSelf);
      if (!record) continue;
    } else {
      record = newRecord(conflictedTypeSelf, conflictedValueSelf);
      if (entry) copyMessageKeys(*entry, *record);
    }
    // The outer a dictionary, the more its texts count.
    copyMessageKeys(*level3, *record);
    // Example: with title "A" in level3 and title "B" in level2, the record ends up with "B".
    copyMessageKeys(level2, *record);
    // Only this one keyword joins at each level, so the innermost keyword comes first in the list.
    record->addConflicted(other, match->type, match->threshold);
    return record;
  }
  return std::nullopt;
}

}  // namespace ComTavRinKZ2M4_Plugin
