#pragma once
// Limits a text field by the length of its text in bytes of the system's
// default narrow encoding (TextLimitFormatter.h tells how).

#include <cstdint>
#include <memory>

#include "util/TextLimitFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatter : public TextLimitFormatter {
 public:
  MaxBytesFormatter(std::uint32_t minBytes, std::uint32_t maxBytes);

  // A new formatter made the field's formatter and delegate (only made
  // without a field).
  static std::shared_ptr<MaxBytesFormatter> setLengthFormatter(platform::ui::TextField* field,
                                                               std::uint32_t minBytes,
                                                               std::uint32_t maxBytes) {
    return makeFor<MaxBytesFormatter>(field, minBytes, maxBytes);
  }
  static std::shared_ptr<MaxBytesFormatter> setMaxBytesFormatter(platform::ui::TextField* field,
                                                                 std::uint32_t maxBytes) {
    return makeFor<MaxBytesFormatter>(field, 0u, maxBytes);
  }

  std::uint32_t minBytes() const { return minimum(); }
  std::uint32_t maxBytes() const { return maximum(); }
  std::size_t countOf(std::string_view text) const override;

 protected:
  MaxBytesFormatter(std::uint32_t minBytes, std::uint32_t maxBytes, platform::CharacterSet characterSet);
  std::string nullObjectMessage() const override { return "NULL Object pointer to MaxBytesFormatter"; }
};

}  // namespace ComTavRinKZ2M4_Plugin
