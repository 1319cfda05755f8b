#pragma once
// Windows: a title, a frame in screen points (origin at the lower left; the
// frame has no chrome, so the content view fills it), an owned content view,
// visibility, level, style, a delegate, the first responder and the field
// editor, and sheets attached to the window.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Button;
class TextField;

using WindowLevel = int;
inline constexpr WindowLevel kNormalWindowLevel = 0;
inline constexpr WindowLevel kFloatingWindowLevel = 3;
inline constexpr WindowLevel kModalPanelWindowLevel = 8;
inline constexpr WindowLevel kMainMenuWindowLevel = 24;
inline constexpr WindowLevel kStatusWindowLevel = 25;
inline constexpr WindowLevel kPopUpMenuWindowLevel = 101;

enum WindowStyle : unsigned {
  kBorderlessWindowMask = 0,
  kTitledWindowMask = 1u << 0,
  kClosableWindowMask = 1u << 1,
  kMiniaturizableWindowMask = 1u << 2,
  kResizableWindowMask = 1u << 3,
  kUtilityWindowMask = 1u << 4,
};

class Window;

class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  // performClose() asks this; close() does not.
  virtual bool windowShouldClose(Window&) { return true; }
  virtual void windowWillClose(Window&) {}
  // A field editor of its own for the object about to be edited; none gives
  // the window's shared one.
  virtual std::shared_ptr<FieldEditor> windowWillReturnFieldEditor(Window&, View* /*client*/) {
    return nullptr;
  }
};

class Window : public std::enable_shared_from_this<Window> {
 public:
  explicit Window(Rect frame = {}, unsigned styleMask = kTitledWindowMask | kClosableWindowMask);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The class name as a layout names it.
  virtual std::string className() const { return "Window"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  const Rect& frame() const { return frame_; }
  // Also resizes the content view to the new size.
  virtual void setFrame(const Rect& frame, bool display = false);
  void setFrameOrigin(Point origin) {
    setFrame(Rect(origin.x, origin.y, frame_.size.width, frame_.size.height));
  }
  void setContentSize(Size size) {
    setFrame(Rect(frame_.origin.x, frame_.origin.y, size.width, size.height));
  }
  // Horizontally centred on the screen, a third of the free height from the top.
  void center();

  // The window owns its content view. There always is one (a plain view at first).
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<View> view);

  bool isVisible() const { return visible_; }
  void orderFront();
  void makeKeyAndOrderFront();
  void orderOut();
  // Tells the delegate the window will close and hides it.
  void close();
  // Asks the delegate first; false when it refused.
  bool performClose();
  bool isKeyWindow() const;
  void makeKeyWindow();

  WindowLevel level() const { return level_; }
  void setLevel(WindowLevel level) { level_ = level; }
  unsigned styleMask() const { return styleMask_; }
  void setStyleMask(unsigned mask) { styleMask_ = mask; }
  bool hasShadow() const { return hasShadow_; }
  void setHasShadow(bool shadow) { hasShadow_ = shadow; }

  // Not owned: the delegate must outlive the window or be cleared.
  WindowDelegate* delegate() const { return delegate_; }
  void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }

  // The view with the keyboard focus; while a text field is edited, the field
  // editor. None when the window itself has it.
  View* firstResponder() const { return firstResponder_; }
  // Asks the current first responder to resign (it may refuse: false), then
  // the new one to become it (none gives the focus to the window). A view
  // outside this window or one that does not accept the focus is refused
  // before anything changes.
  bool makeFirstResponder(View* responder);
  View* initialFirstResponder() const { return initialFirstResponder_; }
  void setInitialFirstResponder(View* view) { initialFirstResponder_ = view; }

  // The field editor for an object: the delegate's own one for it when it
  // gives one, else a text field's own one (TextField::ownFieldEditor), else
  // the window's shared editor (made when create is set).
  std::shared_ptr<FieldEditor> fieldEditor(bool create, View* client);
  // Ends the editing session of the object (any object when none) without
  // asking anyone: the typed text is kept and the field is told.
  void endEditingFor(View* object);
  // The text field being edited, if any.
  TextField* editedField() const;

  // An event for the window. Key events go to the field editor while a field
  // is edited; Return and Enter then end the editing and, like Escape, click
  // the button whose key equivalent they are. Subclasses may handle more.
  virtual void sendEvent(const Event& event);
  // The enabled, visible button with that key equivalent ("\r" for the
  // default button); none when there is none.
  Button* buttonWithKeyEquivalent(const std::string& key) const;

  // Redisplays the window; counted so that tests can see it.
  virtual void display() { ++displayCount_; }
  int displayCount() const { return displayCount_; }

  // Sheets (Application::beginSheet attaches them).
  const std::shared_ptr<Window>& attachedSheet() const { return attachedSheet_; }
  Window* sheetParent() const { return sheetParent_; }

  // For views leaving the tree: the focus and an editing session inside the
  // view are given up first.
  void viewWillLeaveWindow(View& view);

 private:
  friend class TextField;
  friend class Application;
  void setFirstResponderForEditing(std::shared_ptr<FieldEditor> editor);
  void editorDidDetach(FieldEditor* editor);

  struct QueuedSheet {
    std::shared_ptr<Window> sheet;
    std::function<void(long)> completion;
  };

  std::string title_;
  Rect frame_;
  unsigned styleMask_;
  WindowLevel level_ = kNormalWindowLevel;
  bool hasShadow_ = true;
  bool visible_ = false;
  std::shared_ptr<View> contentView_;
  WindowDelegate* delegate_ = nullptr;
  View* firstResponder_ = nullptr;
  View* initialFirstResponder_ = nullptr;
  std::shared_ptr<FieldEditor> sharedEditor_;
  std::shared_ptr<FieldEditor> activeEditor_;
  int displayCount_ = 0;
  std::shared_ptr<Window> attachedSheet_;
  std::function<void(long)> sheetCompletion_;
  Window* sheetParent_ = nullptr;
  std::deque<QueuedSheet> queuedSheets_;
};

}  // namespace platform::ui
