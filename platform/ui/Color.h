#pragma once
// A colour as red, green, blue and alpha components in [0, 1], with the
// toolkit's named system colours. Two colours are equal when their components
// are; the name only tells where a colour came from.

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

class Color {
 public:
  Color() = default;
  Color(double red, double green, double blue, double alpha = 1.0, std::string name = {});

  double red() const { return red_; }
  double green() const { return green_; }
  double blue() const { return blue_; }
  double alpha() const { return alpha_; }
  // The system colour name, or "" for a colour made from components.
  const std::string& name() const { return name_; }

  static Color black();
  static Color white();
  static Color lightGray();
  static Color controlText();
  static Color disabledControlText();
  static Color selectedControlText();
  static Color secondarySelectedControl();

  // A system colour by name ("controlTextColor", "disabledControlTextColor",
  // "selectedControlTextColor", "secondarySelectedControlColor",
  // "lightGrayColor", "blackColor", "whiteColor"); none for another name.
  static std::optional<Color> named(std::string_view name);

  bool operator==(const Color& other) const;
  std::string description() const;

 private:
  double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
  std::string name_;
};

}  // namespace platform::ui
