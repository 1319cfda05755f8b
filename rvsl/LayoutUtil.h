#pragma once
// Operations that pane plug-ins use to arrange the subviews of a pane, for
// instance to close the gap that hidden controls leave. Frames are in the
// toolkit's coordinates (origin at the lower left of the superview); a
// vertical range is a location (its lower end) and a length.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"

namespace ComTavRinKZ2M4_Plugin {

class LayoutUtil {
 public:
  using ViewList = std::vector<std::shared_ptr<platform::ui::View>>;

  struct Range {
    double location = 0;
    double length = 0;
    double end() const { return location + length; }
    bool operator==(const Range&) const = default;
  };

  // The subviews that are not hidden, in order (none without a view).
  static ViewList visibleSubViews(const platform::ui::View* view);
  // Moves every view's frame origin by dx, dy.
  static void moveViews(const ViewList& views, double dx, double dy);
  // The target's position measured from the container's top: its x, and the
  // container's height less the target's top edge.
  static platform::ui::Point viewReversePosi(const platform::ui::View& container,
                                             const platform::ui::View& target);
  // Among the subviews by bottom edge (rounded to whole points, lowest
  // first), the first visible one whose bottom lies at or above the target's
  // top edge; none when there is none.
  static std::shared_ptr<platform::ui::View> visibleNearNorthView(const platform::ui::View& view,
                                                                  const platform::ui::View& target);
  // Moves the views vertically so that their highest top edge lies the
  // interval below the target's bottom edge (nothing for no views).
  static void closeViewsToView(const ViewList& views, const platform::ui::View& target, double interval);
  // The visible subviews whose vertical range overlaps the space between the
  // top target's bottom edge and the bottom target's top edge (touching an
  // end is not overlapping).
  static ViewList visibleRangeViews(const platform::ui::View& view, const platform::ui::View& topTarget,
                                    const platform::ui::View& bottomTarget);
  // The visible subviews whose vertical range overlaps the range from 0 up
  // to the target's top edge (the target itself among them when visible).
  static ViewList visibleSouthViews(const platform::ui::View& view, const platform::ui::View& target);

  static Range makeRange(double location, double length) { return Range{location, length}; }
  // The vertical range of a frame.
  static Range verticalRange(const platform::ui::View& view);
  // The overlap; an empty range at 0 when the two do not overlap.
  static Range intersectionRange(const Range& a, const Range& b);
  // From the lower location to the higher end.
  static Range unionRange(const Range& a, const Range& b);
};

}  // namespace ComTavRinKZ2M4_Plugin
