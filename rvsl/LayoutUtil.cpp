/*
 * Stateless geometry helpers for stacking a pane's subviews vertically. Range arithmetic
 * (verticalRange, intersectionRange) feeds the filters that pick the visible subviews overlapping
 * a band, and moveViews does the shifting that closeViewsToView builds on. Frames are read fresh
 * on each call, so results follow the views' current positions.
 */
#include "rvsl/LayoutUtil.h"

#include <algorithm>
#include <cmath>

namespace ComTavRinKZ2M4_Plugin {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// A subview counts only when the overlap has positive length, so one that only touches an edge of
// the band is left out, and a band of length 0 selects nothing.
LayoutUtil::ViewList visibleOverlapping(const View& view, const LayoutUtil::Range& range) {
  LayoutUtil::ViewList result;
  for (const auto& subview : view.subviews())
    if (!subview->isHidden() &&
        LayoutUtil::intersectionRange(LayoutUtil::verticalRange(*subview), range).length > 0)
      result.push_back(subview);
  return result;
}

}  // namespace

LayoutUtil::ViewList LayoutUtil::visibleSubViews(const View* view) {
  ViewList result;
  if (!view) return result;
  for (const auto& subview : view->subviews())
    if (!subview->isHidden()) result.push_back(subview);
  return result;
}

void LayoutUtil::moveViews(const ViewList& views, double dx, double dy) {
  // Null entries are skipped; each new origin is computed from the view's current frame.
  for (const auto& v : views)
    if (v) v->setFrameOrigin(Point{v->frame().minX() + dx, v->frame().minY() + dy});
}

Point LayoutUtil::viewReversePosi(const View& container, const View& target) {
  // Example: a container height of 300 and a target with minY 200 and height 20 give maxY 220, so
  // y = 300 - 220 = 80.
  return Point{target.frame().minX(), container.frame().size.height - target.frame().maxY()};
}

std::shared_ptr<View> LayoutUtil::visibleNearNorthView(const View& view, const View& target) {
  ViewList sorted = view.subviews();
  // stable_sort keeps the subviews' own order among ties; rounding makes bottoms of 99.6 and 100.4
  // tie at 100, so the earlier subview is found first.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return std::round(a->frame().minY()) < std::round(b->frame().minY());
  });
  for (const auto& candidate : sorted)
    if (!candidate->isHidden() && std::round(candidate->frame().minY()) >= target.frame().maxY())
      return candidate;
  return nullptr;
}

void LayoutUtil::closeViewsToView(const ViewList& views, const View& target, double interval) {
  bool any = false;
  double highest = 0;
  for (const auto& v : views) {
    if (!v) continue;
    // Seeding from the first non-null view rather than from 0 keeps the highest top correct when
    // every top lies below 0. Example: tops 50 and 80, target bottom 200 and interval 10 shift all
    // views by 110.
    highest = any ? std::max(highest, v->frame().maxY()) : v->frame().maxY();
    any = true;
  }
  if (!any) return;
  moveViews(views, 0, target.frame().minY() - interval - highest);
}

LayoutUtil::ViewList LayoutUtil::visibleRangeViews(const View& view, const View& topTarget,
                                                   const View& bottomTarget) {
  const double low = bottomTarget.frame().maxY();
  const double high = topTarget.frame().minY();
  return visibleOverlapping(view, makeRange(low, std::max(0.0, high - low)));
}

LayoutUtil::ViewList LayoutUtil::visibleSouthViews(const View& view, const View& target) {
  return visibleOverlapping(view, makeRange(0, std::max(0.0, target.frame().maxY())));
}

LayoutUtil::Range LayoutUtil::verticalRange(const View& view) {
  return makeRange(view.frame().minY(), view.frame().size.height);
}

LayoutUtil::Range LayoutUtil::intersectionRange(const Range& a, const Range& b) {
  const double low = std::max(a.location, b.location);
  const double high = std::min(a.end(), b.end());
  // Ranges that only touch, such as {0,10} and {10,5}, give low 10 and high 10, so they count as
  // not overlapping.
  if (high <= low) return Range{};
  return Range{low, high - low};
}

LayoutUtil::Range LayoutUtil::unionRange(const Range& a, const Range& b) {
  const double low = std::min(a.location, b.location);
  return Range{low, std::max(a.end(), b.end()) - low};
}

}  // namespace ComTavRinKZ2M4_Plugin
