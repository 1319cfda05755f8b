// Dates arrive in the print server's replies. Reading must take any text;
// what it reads must write as the extended UTC form, which reads back as the
// same moment to the millisecond and writes the same text again.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Common/WebService/PrintService/ISO8601Date.h"
#include "FuzzSupport.h"

namespace {

// 0000-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z: the years a reply
// can name with four digits.
constexpr double kFirstSecond = -62167219200.0;
constexpr double kLastSecond = 253402300800.0;

void checkWriting(platform::Date date, const std::string& origin) {
  const std::string written = ISO8601Date::serialize(date);
  const std::optional<platform::Date> back = ISO8601Date::deserialize(written);
  if (!back) fuzz::fail("a written date does not read back", origin + " -> " + written);
  // Half a millisecond of rounding, and the double's own precision at a
  // distance of thousands of years from 1970.
  if (std::fabs(back->secondsSince1970 - date.secondsSince1970) > 0.0005 + 1e-4)
    fuzz::fail("a written date reads back as another moment", origin + " -> " + written);
  if (ISO8601Date::serialize(*back) != written)
    fuzz::fail("a date read back writes another text", origin + " -> " + written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  if (const std::optional<platform::Date> date = ISO8601Date::deserialize(text)) {
    fuzz::check(std::isfinite(date->secondsSince1970), "a date reads as no finite moment", text);
    // A zone may carry the first or last day of the four-digit years
    // over their edge; those moments have no four-digit year to be written in.
    // Nor has the last half millisecond of 9999, which rounds into 10000.
    if (date->secondsSince1970 >= kFirstSecond && date->secondsSince1970 < kLastSecond - 0.0005)
      checkWriting(*date, std::string(text));
  }
  // Any moment of the four-digit years, straight from the input's bytes.
  if (size >= sizeof(double)) {
    double seconds = 0;
    std::memcpy(&seconds, data, sizeof seconds);
    if (std::isfinite(seconds) && seconds >= kFirstSecond && seconds < kLastSecond - 1)
      checkWriting(platform::Date{seconds}, "bytes as seconds " + std::to_string(seconds));
  }
  return 0;
}
