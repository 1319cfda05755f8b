/*
 * Adds a whole-text check at the end of editing, run only after the base's minimum test passes; a
 * text the check refuses shows the message and keeps editing going.
 */
#include "util/ValidationFormatter.h"

#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

ValidationFormatter::ValidationFormatter(std::uint32_t minBytes, std::uint32_t maxBytes,
                                         platform::CharacterSet characterSet,
                                         std::optional<std::string> messageString)
    : MaxBytesFormatterWithCharacterSet(minBytes, maxBytes, std::move(characterSet)),
      _messageString(std::move(messageString)) {}

bool ValidationFormatter::isValid(std::string_view) const { return true; }

bool ValidationFormatter::controlTextShouldEndEditing(platform::ui::TextField& field,
                                                      platform::ui::FieldEditor& editor) {
  if (!MaxBytesFormatterWithCharacterSet::controlTextShouldEndEditing(field, editor)) return false;
  const platform::ui::Window* window = field.window();
  const std::string& text = editor.string();
  // Ending is allowed with no window or a hidden one, for an empty text, or for a valid text, so
  // isValid is asked only about a nonempty text in a shown window.
  if (!window || !window->isVisible() || text.empty() || isValid(text)) return true;
  // With no message set, "--" is shown.
  showRefusal(field, _messageString.value_or("--"));
  return false;
}

}  // namespace ComTavRinKZ2M4_Plugin
