#pragma once
// What a conflict matcher found: the changed control's own match, the other
// keywords whose values take part (each with its match), and for repairable
// conflicts the keywords to change and the values to give them.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ComTavRinKZ2M4_Plugin {

struct RVSLConflictInfo {
  // Match types of a value pattern against a value.
  enum : int { kNoMatch = 0, kLess = 1, kGreater = 2, kEqual = 3 };

  int conflictedTypeSelf = kNoMatch;
  std::string conflictedValueSelf;
  std::vector<std::string> conflictedKeyList;
  std::map<std::string, int, std::less<>> conflictedTypeOthersDict;
  std::map<std::string, std::string, std::less<>> conflictedValueOthersDict;
  std::vector<std::string> restoreKeyList;
  std::map<std::string, std::string, std::less<>> restoreDict;
  // Message keys that replace the first / last part of an unrestorable alert.
  std::optional<std::string> title;
  std::optional<std::string> message;

  // A keyword joins each list once; later values for it are dropped.
  void addConflicted(const std::string& keyword, int type, const std::string& threshold);
  void addRestore(const std::string& keyword, const std::string& value);
};

}  // namespace ComTavRinKZ2M4_Plugin
