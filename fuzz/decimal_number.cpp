// Decimal numbers are read from convert tables, favorites and pane values.
// Reading must take any text; the arithmetic is exact, so it must obey the
// rules of exact arithmetic, and every text it writes must read back as the
// number it wrote. Input: up to three lines, two numbers and a pattern.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "options/DecimalNumber.h"

using ComTavRinKZ2M4_Plugin::DecimalNumber;

namespace {

// Parses text that must hold a number; fuzz::fail reports the text under the given message when it
// does not, so the dereference below is reached only with a value.
DecimalNumber readBack(const std::string& text, const char* what) {
  const std::optional<DecimalNumber> n = DecimalNumber::fromText(text);
  if (!n) fuzz::fail(what, text);
  return *n;
}

// Half a unit of the last place for 0 to 4 decimals: 0.5, 0.05, ...
const std::vector<DecimalNumber>& halfUnits() {
  // Built once, on the first call; entry k is half a unit of the k-th decimal place, so places 0
  // to 4 index it directly.
  static const std::vector<DecimalNumber> halves = [] {
    std::vector<DecimalNumber> made;
    for (const char* text : {"0.5", "0.05", "0.005", "0.0005", "0.00005"})
      made.push_back(readBack(text, "a half"));
    return made;
  }();
  return halves;
}

void checkOne(const DecimalNumber& a) {
  const std::string text = a.toString();
  // The text toString() writes must parse back to a number equal to a, and that number must write
  // the same text.
  const DecimalNumber back = readBack(text, "toString() does not read back");
  fuzz::check(back == a && back.toString() == text, "toString() reads back as another number", text);
  fuzz::check(text.find_first_of("eE") == std::string::npos, "toString() wrote an exponent", text);
  fuzz::check(a.compare(a) == 0 && (a - a).isZero(), "a number differs from itself", text);

  for (int places = 0; places <= 4; ++places) {
    const DecimalNumber rounded = a.rounded(places);
    const std::string fixed = a.toFixed(places);
    fuzz::check(readBack(fixed, "toFixed() does not read back") == rounded,
                "toFixed() differs from rounded()", fixed);
    const std::size_t point = fixed.find('.');
    // For places 2, "3.14" has its point at 1 and size 4, so 4 - 1 - 1 = 2 decimals; for places 0
    // there must be no point at all.
    fuzz::check(places == 0 ? point == std::string::npos : fixed.size() - point - 1 == std::size_t(places),
                "toFixed() wrote another number of decimals", fixed);
    // Rounding moves by at most half a unit of the last place.
    const DecimalNumber& half = halfUnits()[static_cast<std::size_t>(places)];
    // This takes the absolute difference: when rounded - a is negative, the subtraction is done
    // the other way round.
    DecimalNumber distance = rounded - a;
    if (distance.isNegative()) distance = a - rounded;
    fuzz::check(distance.compare(half) <= 0, "rounding moved more than half a unit", fixed);
    // Only non-negative numbers are compared with format(); for places 3 the pattern is "0.000".
    if (!a.isNegative()) {
      const std::string pattern = places == 0 ? "0" : "0." + std::string(std::size_t(places), '0');
      const std::optional<std::string> formatted = a.format(pattern);
      fuzz::check(formatted && *formatted == fixed, "a plain pattern writes otherwise than toFixed()",
                  pattern + " " + (formatted ? *formatted : std::string("none")) + " " + fixed);
    }
  }
  const DecimalNumber whole = a.integerPart();
  // An integer part must come back unchanged when rounded to zero places.
  fuzz::check(whole.rounded(0) == whole, "the integer part has decimals", whole.toString());
  // toInt64() may give nothing; only when it gives a value must that value equal the integer part.
  if (const std::optional<std::int64_t> n = a.toInt64())
    fuzz::check(DecimalNumber(*n) == whole, "toInt64() differs from the integer part", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // halfUnits() is called here so the table is built before the first input is run.
  fuzz::silenceLogs();
  (void)halfUnits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> lines = fuzz::split(fuzz::asText(data, size), '\n');
  const std::optional<DecimalNumber> a = DecimalNumber::fromText(lines[0]);
  if (a) checkOne(*a);
  // The checks on pairs need a second line.
  if (lines.size() < 2) return 0;
  const std::optional<DecimalNumber> b = DecimalNumber::fromText(lines[1]);
  if (b) checkOne(*b);
  if (a && b) {
    const std::string both = a->toString() + " " + b->toString();
    fuzz::check(*a + *b == *b + *a && *a * *b == *b * *a, "+ or * does not commute", both);
    // Exact arithmetic loses nothing, so adding b and then subtracting it must give a again.
    fuzz::check((*a + *b) - *b == *a, "(a + b) - b != a", both);
    // compare() may return any magnitude, so sign() maps each result to -1, 0 or 1; 5 maps to 1.
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    fuzz::check(sign(a->compare(*b)) == -sign(b->compare(*a)), "compare() is not antisymmetric", both);
    // a orders below b exactly when a - b is negative.
    fuzz::check((a->compare(*b) < 0) == (*a - *b).isNegative(), "compare() disagrees with a - b", both);
    const std::optional<DecimalNumber> q = a->dividedBy(*b);
    // dividedBy() must give a quotient exactly when b is not zero.
    fuzz::check(q.has_value() != b->isZero(), "division by zero is not refused, or another is", both);
    if (q) (void)q->toString();
  }
  // The third line is any pattern; format() only has to run, and its result is dropped.
  if (a && lines.size() >= 3) (void)a->format(lines[2]);
  return 0;
}
