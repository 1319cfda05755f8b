#pragma once
// Page ranges such as "1-3,5": pieces separated by commas or line breaks,
// each a page, "a-b", "a-" (page a) or "-b" (the first page to b). White
// space is ignored. A text is valid when no piece is malformed (page 0, a
// range that runs backwards, anything but digits and one hyphen) and at
// least one piece reaches the allowed pages; an empty text is valid.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/ValidationFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class PageRangeFormatter : public ValidationFormatter {
 public:
  using ValidationFormatter::ValidationFormatter;

  static std::shared_ptr<PageRangeFormatter> setValidationFormatter(
      platform::ui::TextField* field, std::uint32_t maxBytes, const platform::CharacterSet& characterSet,
      std::optional<std::string> messageString) {
    return makeFor<PageRangeFormatter>(field, 0u, maxBytes, characterSet, std::move(messageString));
  }

  // Pages 1 to 2147483647.
  bool isValid(std::string_view text) const override;

  // The test with the allowed pages min to max. A text that the default
  // narrow encoding cannot hold is invalid.
  static bool _isValidPageRange(std::string_view text, std::uint64_t min, std::uint64_t max);
};

}  // namespace ComTavRinKZ2M4_Plugin
