#pragma once
// The keywords that one step of the constraint engine touched, each once, in
// the order they were first added: that order is the order in which they are
// posted, and so the order of the alerts they raise. A change that fans out
// to many controls adds many keywords, so whether one is in already is
// answered by an index rather than by a walk through the list.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

namespace ComTavRinKZ2M4_Plugin {

class RVSLTouchedKeywords {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  RVSLTouchedKeywords() = default;
  RVSLTouchedKeywords(std::initializer_list<std::string> keywords);

  // Appends the keyword unless it is in already; true when it was appended.
  bool add(const std::string& keyword);
  bool contains(const std::string& keyword) const { return index_.contains(keyword); }

  const std::vector<std::string>& names() const { return names_; }
  std::vector<std::string> takeNames() &&;
  const_iterator begin() const { return names_.begin(); }
  const_iterator end() const { return names_.end(); }
  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  const std::string& operator[](std::size_t i) const { return names_[i]; }
  bool operator==(const RVSLTouchedKeywords& other) const { return names_ == other.names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_set<std::string> index_;
};

}  // namespace ComTavRinKZ2M4_Plugin
