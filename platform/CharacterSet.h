#pragma once
// Sets of Unicode characters (code points), for tests on what a text may
// hold: which characters a field accepts, which ones are white space.
// Texts are UTF-8; a byte that does not start a well-formed sequence counts
// as one character U+FFFD, which no set here holds unless it is added.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class CharacterSet {
 public:
  // An empty set.
  CharacterSet() = default;

  static CharacterSet characterSetWithCharactersInString(std::string_view text);
  // The characters from first to last, both included (empty when last < first);
  // nothing past U+10FFFF.
  static CharacterSet characterSetWithRange(char32_t first, char32_t last);
  // The control characters: the Unicode category Cc (U+0000 to U+001F and
  // U+007F to U+009F). Tab and line feed are among them.
  static CharacterSet controlCharacterSet();
  // Space, tab and the other space separators (Unicode category Zs); line
  // breaks are not white space here.
  static CharacterSet whitespaceCharacterSet();

  CharacterSet unionWith(const CharacterSet& other) const;

  bool characterIsMember(char32_t c) const;
  // Whether every character of the text is a member (true for "").
  bool containsAllCharactersOf(std::string_view text) const;
  // Whether any character of the text is a member.
  bool containsAnyCharacterOf(std::string_view text) const;
  // The text without the characters that are members.
  std::string removingMembersFrom(std::string_view text) const;

  bool operator==(const CharacterSet&) const = default;

 private:
  void add(char32_t first, char32_t last);

  // Disjoint, sorted and not touching one another: [first, last] pairs.
  std::vector<std::pair<char32_t, char32_t>> ranges_;
};

}  // namespace platform
