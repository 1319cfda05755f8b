#pragma once
// A byte-limited formatter with a set of allowed characters that also tests
// the whole text when editing ends: a text that isValid refuses keeps the
// focus in the field and shows the formatter's message on its window.
// Subclasses say what is valid; here every text is.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/MaxBytesFormatterWithCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

class ValidationFormatter : public MaxBytesFormatterWithCharacterSet {
 public:
  ValidationFormatter(std::uint32_t minBytes, std::uint32_t maxBytes, platform::CharacterSet characterSet,
                      std::optional<std::string> messageString);

  static std::shared_ptr<ValidationFormatter> setValidationFormatter(
      platform::ui::TextField* field, std::uint32_t maxBytes, const platform::CharacterSet& characterSet,
      std::optional<std::string> messageString) {
    return makeFor<ValidationFormatter>(field, 0u, maxBytes, characterSet, std::move(messageString));
  }

  const std::optional<std::string>& messageString() const { return _messageString; }
  virtual bool isValid(std::string_view text) const;

  // Besides the minimum: a text that is not valid may not end editing while
  // the field's window is visible (a window going away takes what it has).
  bool controlTextShouldEndEditing(platform::ui::TextField& field,
                                   platform::ui::FieldEditor& editor) override;

 private:
  std::optional<std::string> _messageString;
};

}  // namespace ComTavRinKZ2M4_Plugin
