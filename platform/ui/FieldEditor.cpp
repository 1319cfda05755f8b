/*
 * Stores the field editor's text and carries out its edits. Positions count code points:
 * characterCount skips UTF-8 continuation bytes, and byteOffset turns a position back into a byte
 * offset for std::string::replace. Every user edit goes through replaceSelection. It asks the
 * attached field, makes it begin editing, and checks after each call that the same field is still
 * attached. Return, Tab and giving up the focus all go through endEditing, which leaves the
 * decision to the field.
 */
#include "platform/ui/FieldEditor.h"

#include <algorithm>

#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {

// Bytes of the form 10xxxxxx only continue a sequence and never start a character.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of a character position (the end for positions past it).
std::size_t byteOffset(const std::string& text, std::size_t characters) {
  // Steps over a lead byte and then its continuation bytes. For example, in "aé" (bytes 61 C3 A9),
  // position 2 maps to offset 3.
  std::size_t i = 0;
  while (i < text.size() && characters > 0) {
    ++i;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
    --characters;
  }
  return i;
}

}  // namespace

std::size_t FieldEditor::characterCount(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if (!isContinuation(c)) ++n;
  return n;
}

void FieldEditor::setString(const std::string& text) {
  text_ = text;
  selection_ = {characterCount(text_), 0};
}

void FieldEditor::setSelectedRange(TextRange range) {
  std::size_t n = characterCount(text_);
  range.location = std::min(range.location, n);
  // The location is clamped first, so n - location cannot wrap. In a 5-character text, {7, 3}
  // becomes {5, 0}.
  range.length = std::min(range.length, n - range.location);
  selection_ = range;
}

void FieldEditor::selectAll() { selection_ = {0, characterCount(text_)}; }

std::string FieldEditor::stringByReplacing(TextRange range, const std::string& replacement) const {
  std::string result = text_;
  std::size_t from = byteOffset(result, range.location);
  std::size_t to = byteOffset(result, range.end());
  // Positions past the end map to the text's byte size, so a range running past the end replaces
  // up to the end.
  result.replace(from, to - from, replacement);
  return result;
}

Window* FieldEditor::editingWindow() const { return client_ ? client_->window() : nullptr; }

void FieldEditor::attach(TextField* client, const std::string& text) {
  client_ = client;
  text_ = text;
  selectAll();
}

void FieldEditor::detach() { client_ = nullptr; }

bool FieldEditor::replaceSelection(const std::string& replacement) {
  if (!client_) return false;
  // The field or its delegate may end the session, and with it the last
  // reference to an editor that a window delegate lent.
  std::shared_ptr<View> keep;
  // weak_from_this is expired when no shared_ptr owns the editor, and shared_from_this would then
  // throw, so the guard is taken only when there is an owner.
  if (!weak_from_this().expired()) keep = shared_from_this();
  // The range and the field are captured before asking, because the callbacks may change the
  // selection or the attachment.
  TextRange range = selection_;
  TextField* field = client_;
  if (!field->textShouldChangeText(*this, range, replacement)) return false;
  // The callback may have ended the session or attached another field; the edit is then dropped
  // and the text is left unchanged.
  if (client_ != field) return false;
  if (!field->beginEditingIfNeeded(*this)) return false;
  if (client_ != field) return false;
  text_ = stringByReplacing(range, replacement);
  // The insertion point lands after the replacement. Replacing {2, 3} with "xy" leaves {4, 0}.
  selection_ = {range.location + characterCount(replacement), 0};
  field->textDidChange();
  return true;
}

bool FieldEditor::insertText(const std::string& text) { return replaceSelection(text); }

bool FieldEditor::deleteBackward() {
  if (selection_.length == 0) {
    if (selection_.location == 0) return false;
    // With no selection, the one character before the insertion point becomes the range to delete;
    // at position 0 there is nothing to delete.
    selection_ = {selection_.location - 1, 1};
  }
  return replaceSelection("");
}

bool FieldEditor::insertNewline() { return endEditing(TextMovement::Return); }

bool FieldEditor::insertTab() { return endEditing(TextMovement::Tab); }

bool FieldEditor::resignFirstResponder() { return endEditing(TextMovement::Other); }

bool FieldEditor::endEditing(TextMovement movement) {
  // With no session there is nothing to refuse, so giving up the focus is allowed.
  if (!client_) return true;
  std::shared_ptr<View> keep;
  if (!weak_from_this().expired()) keep = shared_from_this();
  return client_->endEditingSession(movement, true);
}

}  // namespace platform::ui
