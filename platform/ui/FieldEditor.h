#pragma once
// The field editor: the one editing object that a window lends to the text
// field being edited. While a field is edited the window's first responder is
// the field editor, whose delegate is the field; typing goes through it and
// it asks the field before the text changes and before editing ends. A window
// delegate may hand some fields an editor of their own (a subclass that, for
// example, refuses to give up the focus while it is empty).
//
// Positions and lengths count characters (Unicode code points) of the UTF-8 text.

#include <cstddef>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class TextField;

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  std::size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

// How an editing session ended.
enum class TextMovement { Other, Return, Tab, Backtab, Cancel };

class FieldEditor : public View {
 public:
  std::string className() const override { return "FieldEditor"; }

  const std::string& string() const { return text_; }
  // Sets the text without asking anyone; the insertion point goes to the end.
  void setString(const std::string& text);
  TextRange selectedRange() const { return selection_; }
  // Clamped to the text.
  void setSelectedRange(TextRange range);
  void selectAll();
  // The text with a range of it replaced (the text itself is not changed).
  std::string stringByReplacing(TextRange range, const std::string& replacement) const;

  // The field being edited (not owned); none between sessions.
  TextField* delegate() const { return client_; }
  bool isEditing() const { return client_ != nullptr; }
  // The window of the field being edited.
  Window* editingWindow() const;

  // What the user does. Each answers whether it was taken; the field may
  // refuse a change (the text then stays as it was).
  // Replaces the selection with the text.
  bool insertText(const std::string& text);
  // Deletes the selection, or the character before the insertion point.
  bool deleteBackward();
  // Return and Tab end the session (Return also sends the field's action).
  bool insertNewline();
  bool insertTab();

  bool acceptsFirstResponder() const override { return true; }
  // Ends the session, asking the field first; false keeps the focus here.
  bool resignFirstResponder() override;

  // Characters in a UTF-8 text.
  static std::size_t characterCount(const std::string& text);

 protected:
  // Ends the session with a movement, asking the field; false when refused.
  bool endEditing(TextMovement movement);

 private:
  friend class TextField;
  void attach(TextField* client, const std::string& text);
  void detach();
  bool replaceSelection(const std::string& replacement);

  TextField* client_ = nullptr;
  std::string text_;
  TextRange selection_;
};

}  // namespace platform::ui
