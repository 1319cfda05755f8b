#include "util/PageRangeFormatter.h"

#include <algorithm>
#include <limits>

#include "platform/TextEncoding.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at position i (moved past it); numbers too large for
// any page stay larger than every page.
std::uint64_t readNumber(std::string_view text, std::size_t& i) {
  constexpr std::uint64_t kCeiling = std::numeric_limits<std::uint32_t>::max() + std::uint64_t(1);
  std::uint64_t n = 0;
  for (; i < text.size() && isDigit(text[i]); ++i)
    n = std::min(n * 10 + std::uint64_t(text[i] - '0'), kCeiling);
  return n;
}

enum class Piece { Error, Hit, Miss };

Piece checkPiece(std::string_view piece, std::uint64_t min, std::uint64_t max) {
  std::size_t i = 0;
  const std::uint64_t first = i < piece.size() && isDigit(piece[i]) ? readNumber(piece, i) : min;
  std::uint64_t second = first;
  if (i < piece.size() && piece[i] == '-') {
    ++i;
    if (i < piece.size() && isDigit(piece[i])) second = readNumber(piece, i);
  }
  if (i != piece.size() || first > second || first == 0) return Piece::Error;
  // A range that runs across the whole allowed span reaches it too.
  return first <= max && second >= min ? Piece::Hit : Piece::Miss;
}

}  // namespace

bool PageRangeFormatter::isValid(std::string_view text) const {
  return _isValidPageRange(text, 1, std::numeric_limits<std::int32_t>::max());
}

bool PageRangeFormatter::_isValidPageRange(std::string_view text, std::uint64_t min, std::uint64_t max) {
  if (!platform::encodeText(text, platform::defaultNarrowEncoding())) return false;
  // Line breaks separate pieces, so only spaces and tabs are white space here.
  static const platform::CharacterSet whitespace = platform::CharacterSet::whitespaceCharacterSet();
  const std::string compact = whitespace.removingMembersFrom(text);
  if (compact.empty()) return true;
  bool hit = false;
  std::size_t start = 0;
  while (start <= compact.size()) {
    std::size_t end = compact.find_first_of(",\n\r", start);
    if (end == std::string::npos) end = compact.size();
    const std::string_view piece = std::string_view(compact).substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    if (piece == "-") return false;
    const Piece result = checkPiece(piece, min, max);
    if (result == Piece::Error) return false;
    hit = hit || result == Piece::Hit;
  }
  return hit;
}

}  // namespace ComTavRinKZ2M4_Plugin
