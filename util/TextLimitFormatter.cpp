#include "util/TextLimitFormatter.h"

#include "platform/Format.h"
#include "platform/TextEncoding.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::ui::FieldEditor;
using platform::ui::TextField;

TextLimitFormatter::TextLimitFormatter(std::uint32_t minimum, std::uint32_t maximum,
                                       std::optional<platform::CharacterSet> characterSet)
    : _minimum(minimum), _maximum(maximum), _characterSet(std::move(characterSet)) {}

std::size_t TextLimitFormatter::count(std::string_view text, TextLimitCount unit) {
  return unit == TextLimitCount::Bytes ? lengthByBytes(text) : platform::utf8CharacterCount(text);
}

void TextLimitFormatter::installOn(TextField* field, const std::shared_ptr<TextLimitFormatter>& formatter) {
  if (!field || !formatter) return;
  field->setFormatter(formatter);
  field->setDelegate(formatter.get());
}

bool TextLimitFormatter::containNotAllowedCharactor(std::string_view text) const {
  static const platform::CharacterSet controls = platform::CharacterSet::controlCharacterSet();
  if (!_controlCharactersEnabled && controls.containsAnyCharacterOf(text)) return true;
  return _characterSet && !_characterSet->containsAllCharactersOf(text);
}

std::optional<std::string> TextLimitFormatter::stringForObjectValue(const platform::Value& object) const {
  const std::string* s = object.stringIf();
  if (!s) return std::nullopt;
  return _escapeConverter.unEscape(*s);
}

bool TextLimitFormatter::getObjectValue(platform::Value* object, const std::string& string,
                                        std::string* errorDescription) const {
  if (!object) {
    if (errorDescription) *errorDescription = nullObjectMessage();
    return false;
  }
  *object = platform::Value(_escapeConverter.escape(string));
  return true;
}

bool TextLimitFormatter::isAcceptable(std::string_view text) const {
  return !containNotAllowedCharactor(text) && countOf(text) <= _maximum;
}

// A text that was unacceptable before editing (set by the program, read from
// a file) must still be editable: a change that shortens it without adding
// a not-allowed character is taken, so that it can be cut down key by key.
bool TextLimitFormatter::isImprovementOnUndoBuffer(std::string_view text) const {
  if (isAcceptable(_undoBuffer) || countOf(text) >= countOf(_undoBuffer)) return false;
  return !containNotAllowedCharactor(text) || containNotAllowedCharactor(_undoBuffer);
}

void TextLimitFormatter::didBeginEditing(TextField& field) {
  _undoBuffer = field.stringValue();
  if (const FieldEditor* editor = field.currentEditor()) _undoRange = editor->selectedRange();
}

void TextLimitFormatter::didChange(TextField& field) {
  // While a field is edited its value is the editor's text, a masked field's too.
  const std::string text = field.stringValue();
  FieldEditor* editor = field.currentEditor();
  if (isAcceptable(text) || isImprovementOnUndoBuffer(text)) {
    _undoBuffer = text;
    if (editor) _undoRange = editor->selectedRange();
    return;
  }
  platform::ui::Application::shared().beep();
  if (editor) {
    // The editor takes the text as typed: a trip through the formatter could
    // change it (a backslash read back as a yen sign).
    editor->setString(_undoBuffer);
    editor->setSelectedRange(_undoRange);
  } else {
    field.setStringValue(_undoBuffer);
  }
}

bool TextLimitFormatter::controlTextShouldEndEditing(TextField& field, FieldEditor& editor) {
  const std::string& text = editor.string();
  if (_minimum == 0 || text.empty()) return true;
  const std::size_t count = countOf(text);
  if (count == 0 || count >= _minimum) return true;
  const platform::Value title = representedObjectForKey(&field, "title");
  const std::string* titleText = title.stringIf();
  showRefusal(field, platform::format(BSLocalizedStringOrKey("Please specify at least %d characters for %@."),
                                      _minimum, titleText ? *titleText : std::string("--")));
  return false;
}

void TextLimitFormatter::showRefusal(TextField& field, const std::string& message) {
  std::shared_ptr<platform::ui::Alert> alert = SimpleAlertObject(std::nullopt, message);
  if (platform::ui::Window* window = field.window())
    alert->beginSheetModalForWindow(*window, {});
  else
    alert->runModal();
}

}  // namespace ComTavRinKZ2M4_Plugin
