#pragma once
// Lists of mail addresses separated by white space, ";" or ",". A list is
// valid when it holds at least one address and is at most 128 bytes long in
// UTF-8. The value may be kept escaped (rules added with replace).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/ValidationFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MailAddressFormatter : public ValidationFormatter {
 public:
  using ValidationFormatter::ValidationFormatter;

  static std::shared_ptr<MailAddressFormatter> setValidationFormatter(
      platform::ui::TextField* field, std::uint32_t maxBytes, const platform::CharacterSet& characterSet,
      std::optional<std::string> messageString) {
    return makeFor<MailAddressFormatter>(field, 0u, maxBytes, characterSet, std::move(messageString));
  }

  static constexpr std::size_t kMaxListBytes = 128;

  bool isValid(std::string_view text) const override;

  using TextLimitFormatter::escapeConverter;
  using TextLimitFormatter::replace;

 protected:
  // One address: any token of at least one character.
  virtual bool _checkOneAddress(std::string_view address) const;
};

}  // namespace ComTavRinKZ2M4_Plugin
