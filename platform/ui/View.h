#pragma once
// Headless model of the user-interface toolkit: views with frames in points
// (origin at the lower left of the superview), a view tree owned from the
// top down, target/action, and the responder calls that text editing uses.
// Nothing is drawn; the state is what the plug-in and the tests look at.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
struct Rect {
  Point origin;
  Size size;
  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  bool operator==(const Rect&) const = default;
};

class Window;

// Whether a view shows a focus ring; some code tells views apart by it.
enum class FocusRingType { Default, None, Exterior };

class View : public std::enable_shared_from_this<View> {
 public:
  View() = default;
  explicit View(Rect frame) : frame_(frame) {}
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name as a layout or a class test names it ("View", "Button",
  // "RVSLUI", ...). Subclasses answer their own.
  virtual std::string className() const { return "View"; }

  const Rect& frame() const { return frame_; }
  virtual void setFrame(const Rect& frame) { frame_ = frame; }
  void setFrameOrigin(Point p) { setFrame(Rect(p.x, p.y, frame_.size.width, frame_.size.height)); }
  void setFrameSize(Size s) { setFrame(Rect(frame_.origin.x, frame_.origin.y, s.width, s.height)); }
  Rect bounds() const { return Rect(0, 0, frame_.size.width, frame_.size.height); }

  // Views made of parts may answer for their parts (the view's own flag is
  // what isHiddenOrHasHiddenAncestor reads).
  virtual bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden) { hidden_ = hidden; }
  // Hidden itself or inside a hidden ancestor.
  bool isHiddenOrHasHiddenAncestor() const;

  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  const std::string& toolTip() const { return toolTip_; }
  // No tool tip and an empty one are different: a missing one reads as none.
  bool hasToolTip() const { return hasToolTip_; }
  void setToolTip(const std::string& tip) {
    toolTip_ = tip;
    hasToolTip_ = true;
  }
  void clearToolTip() {
    toolTip_.clear();
    hasToolTip_ = false;
  }
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(const std::string& id) { identifier_ = id; }
  FocusRingType focusRingType() const { return focusRingType_; }
  void setFocusRingType(FocusRingType type) { focusRingType_ = type; }

  // The tree: a view owns its subviews; the superview and window are
  // back-references that are cleared when the view leaves the tree.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void removeFromSuperview();
  void removeAllSubviews();
  View* superview() const { return superview_; }
  Window* window() const;
  bool isDescendantOf(const View* ancestor) const;
  // Depth-first searches of this view and its descendants (this view first).
  View* viewWithTag(long tag);
  View* viewWithIdentifier(const std::string& identifier);
  View* findView(const std::function<bool(const View&)>& predicate);
  template <class T>
  T* findView(const std::function<bool(const T&)>& predicate = nullptr) {
    return static_cast<T*>(findView([&](const View& v) {
      auto* t = dynamic_cast<const T*>(&v);
      return t && (!predicate || predicate(*t));
    }));
  }

  // Redisplay requests are counted so that tests can see them.
  void setNeedsDisplay() { ++displayRequests_; }
  int displayRequests() const { return displayRequests_; }

  // Responder chain for keyboard focus; a window asks these when its first
  // responder changes. A view that refuses to resign keeps the focus.
  virtual bool acceptsFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }

  // Called once a layout file has built and connected every object of it.
  virtual void awakeFromLayout() {}

 protected:
  // Called when the view joins or leaves a window (directly or through an ancestor).
  virtual void viewDidMoveToWindow() {}

 private:
  friend class Window;
  void setWindowRecursive(Window* window);

  Rect frame_;
  bool hidden_ = false;
  long tag_ = 0;
  std::string toolTip_;
  bool hasToolTip_ = false;
  std::string identifier_;
  FocusRingType focusRingType_ = FocusRingType::Default;
  std::vector<std::shared_ptr<View>> subviews_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;
  int displayRequests_ = 0;
};

}  // namespace platform::ui
