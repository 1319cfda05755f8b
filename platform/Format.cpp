/*
 * Walks the format text once, copying plain characters and parsing each conversion into position,
 * flags, width, precision and length modifiers. It then rebuilds the conversion with the length
 * the argument's kind needs and runs it through snprintf. Arguments are taken in order, or by
 * index for "%N$".
 */
#include "platform/Format.h"

#include <cstdio>

namespace platform {

namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }

// Formats into a 128-byte stack buffer first. When snprintf reports a longer result, it formats
// again into a string of exactly n+1 bytes and drops the terminator. An encoding failure (n < 0)
// yields an empty string.
std::string runPrintf(const std::string& conversion, auto value) {
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, conversion.c_str(), value);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), conversion.c_str(), value);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string formatv(const std::string& fmt, const std::vector<FormatArg>& args) {
  std::string out;
  std::size_t next = 0;
  const std::size_t n = fmt.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 >= n) {
      out += '%';
      break;
    }
    std::size_t start = i;
    std::size_t j = i + 1;
    // Positional form "%1$@" is what translated format texts use to reorder.
    std::size_t position = 0;
    {
      std::size_t k = j;
      std::size_t num = 0;
      // For "%12$@" this reads 12 and moves j past the '$'. Without a '$' the digits are read
      // again below as the width. Reading stops once num reaches 1000, so a longer run is never
      // positional.
      while (k < n && fmt[k] >= '0' && fmt[k] <= '9' && num < 1000)
        num = num * 10 + static_cast<std::size_t>(fmt[k++] - '0');
      if (k < n && k > j && fmt[k] == '$' && num > 0) {
        position = num;
        j = k + 1;
      }
    }
    std::string flags;
    while (j < n && isFlag(fmt[j])) flags += fmt[j++];
    std::string width;
    bool widthStar = false;
    if (j < n && fmt[j] == '*') {
      widthStar = true;
      ++j;
    } else {
      while (j < n && fmt[j] >= '0' && fmt[j] <= '9' && width.size() < 4) width += fmt[j++];
    }
    std::string precision;
    bool hasPrecision = false;
    bool precisionStar = false;
    if (j < n && fmt[j] == '.') {
      hasPrecision = true;
      ++j;
      if (j < n && fmt[j] == '*') {
        precisionStar = true;
        ++j;
      } else {
        while (j < n && fmt[j] >= '0' && fmt[j] <= '9' && precision.size() < 4) precision += fmt[j++];
      }
    }
    // The modifiers are skipped because every case supplies its own ("ll" for integers, none for
    // doubles) to match the long long or double it passes.
    while (j < n && (fmt[j] == 'l' || fmt[j] == 'h' || fmt[j] == 'q' || fmt[j] == 'z' || fmt[j] == 'j' ||
                     fmt[j] == 't' || fmt[j] == 'L'))
      ++j;
    // A conversion cut off by the end of the text is copied unchanged.
    if (j >= n) {
      out.append(fmt, start, std::string::npos);
      break;
    }
    char conv = fmt[j];
    i = j;
    if (conv == '%') {
      out += '%';
      continue;
    }
    auto take = [&]() -> const FormatArg* {
      std::size_t index = position ? position - 1 : next++;
      return index < args.size() ? &args[index] : nullptr;
    };
    if (widthStar) {
      const FormatArg* w = take();
      // A negative width from '*' turns into the '-' flag: -5 becomes flags "-" and width "5".
      // Anything over four digits is clamped to 9999.
      width = std::to_string(w ? w->value().intValue() : 0);
      if (!width.empty() && width[0] == '-') {
        flags += '-';
        width.erase(0, 1);
      }
      if (width.size() > 4) width = "9999";
    }
    if (precisionStar) {
      const FormatArg* p = take();
      long long pv = p ? p->value().intValue() : 0;
      // A negative precision drops the precision altogether; larger values are clamped to 9999.
      precision = pv < 0 ? "" : std::to_string(pv > 9999 ? 9999 : pv);
      if (pv < 0) hasPrecision = false;
    }
    std::string conversion = "%" + flags + width + (hasPrecision ? "." + precision : "");
    const FormatArg* arg = take();
    switch (conv) {
      case '@':
      case 's':
      case 'S': {
        std::string text;
        if (!arg || arg->value().isNone())
          text = "(null)";
        else if (conv == '@' && arg->value().isBool())
          text = arg->value().asBool() ? "1" : "0";
        else
          text = arg->value().toText();
        out += runPrintf(conversion + "s", text.c_str());
        break;
      }
      case 'd':
      case 'i': {
        long long v = arg ? static_cast<long long>(arg->value().intValue()) : 0;
        out += runPrintf(conversion + "lld", v);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        // The signed value is reinterpreted, so -1 under "%x" prints ffffffffffffffff.
        unsigned long long v = arg ? static_cast<unsigned long long>(arg->value().intValue()) : 0;
        out += runPrintf(conversion + "ll" + conv, v);
        break;
      }
      case 'c':
      case 'C': {
        long long v = arg ? arg->value().intValue() : 0;
        // Values outside 0..127 print nothing.
        if (v >= 0 && v < 128) out += runPrintf(conversion + "c", static_cast<int>(v));
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        double v = arg ? arg->value().doubleValue() : 0.0;
        out += runPrintf(conversion + conv, v);
        break;
      }
      case 'p': {
        unsigned long long v = arg ? static_cast<unsigned long long>(arg->value().intValue()) : 0;
        // The pointer is written as text so that width and '-' apply to the whole "0x..." string;
        // zero gives "0x0".
        if (v == 0)
          out += runPrintf(conversion + "s", "0x0");
        else
          out += runPrintf(conversion + "s", ("0x" + runPrintf(std::string("%llx"), v)).c_str());
        break;
      }
      default:
        // Unknown conversion: keep the text as written, consume nothing.
        if (!position && next > 0) --next;
        out.append(fmt, start, j - start + 1);
        break;
    }
  }
  return out;
}

}  // namespace platform
