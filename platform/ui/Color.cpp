/*
 * Builds colours with components clamped to [0, 1], and looks system colours up by name in a fixed
 * table that backs every named factory. Equality compares only the components, and the description
 * prefers the name.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui {

namespace {
// Clamping in the constructor keeps components in range, so 1.5 is stored as 1 and -0.2 as 0.
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

struct NamedColor {
  const char* name;
  double r, g, b, a;
};

// Grey levels of the usual light appearance.
constexpr NamedColor kNamed[] = {
    {"blackColor", 0, 0, 0, 1},
    {"whiteColor", 1, 1, 1, 1},
    {"lightGrayColor", 2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1},
    {"controlTextColor", 0, 0, 0, 1},
    {"disabledControlTextColor", 0, 0, 0, 0.25},
    {"selectedControlTextColor", 0, 0, 0, 0.85},
    {"secondarySelectedControlColor", 0.86, 0.86, 0.86, 1},
};

// Dereferences the lookup unchecked; each factory below passes a name present in the table.
Color fromTable(std::string_view name) { return *Color::named(name); }
}  // namespace

Color::Color(double red, double green, double blue, double alpha, std::string name)
    : red_(clamp01(red)),
      green_(clamp01(green)),
      blue_(clamp01(blue)),
      alpha_(clamp01(alpha)),
      name_(std::move(name)) {}

Color Color::black() { return fromTable("blackColor"); }
Color Color::white() { return fromTable("whiteColor"); }
Color Color::lightGray() { return fromTable("lightGrayColor"); }
Color Color::controlText() { return fromTable("controlTextColor"); }
Color Color::disabledControlText() { return fromTable("disabledControlTextColor"); }
Color Color::selectedControlText() { return fromTable("selectedControlTextColor"); }
Color Color::secondarySelectedControl() { return fromTable("secondarySelectedControlColor"); }

std::optional<Color> Color::named(std::string_view name) {
  for (const auto& c : kNamed)
    if (name == c.name) return Color(c.r, c.g, c.b, c.a, c.name);
  return std::nullopt;
}

bool Color::operator==(const Color& other) const {
  // The name is ignored: a named black and Color(0, 0, 0) compare equal.
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ && alpha_ == other.alpha_;
}

std::string Color::description() const {
  if (!name_.empty()) return name_;
  char buf[96];
  std::snprintf(buf, sizeof buf, "rgba(%.3f, %.3f, %.3f, %.3f)", red_, green_, blue_, alpha_);
  return buf;
}

}  // namespace platform::ui
