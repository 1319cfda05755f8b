#pragma once
// Fonts by name and size, and the width a text takes in one. Nothing is drawn
// here, so widths come from fixed per-character advance tables rather than
// from font files: the same text always measures the same on every machine.
//
// Advances are in thousandths of the font size. The table used for every
// font is that of a bold grotesque (the "Helvetica Neue Bold" family that
// slider end labels are measured in):
//   space 278  ! 333  " 474  # 556  $ 556  % 889  & 722  ' 238  ( 333  ) 333
//   * 389  + 584  , 278  - 333  . 278  / 278  digits 556  : 333  ; 333
//   < 584  = 584  > 584  ? 611  @ 975
//   A 722 B 722 C 722 D 722 E 667 F 611 G 778 H 722 I 278 J 556 K 722 L 611
//   M 833 N 722 O 778 P 667 Q 778 R 722 S 667 T 611 U 722 V 667 W 944 X 667
//   Y 667 Z 611  [ 333  \ 278  ] 333  ^ 584  _ 556  ` 333
//   a 556 b 611 c 556 d 611 e 556 f 333 g 611 h 611 i 278 j 278 k 556 l 278
//   m 889 n 611 o 611 p 611 q 611 r 389 s 556 t 333 u 611 v 556 w 778 x 556
//   y 556 z 500  { 389  | 280  } 389  ~ 584
// Other characters: 1000 for East Asian wide characters (U+1100..U+115F,
// U+2E80..U+A4CF, U+AC00..U+D7A3, U+F900..U+FAFF, U+FE30..U+FE4F,
// U+FF00..U+FF60, U+FFE0..U+FFE6, U+20000 and above), 0 for control
// characters, 556 for anything else. Bytes that are not UTF-8 count as one
// character each.

#include <string>
#include <string_view>

namespace platform::ui {

struct Font {
  std::string name;
  double size = 0;
  bool operator==(const Font&) const = default;

  // The label font of the toolkit.
  static Font systemFont(double size = 13) { return Font{"System", size}; }
  static Font boldSystemFont(double size = 13) { return Font{"System Bold", size}; }

  // The advance of one character, in points.
  double advanceOf(char32_t character) const;
  // The width of a text on one line, in points: the sum of its advances.
  // Carriage returns and line feeds advance nothing.
  double widthOfString(std::string_view text) const;
};

}  // namespace platform::ui
