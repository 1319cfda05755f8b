/*
 * Implements the text field's two modes: at rest it stores the shown string and the object value,
 * and while editing the attached field editor holds the text and the getters read from it. A
 * session runs startEditing, then beginEditingIfNeeded before the first change, then
 * endEditingSession, which asks, detaches, takes the text only if it changed and notifies.
 * abortEditing detaches without taking anything. The formatter, when set, converts in both
 * directions and vets each change.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform::ui {

std::shared_ptr<TextField> TextField::label(std::string text, Rect frame) {
  auto f = std::make_shared<TextField>(frame);
  f->setStringValue(text);
  f->setEditable(false);
  f->setSelectable(false);
  f->setBezeled(false);
  f->setBordered(false);
  f->setDrawsBackground(false);
  return f;
}

std::string TextField::stringValue() const { return editor_ ? editor_->string() : string_; }

void TextField::takeString(const std::string& s) {
  Value object;
  // A parsed object also normalizes the shown text to the formatter's form, or keeps s when the
  // formatter writes none.
  if (formatter_ && formatter_->getObjectValue(&object, s, nullptr)) {
    object_ = object;
    string_ = formatter_->stringForObjectValue(object).value_or(s);
  } else {
    object_ = Value(s);
    string_ = s;
  }
}

void TextField::setStringValue(const std::string& s) {
  takeString(s);
  if (editor_) editor_->setString(string_);
}

// While editing, the object is parsed live from the editor's text rather than read from object_.
Value TextField::objectValue() const {
  if (!editor_) return object_;
  Value object;
  if (formatter_ && formatter_->getObjectValue(&object, editor_->string(), nullptr)) return object;
  return Value(editor_->string());
}

void TextField::setObjectValue(const Value& value) {
  object_ = value;
  string_ = formatter_ ? formatter_->stringForObjectValue(value).value_or(std::string()) : value.toText();
  if (editor_) editor_->setString(string_);
}

double TextField::doubleValue() const {
  Value object = objectValue();
  if (object.isNumber()) return object.asReal();
  return Value(stringValue()).doubleValue();
}

void TextField::setFormatter(std::shared_ptr<Formatter> formatter) {
  // A formatter that is also the delegate leaves both roles together: the
  // field's reference may have been what kept it alive.
  if (formatter != formatter_ && delegate_ && dynamic_cast<TextFieldDelegate*>(formatter_.get()) == delegate_)
    delegate_ = nullptr;
  formatter_ = std::move(formatter);
  if (formatter_) string_ = formatter_->stringForObjectValue(object_).value_or(string_);
}

void TextField::setEditable(bool editable) {
  editable_ = editable;
  // isSelectable also ORs in editable_, and turning editing off later leaves selectable_ true.
  if (editable) selectable_ = true;
}

bool TextField::acceptsFirstResponder() const {
  return isEnabled() && isSelectable() && !isHiddenOrHasHiddenAncestor();
}

bool TextField::becomeFirstResponder() {
  Window* w = window();
  if (!w) return false;
  auto editor = w->fieldEditor(true, this);
  if (!editor || !startEditing(editor)) return false;
  w->setFirstResponderForEditing(editor);
  return true;
}

bool TextField::startEditing(std::shared_ptr<FieldEditor> editor) {
  // One editor serves one field: another field using it loses its unsaved text.
  if (editor->client_ && editor->client_ != this) editor->client_->abortEditing();
  if (editor_ && editor_ != editor) abortEditing();
  editor->attach(this, stringValue());
  editor_ = std::move(editor);
  // A fresh session counts as unchanged; the delegate hears of it only at the first change.
  edited_ = false;
  began_ = false;
  return true;
}

bool TextField::beginEditingIfNeeded(FieldEditor& editor) {
  if (began_) return true;
  if (delegate_ && !delegate_->controlTextShouldBeginEditing(*this, editor)) return false;
  began_ = true;
  edited_ = true;
  textDidBeginEditing();
  return true;
}

bool TextField::endEditingSession(TextMovement movement, bool ask) {
  if (!editor_) return true;
  std::shared_ptr<View> keepSelf;
  // Delegate and window callbacks may drop the last owner; the extra reference, taken only when
  // the field is shared-owned, keeps it alive until return.
  if (!weak_from_this().expired()) keepSelf = shared_from_this();
  auto editor = editor_;
  if (ask && !textShouldEndEditing(*editor)) return false;
  if (editor_ != editor) return true;  // ended meanwhile
  std::string text = editor->string();
  editor_.reset();
  editor->detach();
  if (Window* w = window()) w->editorDidDetach(editor.get());
  began_ = false;
  // An unchanged session keeps string_ and object_ as they were.
  if (edited_) takeString(text);
  textDidEndEditing(movement);
  return true;
}

void TextField::abortEditing() {
  if (!editor_) return;
  auto editor = editor_;
  editor_.reset();
  editor->detach();
  if (Window* w = window()) w->editorDidDetach(editor.get());
  began_ = false;
}

bool TextField::selectText() {
  if (editor_) {
    editor_->selectAll();
    return true;
  }
  if (!acceptsFirstResponder()) return false;
  // Success also needs the window's focus change to have attached an editor.
  if (Window* w = window()) return w->makeFirstResponder(this) && editor_;
  // A field outside any window edits with an editor of its own.
  return startEditing(std::make_shared<FieldEditor>());
}

bool TextField::commitEditing() {
  if (!editor_) return true;
  Window* w = window();
  // When the editor holds the window's focus, ending goes through the window's first-responder
  // change, whose result is returned.
  if (w && w->firstResponder() == editor_.get()) return w->makeFirstResponder(nullptr);
  return endEditingSession(TextMovement::Other, true);
}

bool TextField::typeText(const std::string& s) {
  if (!isEditable() || !selectText()) return false;
  editor_->selectAll();
  if (s.empty()) return editor_->string().empty() || editor_->insertText("");
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    // An insert's callbacks may have ended editing, so editor_ is checked each time.
    if (!editor_ || !editor_->insertText(s.substr(i, n))) return false;
    i += n;
  }
  return true;
}

bool TextField::pasteText(const std::string& s) {
  if (!isEditable() || (!editor_ && !selectText())) return false;
  return editor_->insertText(s);
}

bool TextField::textShouldChangeText(FieldEditor& editor, TextRange range, const std::string& replacement) {
  if (!isEditable()) return false;
  if (!formatter_) return true;
  std::optional<std::string> proposed;
  std::string error;
  // The formatter judges the whole resulting text; a proposed text replaces the editor's, but the
  // requested change is still refused.
  if (formatter_->isPartialStringValid(editor.stringByReplacing(range, replacement), &proposed, &error))
    return true;
  if (proposed)
    editor.setString(*proposed);
  else
    Application::shared().beep();
  return false;
}

void TextField::textDidBeginEditing() {
  if (delegate_) delegate_->controlTextDidBeginEditing(*this);
}

void TextField::textDidChange() {
  if (delegate_) delegate_->controlTextDidChange(*this);
}

bool TextField::textShouldEndEditing(FieldEditor& editor) {
  // Without a change there is nothing to validate or ask.
  if (!edited_) return true;
  if (formatter_) {
    Value object;
    std::string error;
    if (!formatter_->getObjectValue(&object, editor.string(), &error) &&
        !(delegate_ && delegate_->controlDidFailToFormatString(*this, editor.string(), error))) {
      Application::shared().beep();
      return false;
    }
  }
  return !delegate_ || delegate_->controlTextShouldEndEditing(*this, editor);
}

void TextField::textDidEndEditing(TextMovement movement) {
  if (delegate_) delegate_->controlTextDidEndEditing(*this, movement);
  // Return always sends; other endings send only when the field is set to and the text changed.
  if (movement == TextMovement::Return || (sendsActionOnEndEditing_ && edited_)) sendAction();
}

}  // namespace platform::ui
