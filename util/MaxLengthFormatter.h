#pragma once
// Limits a text field by the number of characters of its text
// (TextLimitFormatter.h tells how).

#include <cstdint>
#include <memory>

#include "util/TextLimitFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatter : public TextLimitFormatter {
 public:
  MaxLengthFormatter(std::uint32_t minLength, std::uint32_t maxLength);

  // A new formatter made the field's formatter and delegate (only made
  // without a field).
  static std::shared_ptr<MaxLengthFormatter> setLengthFormatter(platform::ui::TextField* field,
                                                                std::uint32_t minLength,
                                                                std::uint32_t maxLength) {
    return makeFor<MaxLengthFormatter>(field, minLength, maxLength);
  }
  static std::shared_ptr<MaxLengthFormatter> setMaxLengthFormatter(platform::ui::TextField* field,
                                                                   std::uint32_t maxLength) {
    return makeFor<MaxLengthFormatter>(field, 0u, maxLength);
  }

  std::uint32_t minLength() const { return minimum(); }
  std::uint32_t maxLength() const { return maximum(); }
  std::size_t countOf(std::string_view text) const override;

 protected:
  MaxLengthFormatter(std::uint32_t minLength, std::uint32_t maxLength, platform::CharacterSet characterSet);
  std::string nullObjectMessage() const override { return "NULL Object pointer to MaxLengthFormatter"; }
};

}  // namespace ComTavRinKZ2M4_Plugin
