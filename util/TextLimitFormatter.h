#pragma once
// What the byte-counting (MaxBytesFormatter...) and the character-counting
// (MaxLengthFormatter...) formatters share: they differ only in how they
// count a text.
//
// A text formatter is both a text field's formatter and its delegate. While
// the user types, a text that holds a character that is not allowed or that
// counts more than the maximum is refused: a beep, and the field gets back
// the last acceptable text and selection. When editing ends, a text shorter
// than the minimum (but not empty) keeps the focus in the field and shows
// why on the field's window. The object value may be kept escaped while the
// field shows it unescaped (the escaping subclasses add rules; without rules
// the value is the text).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/CharacterSet.h"
#include "platform/Value.h"
#include "platform/ui/Formatter.h"
#include "platform/ui/TextField.h"
#include "util/StringEscapeConverter.h"

namespace ComTavRinKZ2M4_Plugin {

// What a formatter's limits count.
enum class TextLimitCount { Bytes, Characters };

class TextLimitFormatter : public platform::ui::Formatter, public platform::ui::TextFieldDelegate {
 public:
  // Makes the formatter the field's formatter and delegate (nothing without a
  // field) and answers it. The field's reference keeps the formatter alive.
  template <class F>
  static std::shared_ptr<F> attachTo(platform::ui::TextField* field, std::shared_ptr<F> formatter) {
    installOn(field, formatter);
    return formatter;
  }
  // A new F made with the arguments and attached to the field.
  template <class F, class... Args>
  static std::shared_ptr<F> makeFor(platform::ui::TextField* field, Args&&... args) {
    return attachTo(field, std::make_shared<F>(std::forward<Args>(args)...));
  }

  // The count that the limits apply to (bytes or characters).
  virtual std::size_t countOf(std::string_view text) const = 0;
  // Bytes of the default narrow encoding, or characters.
  static std::size_t count(std::string_view text, TextLimitCount unit);

  const std::string& undoBuffer() const { return _undoBuffer; }
  void setUndoBuffer(std::string text) { _undoBuffer = std::move(text); }
  platform::ui::TextRange undoRange() const { return _undoRange; }

  bool controlCharactersEnabled() const { return _controlCharactersEnabled; }
  void setControlCharactersEnabled(bool enabled) { _controlCharactersEnabled = enabled; }

  // Whether the text holds a control character (unless they are enabled)
  // or, with a character set, a character outside it.
  virtual bool containNotAllowedCharactor(std::string_view text) const;

  // A string is shown unescaped; other objects cannot be shown.
  std::optional<std::string> stringForObjectValue(const platform::Value& object) const override;
  // The value is the text escaped. Without a place for it: false.
  bool getObjectValue(platform::Value* object, const std::string& string,
                      std::string* errorDescription) const override;

  void controlTextDidBeginEditing(platform::ui::TextField& field) override { didBeginEditing(field); }
  void controlTextDidChange(platform::ui::TextField& field) override { didChange(field); }
  // Refuses a text shorter than the minimum, unless it is empty.
  bool controlTextShouldEndEditing(platform::ui::TextField& field,
                                   platform::ui::FieldEditor& editor) override;

  // Keeps the text and selection that editing starts from.
  void didBeginEditing(platform::ui::TextField& field);
  // Keeps an acceptable text (and its selection) for undo; refuses any other.
  void didChange(platform::ui::TextField& field);

 protected:
  TextLimitFormatter(std::uint32_t minimum, std::uint32_t maximum,
                     std::optional<platform::CharacterSet> characterSet = std::nullopt);

  std::uint32_t minimum() const { return _minimum; }
  std::uint32_t maximum() const { return _maximum; }
  const std::optional<platform::CharacterSet>& allowedCharacters() const { return _characterSet; }
  // For the subclasses that keep the value escaped.
  StringEscapeConverter& escapeConverter() { return _escapeConverter; }
  const StringEscapeConverter& escapeConverter() const { return _escapeConverter; }
  // Appends the escape rule original → escaped.
  void replace(std::string original, std::string escaped) {
    _escapeConverter.replace(std::move(original), std::move(escaped));
  }
  // The error for a missing value pointer, naming the formatter family.
  virtual std::string nullObjectMessage() const = 0;

  // Shows why a text was refused: a sheet on the field's window, or an alert
  // when the field has no window.
  static void showRefusal(platform::ui::TextField& field, const std::string& message);

 private:
  static void installOn(platform::ui::TextField* field, const std::shared_ptr<TextLimitFormatter>& formatter);
  bool isAcceptable(std::string_view text) const;
  bool isImprovementOnUndoBuffer(std::string_view text) const;

  bool _controlCharactersEnabled = false;
  std::uint32_t _minimum;
  std::uint32_t _maximum;
  std::optional<platform::CharacterSet> _characterSet;
  StringEscapeConverter _escapeConverter;
  std::string _undoBuffer;
  platform::ui::TextRange _undoRange;
};

}  // namespace ComTavRinKZ2M4_Plugin
