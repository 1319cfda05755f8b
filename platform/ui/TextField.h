#pragma once
// Text fields and labels. A field shows a string; with a formatter its value
// is an object that the formatter turns into that string and back. Editing
// goes through the window's field editor (FieldEditor.h): the field asks its
// delegate when editing begins, changes, should end and ends.

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Font.h"
#include "platform/ui/Formatter.h"

namespace platform::ui {

class TextField;

enum class TextAlignment { Natural, Left, Right, Center, Justified };

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool controlTextShouldBeginEditing(TextField&, FieldEditor&) { return true; }
  // Editing began: the first change of a session is about to be made.
  virtual void controlTextDidBeginEditing(TextField&) {}
  virtual void controlTextDidChange(TextField&) {}
  // Asked only when the text was changed in this session.
  virtual bool controlTextShouldEndEditing(TextField&, FieldEditor&) { return true; }
  virtual void controlTextDidEndEditing(TextField&, TextMovement) {}
  // The formatter refused the text at the end of editing; true takes the
  // text as a plain string anyway, false (the default) keeps the field editing.
  virtual bool controlDidFailToFormatString(TextField&, const std::string& /*string*/,
                                            const std::string& /*error*/) {
    return false;
  }
};

class TextField : public Control {
 public:
  TextField() = default;
  explicit TextField(Rect frame) : Control(frame) {}
  // A static text: not editable, not selectable, no bezel, no background.
  static std::shared_ptr<TextField> label(std::string text, Rect frame = {});

  std::string className() const override { return "TextField"; }

  // The shown text (while editing: the field editor's text).
  std::string stringValue() const override;
  // With a formatter the object value becomes what the formatter reads from
  // the text (the text itself when it cannot), and the field shows what the
  // formatter writes for that object.
  void setStringValue(const std::string& s) override;
  // Without a formatter a string; with one, what the formatter reads.
  Value objectValue() const override;
  // With a formatter the field shows the formatter's text for the object;
  // without one the object's text form.
  void setObjectValue(const Value& value) override;
  double doubleValue() const override;
  void setDoubleValue(double d) override { setObjectValue(Value(d)); }

  const std::shared_ptr<Formatter>& formatter() const { return formatter_; }
  // A formatter may also be the field's delegate (the field's reference to
  // the formatter then keeps the delegate alive); replacing such a formatter
  // clears the delegate too.
  void setFormatter(std::shared_ptr<Formatter> formatter);
  // Not owned: the delegate must outlive the field or be cleared.
  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_ || editable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled) { bezeled_ = bezeled; }
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered) { bordered_ = bordered; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
  const std::string& placeholderString() const { return placeholder_; }
  void setPlaceholderString(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const Color& textColor() const { return cell()->textColor(); }
  void setTextColor(Color color) { cell()->setTextColor(std::move(color)); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool wraps() const { return wraps_; }
  void setWraps(bool wraps) { wraps_ = wraps; }
  bool isScrollable() const { return scrollable_; }
  void setScrollable(bool scrollable) { scrollable_ = scrollable; }
  // Whether ending an edit that changed the text sends the action (Return
  // always does).
  bool sendsActionOnEndEditing() const { return sendsActionOnEndEditing_; }
  void setSendsActionOnEndEditing(bool sends) { sendsActionOnEndEditing_ = sends; }

  // Editing.
  bool acceptsFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool isEditing() const { return editor_ != nullptr; }
  // The field editor while editing; none otherwise.
  FieldEditor* currentEditor() const { return editor_.get(); }
  // Starts editing (making the field its window's first responder) with the
  // whole text selected; false when the field cannot be edited or selected.
  bool selectText();
  // Ends editing as leaving the field does: the field and its delegate may
  // refuse. True when the field is no longer being edited.
  bool commitEditing();
  // Ends editing without asking and without keeping the typed text.
  void abortEditing();

  // What a user does: replace the whole text by typing s character by
  // character (each keystroke may be refused), or paste s over the selection.
  // Both start editing when needed; false when the field cannot be edited or
  // a keystroke was refused.
  bool typeText(const std::string& s);
  bool pasteText(const std::string& s);

  // Hooks of the editing session, for subclasses (call the base).
  // Before each change: the default asks the formatter whether the new text
  // is acceptable (a refusal without a proposed text beeps).
  virtual bool textShouldChangeText(FieldEditor& editor, TextRange range, const std::string& replacement);
  virtual void textDidBeginEditing();
  virtual void textDidChange();
  // The default checks the text with the formatter, then asks the delegate.
  virtual bool textShouldEndEditing(FieldEditor& editor);
  // After the text has been taken over: tells the delegate and sends the
  // action on Return (or when sendsActionOnEndEditing and the text changed).
  virtual void textDidEndEditing(TextMovement movement);

  // Whether the current or last session changed the text.
  bool wasEdited() const { return edited_; }

  // A field editor of the field's own, which the window lends it when the
  // window's delegate offers none (for example one that will not give up the
  // focus while the text is empty). None, the default, uses the window's.
  virtual std::shared_ptr<FieldEditor> ownFieldEditor() { return nullptr; }

 private:
  friend class FieldEditor;
  friend class Window;
  bool startEditing(std::shared_ptr<FieldEditor> editor);
  bool beginEditingIfNeeded(FieldEditor& editor);
  bool endEditingSession(TextMovement movement, bool ask);
  void takeString(const std::string& s);

  std::string string_;
  Value object_ = Value(std::string());
  std::shared_ptr<Formatter> formatter_;
  TextFieldDelegate* delegate_ = nullptr;
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  bool bordered_ = false;
  bool drawsBackground_ = true;
  Font font_ = Font::systemFont();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool wraps_ = false;
  bool scrollable_ = true;
  bool sendsActionOnEndEditing_ = false;
  std::string placeholder_;
  std::shared_ptr<FieldEditor> editor_;
  bool edited_ = false;
  bool began_ = false;
};

}  // namespace platform::ui
