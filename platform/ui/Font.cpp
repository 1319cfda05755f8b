#include "platform/ui/Font.h"

namespace platform::ui {

namespace {

// Thousandths of the size for the printable ASCII characters, from the space on.
constexpr short kAsciiAdvances[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // space .. /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // 0 .. 9
    333, 333, 584, 584, 584, 611, 975,                                               // : .. @
    722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833,                 // A .. M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // N .. Z
    333, 278, 333, 584, 556, 333,                                                    // [ .. `
    556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889,                 // a .. m
    611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500,                 // n .. z
    389, 280, 389, 584,                                                              // { .. ~
};

bool isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

int thousandths(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return kAsciiAdvances[c - 0x20];
  if (c < 0x20 || c == 0x7F) return 0;
  return isWide(c) ? 1000 : 556;
}

// The next character of a UTF-8 text; a byte that does not start a complete
// sequence is taken as one character of its own value.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t extra = lead >= 0xF0 && lead <= 0xF4  ? 3
                            : lead >= 0xE0 && lead < 0xF0 ? 2
                            : lead >= 0xC2 && lead < 0xE0 ? 1
                                                          : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return lead;
  }
  char32_t c = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace

double Font::advanceOf(char32_t character) const { return thousandths(character) * size / 1000.0; }

double Font::widthOfString(std::string_view text) const {
  long total = 0;
  for (std::size_t i = 0; i < text.size();) total += thousandths(nextCharacter(text, i));
  return total * size / 1000.0;
}

}  // namespace platform::ui
