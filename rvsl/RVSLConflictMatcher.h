#pragma once
// Matching of the "conflict" and "unrestorable_conflict" rules of a control
// description against the current values of the other options.
//
// A rule dictionary has three levels: the changed control's own value
// pattern, the main keyword of another control, and a value pattern of that
// control. Under the third level is either the end of the rule ("restore"
// for a repairable conflict, nothing but "title" / "message" for a refused
// one) or a further second level that must hold as well.
//
// The matcher sees the other options only through the value lookup, so it
// works on plain dictionaries: whoever owns the controls answers the values.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "rvsl/RVSLConflictInfo.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLConflictMatcher {
 public:
  // The current value of a keyword; none when nothing holds that keyword or
  // it has no value (such a keyword never takes part in a conflict).
  using ValueLookup = std::function<std::optional<std::string>(std::string_view keyword)>;

  // The first level-3 pattern that matches a value, and what it leads to.
  struct PatternMatch {
    const platform::Value* entry = nullptr;
    int type = RVSLConflictInfo::kNoMatch;
    std::string threshold;
  };

  // Before the print server's data are loaded nothing is refused outright:
  // the refusals are about what the server offers.
  RVSLConflictMatcher(ValueLookup valueOf, bool networkDataLoaded);

  // 1 "__LESS__:<n>" below n, 2 "__GREATER__:<n>" above n (neither for
  // "__ALL__"), 3 equal, 0 no match.
  static int conflictedType(std::string_view pattern, std::string_view value);
  // The threshold of a comparison match; "" otherwise.
  static std::string conflictedValue(std::string_view pattern, std::string_view value);
  // The first pattern of a level-3 dictionary that matches the value; the
  // unrestorable rules' "title" and "message" are skipped when asked to.
  static std::optional<PatternMatch> matchLevel3(const platform::Dictionary& level3, std::string_view value,
                                                 bool skipMessageKeys);
  // "title" and "message" carry texts, never keywords or patterns.
  static bool isMessageKey(std::string_view key);

  // A repairable conflict of the value under a control's "conflict" rules:
  // the first own pattern that leads to a record answers.
  std::optional<RVSLConflictInfo> conflictInfo(const platform::Dictionary& conflict,
                                               const std::string& value) const;
  // Every keyword of the level that matches joins one record.
  std::optional<RVSLConflictInfo> findConflictInfo(const platform::Dictionary& level2, int conflictedTypeSelf,
                                                   const std::string& conflictedValueSelf) const;

  // A refused combination of the value under a control's
  // "unrestorable_conflict" rules, with the texts of the outermost level
  // that gives them.
  std::optional<RVSLConflictInfo> unrestorableConflictInfo(const platform::Dictionary& unrestorable,
                                                           const std::string& value) const;
  // The first keyword of the level that matches ends the search.
  std::optional<RVSLConflictInfo> findUnrestorableConflictInfo(const platform::Dictionary& level2,
                                                               int conflictedTypeSelf,
                                                               const std::string& conflictedValueSelf) const;

 private:
  ValueLookup valueOf_;
  bool networkDataLoaded_;
};

}  // namespace ComTavRinKZ2M4_Plugin
