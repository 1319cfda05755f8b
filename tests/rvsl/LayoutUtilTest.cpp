// Arranging the subviews of a pane.

#include <gtest/gtest.h>

#include "rvsl/LayoutUtil.h"
#include "rvsl/RVSLUIFixture.h"

using ComTavRinKZ2M4_Plugin::LayoutUtil;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// A 200 x 300 pane with four views, the third hidden:
//   a: y 250..270   b: y 200..230   c (hidden): y 150..170   d: y 40..100
struct Pane {
  std::shared_ptr<View> pane = std::make_shared<View>(Rect(0, 0, 200, 300));
  std::shared_ptr<View> a = add(Rect(10, 250, 50, 20));
  std::shared_ptr<View> b = add(Rect(10, 200.4, 50, 30));
  std::shared_ptr<View> c = add(Rect(10, 150, 50, 20));
  std::shared_ptr<View> d = add(Rect(10, 40, 50, 60));
  Pane() { c->setHidden(true); }
  std::shared_ptr<View> add(Rect frame) {
    auto v = std::make_shared<View>(frame);
    pane->addSubview(v);
    return v;
  }
};

TEST(LayoutUtil, VisibleViewsAndPositions) {
  Pane p;
  EXPECT_EQ(LayoutUtil::visibleSubViews(p.pane.get()), (LayoutUtil::ViewList{p.a, p.b, p.d}));
  EXPECT_TRUE(LayoutUtil::visibleSubViews(nullptr).empty());
  EXPECT_EQ(LayoutUtil::viewReversePosi(*p.pane, *p.b), (Point{10, 300 - 230.4}));

  // The nearest visible view above d's top edge (100): c is hidden, so b.
  EXPECT_EQ(LayoutUtil::visibleNearNorthView(*p.pane, *p.d), p.b);
  EXPECT_EQ(LayoutUtil::visibleNearNorthView(*p.pane, *p.b), p.a);
  EXPECT_EQ(LayoutUtil::visibleNearNorthView(*p.pane, *p.a), nullptr);
}

TEST(LayoutUtil, OptionControlsCountAsHiddenByTheirParts) {
  Pane p;
  auto control = std::make_shared<ComTavRinKZ2M4_Plugin::RVSLUI>(Rect(0, 0, 200, 24));
  control->setControlDictionary(
      platform::Dictionary{{"control_type", platform::Value("CheckBox")},
                           {"choices", rvsltest::choices({{"On", "On"}, {"Off", "Off"}})}});
  control->updateControl();
  p.pane->addSubview(control);
  EXPECT_EQ(LayoutUtil::visibleSubViews(p.pane.get()).size(), 4u);
  control->setHidden(true);
  EXPECT_EQ(LayoutUtil::visibleSubViews(p.pane.get()).size(), 3u);
}

TEST(LayoutUtil, MovingAndClosingGaps) {
  Pane p;
  LayoutUtil::moveViews({p.a, p.d}, 5, -10);
  EXPECT_EQ(p.a->frame(), Rect(15, 240, 50, 20));
  EXPECT_EQ(p.d->frame(), Rect(15, 30, 50, 60));
  // The highest top edge of c and d (170) comes 8 points below b (200.4).
  LayoutUtil::closeViewsToView({p.c, p.d}, *p.b, 8);
  const double dy = 200.4 - 8 - 170;
  EXPECT_EQ(p.c->frame(), Rect(10, 150 + dy, 50, 20));
  EXPECT_EQ(p.d->frame(), Rect(15, 30 + dy, 50, 60));
  LayoutUtil::closeViewsToView({}, *p.b, 8);  // nothing to move
}

TEST(LayoutUtil, ViewsInAVerticalRange) {
  Pane p;
  // Between a's bottom (250) and d's top (100): b, not hidden c, not the ends.
  EXPECT_EQ(LayoutUtil::visibleRangeViews(*p.pane, *p.a, *p.d), (LayoutUtil::ViewList{p.b}));
  // Below b's top edge: b itself and d.
  EXPECT_EQ(LayoutUtil::visibleSouthViews(*p.pane, *p.b), (LayoutUtil::ViewList{p.b, p.d}));
}

TEST(LayoutUtil, Ranges) {
  using R = LayoutUtil::Range;
  EXPECT_EQ(LayoutUtil::intersectionRange(R{0, 10}, R{5, 10}), (R{5, 5}));
  EXPECT_EQ(LayoutUtil::intersectionRange(R{0, 10}, R{10, 5}), (R{0, 0}));
  EXPECT_EQ(LayoutUtil::intersectionRange(R{20, 10}, R{0, 5}), (R{0, 0}));
  EXPECT_EQ(LayoutUtil::unionRange(R{20, 10}, R{0, 5}), (R{0, 30}));
  EXPECT_EQ(LayoutUtil::unionRange(R{0, 50}, R{10, 5}), (R{0, 50}));
  EXPECT_EQ(LayoutUtil::makeRange(3, 4).end(), 7);
}

}  // namespace
