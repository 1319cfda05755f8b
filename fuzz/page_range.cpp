// Page ranges are typed by the user and come back from favorites and pane
// values. The check must take any text, and its answer must not depend on
// white space or on how the pieces are ordered or repeated.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/TextEncoding.h"
#include "util/PageRangeFormatter.h"

using ComTavRinKZ2M4_Plugin::PageRangeFormatter;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  // The panel's narrow encoding; the check refuses what it cannot hold.
  platform::setDefaultNarrowEncoding(platform::TextEncoding::MacRoman);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  static const PageRangeFormatter formatter(
      0, 1024, platform::CharacterSet::characterSetWithCharactersInString("0123456789-, \n"), std::nullopt);
  const bool valid = formatter.isValid(text);
  fuzz::check(
      valid == PageRangeFormatter::_isValidPageRange(text, 1, std::numeric_limits<std::int32_t>::max()),
      "isValid differs from the range test with pages 1 to 2147483647");

  // Spaces and tabs are not part of a page range.
  std::string spaced;
  for (char c : text) {
    spaced += c;
    if (c == ',' || c == '-') spaced += ' ';
  }
  fuzz::check(
      PageRangeFormatter::_isValidPageRange(spaced, 1, std::numeric_limits<std::int32_t>::max()) == valid,
      "a space after a separator changes the answer");

  // A valid list stays valid with a piece appended that itself is valid,
  // and a repeated list is valid when the list is.
  // (A text of white space only is the empty list, valid on its own; two of
  // them around a comma are a list without a page.)
  static const platform::CharacterSet whitespace = platform::CharacterSet::whitespaceCharacterSet();
  if (!whitespace.removingMembersFrom(text).empty()) {
    const std::string doubled = std::string(text) + "," + std::string(text);
    fuzz::check(formatter.isValid(doubled) == valid, "a list repeated after itself changes the answer",
                doubled);
  }
  if (valid)
    fuzz::check(formatter.isValid(std::string(text) + ",1"), "a valid list with ,1 added is invalid");

  // Narrowing the allowed pages can only turn hits into misses.
  for (std::uint64_t max : {std::uint64_t(1), std::uint64_t(10), std::uint64_t(4294967295u)}) {
    const bool narrow = PageRangeFormatter::_isValidPageRange(text, 1, max);
    const bool wide = PageRangeFormatter::_isValidPageRange(text, 1, max * 2);
    fuzz::check(!narrow || wide, "a text valid for fewer pages is invalid for more");
  }
  return 0;
}
