#pragma once
// Dates of the record layer, written in ISO 8601. Reading takes the three
// forms of a date, each extended (with "-") or basic:
//   calendar  2024-03-05, 20240305, 2024-03
//   ordinal   2024-065, 2024065
//   week      2024-W10-2, 2024W102, 2024-W10 (Monday)
// optionally followed by "T" and a time (hh:mm:ss, hhmmss, hh:mm, hhmm or
// hh, the last part with a decimal fraction after "." or ","), and a zone
// ("Z", +hh:mm, +hhmm, +hh, or with "-"). A time without a zone is taken as
// UTC, so that a text means the same moment on every machine. Writing gives
// the extended calendar form in UTC.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

class ISO8601Date {
 public:
  // None when the text is not one of the forms above, or names a day or time
  // that does not exist (2023-02-29, week 53 of a 52-week year, 25:00).
  static std::optional<platform::Date> deserialize(std::string_view text);
  // "2024-03-05T10:20:30Z"; milliseconds are added when there are any.
  // Years have four digits: an instant before 0000-01-01T00:00:00Z or after
  // 9999-12-31T23:59:59.999Z is written as that edge, and a date that is not
  // a number as 1970-01-01T00:00:00Z, so that every text written reads back.
  static std::string serialize(platform::Date date);
};
