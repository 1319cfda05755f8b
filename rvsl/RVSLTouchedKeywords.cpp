/*
 * Keeps each keyword once, in first-added order: the hash set is asked first, and only a keyword
 * it had not held yet is appended to the list. takeNames empties both.
 */
#include "rvsl/RVSLTouchedKeywords.h"

#include <utility>

namespace ComTavRinKZ2M4_Plugin {

RVSLTouchedKeywords::RVSLTouchedKeywords(std::initializer_list<std::string> keywords) {
  for (const auto& keyword : keywords) add(keyword);
}

bool RVSLTouchedKeywords::add(const std::string& keyword) {
  if (!index_.insert(keyword).second) return false;
  names_.push_back(keyword);
  return true;
}

std::vector<std::string> RVSLTouchedKeywords::takeNames() && {
  index_.clear();
  return std::move(names_);
}

}  // namespace ComTavRinKZ2M4_Plugin
