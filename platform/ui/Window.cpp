/*
 * Keeps one window's frame, content view, focus and field-editing state, and routes its key
 * events. The window registers itself with Application when built and unregisters when destroyed;
 * whether it is the key window is asked of and set through Application. Focus moves through
 * makeFirstResponder, except while a text field is edited: TextField installs the field editor
 * through setFirstResponderForEditing and removes it through editorDidDetach, and sendEvent feeds
 * keys to that editor while it holds the focus. Views leaving the tree go through
 * viewWillLeaveWindow, which clears focus pointers into them.
 */
#include "platform/ui/Window.h"

#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

Window::Window(Rect frame, unsigned styleMask) : frame_(frame), styleMask_(styleMask) {
  setContentView(std::make_shared<View>());
  Application::shared().registerWindow(this);
}

Window::~Window() {
  // Sheets keep a raw pointer back to their parent; clearing it for the attached sheet and for
  // each queued sheet stops them reaching this window after it is gone.
  if (attachedSheet_) attachedSheet_->sheetParent_ = nullptr;
  for (auto& queued : queuedSheets_) queued.sheet->sheetParent_ = nullptr;
  // An editing session still open is aborted before the content view loses its window pointer.
  if (activeEditor_ && activeEditor_->delegate()) activeEditor_->delegate()->abortEditing();
  if (contentView_) contentView_->setWindowRecursive(nullptr);
  Application::shared().unregisterWindow(this);
}

void Window::setFrame(const Rect& frame, bool display) {
  frame_ = frame;
  // The content view sits at 0,0 in window coordinates and takes the full size, since the frame
  // has no chrome.
  if (contentView_) contentView_->setFrame(Rect(0, 0, frame.size.width, frame.size.height));
  if (display) this->display();
}

void Window::center() {
  Rect screen = Application::shared().screenFrame();
  // Example: a 1440x900 screen at 0,0 and a 400x300 window give x = floor(1040/2) = 520 and y =
  // floor(600*2/3) = 400, leaving 200 points free above the window and 400 below.
  double x = screen.origin.x + std::floor((screen.size.width - frame_.size.width) / 2);
  double y = screen.origin.y + std::floor((screen.size.height - frame_.size.height) * 2 / 3);
  setFrameOrigin(Point{x, y});
}

void Window::setContentView(std::shared_ptr<View> view) {
  // A null view is replaced by a plain one, so a content view always exists.
  if (!view) view = std::make_shared<View>();
  if (view == contentView_) return;
  if (contentView_) {
    // The old view gives up focus and editing before its views lose their window pointer.
    viewWillLeaveWindow(*contentView_);
    contentView_->setWindowRecursive(nullptr);
  }
  // Detached from any former superview before it becomes the root of this window's tree.
  view->removeFromSuperview();
  contentView_ = std::move(view);
  contentView_->setFrame(Rect(0, 0, frame_.size.width, frame_.size.height));
  contentView_->setWindowRecursive(this);
}

void Window::orderFront() {
  visible_ = true;
  display();
}

void Window::makeKeyAndOrderFront() {
  orderFront();
  makeKeyWindow();
}

void Window::orderOut() {
  visible_ = false;
  // Only the key window gives up key status; hiding any other window leaves the key window as it
  // is.
  if (isKeyWindow()) Application::shared().setKeyWindow(nullptr);
}

void Window::close() {
  if (delegate_) delegate_->windowWillClose(*this);
  orderOut();
}

bool Window::performClose() {
  if (delegate_ && !delegate_->windowShouldClose(*this)) return false;
  close();
  return true;
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::makeKeyWindow() { Application::shared().setKeyWindow(this); }

bool Window::makeFirstResponder(View* responder) {
  // Asking for the current responder again succeeds without any resign or become call.
  if (responder == firstResponder_) return true;
  if (responder && (responder->window() != this || !responder->acceptsFirstResponder())) return false;
  if (firstResponder_ && !firstResponder_->resignFirstResponder()) return false;
  // Set before becomeFirstResponder runs, so the window already reports the new responder during
  // that call.
  firstResponder_ = responder;
  if (responder && !responder->becomeFirstResponder()) {
    // Cleared only while it still points at this responder, so a responder set during
    // becomeFirstResponder is kept.
    if (firstResponder_ == responder) firstResponder_ = nullptr;
    return false;
  }
  return true;
}

std::shared_ptr<FieldEditor> Window::fieldEditor(bool create, View* client) {
  if (delegate_)
    if (auto own = delegate_->windowWillReturnFieldEditor(*this, client)) return own;
  if (auto* field = dynamic_cast<TextField*>(client))
    if (auto own = field->ownFieldEditor()) return own;
  // The shared editor is made at most once and reused for every client without a delegate-given or
  // own editor; with create false it may be null.
  if (!sharedEditor_ && create) sharedEditor_ = std::make_shared<FieldEditor>();
  return sharedEditor_;
}

void Window::setFirstResponderForEditing(std::shared_ptr<FieldEditor> editor) {
  // Bypasses makeFirstResponder: the editor is neither checked nor asked to become first
  // responder, and activeEditor_ keeps it alive while it has the focus.
  firstResponder_ = editor.get();
  activeEditor_ = std::move(editor);
}

void Window::editorDidDetach(FieldEditor* editor) {
  if (firstResponder_ == editor) firstResponder_ = nullptr;
  if (activeEditor_.get() == editor) activeEditor_.reset();
}

TextField* Window::editedField() const { return activeEditor_ ? activeEditor_->delegate() : nullptr; }

void Window::endEditingFor(View* object) {
  TextField* field = editedField();
  if (!field) return;
  // A null object ends any session; otherwise only the edited field or its editor ends it.
  if (object && object != field && object != activeEditor_.get()) return;
  field->endEditingSession(TextMovement::Other, false);
}

void Window::viewWillLeaveWindow(View& view) {
  if (TextField* field = editedField(); field && field->isDescendantOf(&view)) field->abortEditing();
  // Cleared directly, without asking the responder to resign.
  if (firstResponder_ && firstResponder_->isDescendantOf(&view)) firstResponder_ = nullptr;
  if (initialFirstResponder_ && initialFirstResponder_->isDescendantOf(&view))
    initialFirstResponder_ = nullptr;
}

Button* Window::buttonWithKeyEquivalent(const std::string& key) const {
  if (key.empty() || !contentView_) return nullptr;
  return contentView_->findView<Button>([&key](const Button& b) {
    return b.keyEquivalent() == key && b.isEnabled() && !b.isHiddenOrHasHiddenAncestor();
  });
}

void Window::sendEvent(const Event& event) {
  if (!event.isKeyDown()) return;
  // Keep this window alive: a button's action may close and drop it.
  std::shared_ptr<Window> keep;
  // A window not owned by a shared_ptr has no weak owner and shared_from_this would throw, so keep
  // stays empty then.
  if (!weak_from_this().expired()) keep = shared_from_this();
  std::string key = event.charactersIgnoringModifiers;
  // From here on "\x03" is handled exactly as "\r", for both the editor and the key-equivalent
  // search.
  if (key == "\x03") key = "\r";
  // Keys go to the editor only while the field editor itself is first responder.
  FieldEditor* editor = firstResponder_ == activeEditor_.get() ? activeEditor_.get() : nullptr;
  if (editor) {
    if (key == "\r") {
      // When insertNewline returns true the key falls through to click the button whose key
      // equivalent it is; false stops here.
      if (!editor->insertNewline()) return;
    } else if (key == "\t") {
      editor->insertTab();
      return;
    } else if (key == "\x7f" || key == "\b") {
      editor->deleteBackward();
      return;
    } else if (key != "\x1b") {
      editor->insertText(event.characters);
      return;
    }
  }
  // Without an active editor every key down is only looked up as a key equivalent.
  if (Button* button = buttonWithKeyEquivalent(key)) button->performClick();
}

}  // namespace platform::ui
