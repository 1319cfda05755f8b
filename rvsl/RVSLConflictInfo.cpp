/*
 * Each list keeps its keywords in first-seen order, and the maps hold their values.
 */
#include "rvsl/RVSLConflictInfo.h"

#include <algorithm>

namespace ComTavRinKZ2M4_Plugin {

void RVSLConflictInfo::addConflicted(const std::string& keyword, int type, const std::string& threshold) {
  // Membership is checked on the ordered list by a linear scan, so these methods keep each list
  // and its maps holding the same keywords.
  if (std::find(conflictedKeyList.begin(), conflictedKeyList.end(), keyword) != conflictedKeyList.end())
    return;
  conflictedKeyList.push_back(keyword);
  conflictedTypeOthersDict[keyword] = type;
  conflictedValueOthersDict[keyword] = threshold;
}

void RVSLConflictInfo::addRestore(const std::string& keyword, const std::string& value) {
  if (std::find(restoreKeyList.begin(), restoreKeyList.end(), keyword) != restoreKeyList.end()) return;
  restoreKeyList.push_back(keyword);
  restoreDict[keyword] = value;
}

}  // namespace ComTavRinKZ2M4_Plugin
