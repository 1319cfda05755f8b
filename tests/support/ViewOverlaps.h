#pragma once
// Finds visible controls whose frames cover one another: what a user would
// see as a label written over a pop-up or a button under a field. Frames are
// compared in the coordinates of the view the search starts from; each tab
// of a tab view is searched on its own, since only one shows at a time.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TabViewItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace test_support {

struct PlacedControl {
  const platform::ui::View* view;
  platform::ui::Rect frame;  // in the coordinates of the search's root
};

inline std::string describe(const platform::ui::View& view) {
  std::string text = view.className();
  if (auto* field = dynamic_cast<const platform::ui::TextField*>(&view);
      field && !field->stringValue().empty())
    text += " \"" + field->stringValue() + "\"";
  for (const platform::ui::View* up = view.superview(); up; up = up->superview())
    if (up->hasToolTip() && !up->toolTip().empty()) return text + " of " + up->toolTip();
  return text;
}

inline std::string describe(const platform::ui::Rect& r) {
  auto n = [](double v) { return std::to_string(static_cast<long>(v)); };
  return "(" + n(r.minX()) + ", " + n(r.minY()) + ", " + n(r.size.width) + " x " + n(r.size.height) + ")";
}

// The controls that draw something: a label without text and an image view
// without an image leave nothing on screen.
inline bool draws(const platform::ui::View& view) {
  if (view.frame().size.width <= 0 || view.frame().size.height <= 0) return false;
  if (auto* field = dynamic_cast<const platform::ui::TextField*>(&view))
    return field->isEditable() || !field->stringValue().empty();
  if (auto* image = dynamic_cast<const platform::ui::ImageView*>(&view)) return image->image() != nullptr;
  return dynamic_cast<const platform::ui::Control*>(&view) != nullptr;
}

// The visible controls of one view that shows at a time (the root, or the
// view of one tab), in the coordinates of that view.
struct Scope {
  const platform::ui::View* view;
  std::vector<PlacedControl> controls;
};

// Collects the visible controls below `view` (at `origin` in the scope's
// coordinates); each tab's contents go to `scopes` as a scope of their own.
inline void collectControls(const platform::ui::View& view, platform::ui::Point origin, Scope& into,
                            std::vector<Scope>& scopes) {
  for (const auto& child : view.subviews()) {
    if (child->isHidden()) continue;
    const platform::ui::Rect& f = child->frame();
    const platform::ui::Point at{origin.x + f.minX(), origin.y + f.minY()};
    const platform::ui::Rect placed(at.x, at.y, f.size.width, f.size.height);
    if (auto* tabs = dynamic_cast<const platform::ui::TabView*>(child.get())) {
      into.controls.push_back({child.get(), placed});
      for (const auto& item : tabs->tabViewItems()) {
        if (!item->view()) continue;
        Scope inner{item->view().get(), {}};
        collectControls(*item->view(), {}, inner, scopes);
        scopes.push_back(std::move(inner));
      }
      continue;
    }
    if (draws(*child))
      into.controls.push_back({child.get(), placed});
    else
      collectControls(*child, at, into, scopes);
  }
}

inline std::vector<Scope> scopesOf(const platform::ui::View& root) {
  std::vector<Scope> scopes;
  Scope top{&root, {}};
  collectControls(root, {}, top, scopes);
  scopes.insert(scopes.begin(), std::move(top));
  return scopes;
}

// One line per pair of visible controls that share more than a hairline.
inline std::vector<std::string> overlappingControls(const platform::ui::View& root) {
  std::vector<std::string> found;
  for (const Scope& scope : scopesOf(root)) {
    const auto& controls = scope.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const platform::ui::Rect& a = controls[i].frame;
        const platform::ui::Rect& b = controls[j].frame;
        const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
        const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
        if (w > 0.5 && h > 0.5)
          found.push_back(describe(*controls[i].view) + " " + describe(a) + " covers " +
                          describe(*controls[j].view) + " " + describe(b));
      }
    }
  }
  return found;
}

// One line per visible control that reaches out of the view it shows in,
// where the toolkit would cut it off.
inline std::vector<std::string> controlsOutside(const platform::ui::View& root) {
  std::vector<std::string> found;
  for (const Scope& scope : scopesOf(root)) {
    const platform::ui::Rect bounds = scope.view->bounds();
    for (const PlacedControl& control : scope.controls) {
      const platform::ui::Rect& f = control.frame;
      if (f.minX() < -0.5 || f.minY() < -0.5 || f.maxX() > bounds.maxX() + 0.5 ||
          f.maxY() > bounds.maxY() + 0.5)
        found.push_back(describe(*control.view) + " " + describe(f) + " outside " + describe(bounds));
    }
  }
  return found;
}

}  // namespace test_support
