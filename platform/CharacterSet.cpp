/*
 * Stores a character set as a sorted vector of closed code-point ranges and answers questions
 * about UTF-8 texts by decoding them one character at a time. The factories and unionWith build
 * sets through add, which merges each new range with every range it overlaps or touches, so
 * operator== can compare sets range by range. Each text helper steps through its text with
 * nextCharacter, which never fails and consumes at least one byte per call.
 */
#include "platform/CharacterSet.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character at offset (moved past it). Anything but a well-formed
// sequence is one byte read as U+FFFD.
char32_t nextCharacter(std::string_view text, std::size_t& offset) {
  // Reads byte k of the current sequence; bytes past the lead are only read after the length check
  // below has passed.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[offset + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++offset;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  }
  bool wellFormed = length > 0 && offset + length <= text.size();
  for (std::size_t k = 1; wellFormed && k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) wellFormed = false;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E.g. E0 80 80 decodes to 0, which is below 0x800, so only the E0 byte is consumed as U+FFFD
  // and each 80 then yields its own U+FFFD.
  if (!wellFormed || c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++offset;
    return kReplacementCharacter;
  }
  offset += length;
  return c;
}

}  // namespace

CharacterSet CharacterSet::characterSetWithCharactersInString(std::string_view text) {
  CharacterSet set;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCharacter(text, i);
    set.add(c, c);
  }
  return set;
}

CharacterSet CharacterSet::characterSetWithRange(char32_t first, char32_t last) {
  CharacterSet set;
  // After the cap a range starting past U+10FFFF is empty, and last + 1 in add cannot wrap around.
  last = std::min<char32_t>(last, 0x10FFFF);
  if (first <= last) set.add(first, last);
  return set;
}

CharacterSet CharacterSet::controlCharacterSet() {
  CharacterSet set;
  set.add(0x00, 0x1F);
  set.add(0x7F, 0x9F);
  return set;
}

CharacterSet CharacterSet::whitespaceCharacterSet() {
  CharacterSet set;
  for (char32_t c : {U'\t', U' ', U'\u00A0', U'\u1680', U'\u202F', U'\u205F', U'\u3000'}) set.add(c, c);
  set.add(0x2000, 0x200A);
  return set;
}

CharacterSet CharacterSet::unionWith(const CharacterSet& other) const {
  CharacterSet set = *this;
  for (const auto& [first, last] : other.ranges_) set.add(first, last);
  return set;
}

void CharacterSet::add(char32_t first, char32_t last) {
  // Merge with every range that overlaps or touches [first, last].
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                             [](const auto& range, char32_t c) { return range.second + 1 < c; });
  auto end = it;
  while (end != ranges_.end() && end->first <= last + 1) {
    first = std::min(first, end->first);
    last = std::max(last, end->second);
    ++end;
  }
  it = ranges_.erase(it, end);
  ranges_.insert(it, {first, last});
}

bool CharacterSet::characterIsMember(char32_t c) const {
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), c,
                             [](const auto& range, char32_t value) { return range.second < value; });
  return it != ranges_.end() && it->first <= c;
}

bool CharacterSet::containsAllCharactersOf(std::string_view text) const {
  for (std::size_t i = 0; i < text.size();)
    if (!characterIsMember(nextCharacter(text, i))) return false;
  return true;
}

bool CharacterSet::containsAnyCharacterOf(std::string_view text) const {
  for (std::size_t i = 0; i < text.size();)
    if (characterIsMember(nextCharacter(text, i))) return true;
  return false;
}

std::string CharacterSet::removingMembersFrom(std::string_view text) const {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // Non-members are copied as their original bytes, so a malformed byte survives unless U+FFFD
    // is a member.
    if (!characterIsMember(nextCharacter(text, i))) kept.append(text.substr(start, i - start));
  }
  return kept;
}

}  // namespace platform
