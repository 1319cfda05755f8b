/*
 * Parses ISO 8601 text into seconds since 1970 and writes instants back as text. deserialize moves
 * one Cursor left to right through parseDate and then, after a "T", through parseTime and
 * parseZone. It fails unless the whole text is used, and each part returns none on any mismatch.
 * Dates become day counts through daysFromCivil, and serialize turns a count back into year, month
 * and day with civilFromDays, so the two must stay exact inverses.
 */
#include "Common/WebService/PrintService/ISO8601Date.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

bool isLeap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(long y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(long y, int m, int d) {
  // Counting years from March puts the leap day at the end of the year, so January and February
  // belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long z, long* y, int* m, int* d) {
  // Inverse of daysFromCivil. For z = 0, z becomes 719468, giving era 4, doe 135080, yoe 369, doy
  // 306 and mp 10, so day 1, month 1 and year 369 + 1600 + 1 = 1970.
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

// ISO weekday of a day count, Monday 1 to Sunday 7 (1970-01-01 was a Thursday).
int weekday(long days) { return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1; }

int weeksInYear(long y) {
  // A year has 53 weeks when it starts on a Thursday, or is a leap year
  // starting on a Wednesday.
  int jan1 = weekday(daysFromCivil(y, 1, 1));
  // For example, 2020 is a leap year that starts on a Wednesday, so it has 53 weeks.
  return jan1 == 4 || (isLeap(y) && jan1 == 3) ? 53 : 52;
}

// A read position over the text. A failed take or digits leaves the position where it was; a
// failed fraction has already passed its separator, but callers then give up on the whole text.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly n digits.
  bool digits(int n, long* value) {
    if (pos_ + static_cast<std::size_t>(n) > text_.size()) return false;
    long v = 0;
    for (int i = 0; i < n; ++i) {
      char c = text_[pos_ + static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos_ += static_cast<std::size_t>(n);
    *value = v;
    return true;
  }
  // How many digits follow.
  std::size_t digitRun() const {
    std::size_t n = 0;
    while (pos_ + n < text_.size() && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9') ++n;
    return n;
  }
  // A decimal fraction after "." or ","; 0 when there is none.
  bool fraction(double* value) {
    *value = 0;
    // No separator is not an error: the value stays 0 and nothing is consumed, so callers may call
    // this unconditionally.
    if (peek() != '.' && peek() != ',') return true;
    ++pos_;
    std::size_t n = digitRun();
    if (n == 0) return false;
    double scale = 0.1;
    for (std::size_t i = 0; i < n; ++i, scale /= 10) *value += (text_[pos_ + i] - '0') * scale;
    pos_ += n;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The day count of the date part, or none.
std::optional<long> parseDate(Cursor& c) {
  long year = 0;
  if (!c.digits(4, &year)) return std::nullopt;
  bool extended = c.take('-');
  if (c.take('W')) {
    long week = 0, day = 1;
    if (!c.digits(2, &week)) return std::nullopt;
    if (extended ? c.take('-') : c.digitRun() > 0) {
      if (!c.digits(1, &day)) return std::nullopt;
    }
    if (week < 1 || week > weeksInYear(year) || day < 1 || day > 7) return std::nullopt;
    // January 4 always lies in week 1, so week 1 starts on the Monday on or before it. For
    // 2024-W10-2, January 4 is a Thursday, so week 1 starts on January 1, and adding 63 + 1 days
    // gives March 5.
    long jan4 = daysFromCivil(year, 1, 4);
    long week1Monday = jan4 - (weekday(jan4) - 1);
    return week1Monday + (week - 1) * 7 + (day - 1);
  }
  std::size_t run = c.digitRun();
  // Exactly three digits after the year, with or without "-", mean an ordinal day; this read
  // cannot fail because the run was counted first.
  if (run == 3) {
    long ordinal = 0;
    c.digits(3, &ordinal);
    if (ordinal < 1 || ordinal > (isLeap(year) ? 366 : 365)) return std::nullopt;
    return daysFromCivil(year, 1, 1) + ordinal - 1;
  }
  long month = 0, day = 1;
  if (extended) {
    if (run != 2 || !c.digits(2, &month)) return std::nullopt;
    if (c.take('-') && !c.digits(2, &day)) return std::nullopt;
  } else {
    // The basic form needs exactly four more digits, so both "202403" and "202403051" are refused.
    if (run != 4 || !c.digits(2, &month) || !c.digits(2, &day)) return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, static_cast<int>(month)))
    return std::nullopt;
  return daysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
}

// Seconds since midnight of the time part, or none.
std::optional<double> parseTime(Cursor& c) {
  long hour = 0, minute = 0, second = 0;
  double fraction = 0;
  if (!c.digits(2, &hour)) return std::nullopt;
  // The form is chosen by whether a ":" follows the hour; in the basic form, a further component
  // is present only when at least two digits follow.
  bool extended = c.peek() == ':';
  double seconds = 0;
  if (extended ? c.take(':') : c.digitRun() >= 2) {
    if (!c.digits(2, &minute)) return std::nullopt;
    if (extended ? c.take(':') : c.digitRun() >= 2) {
      if (!c.digits(2, &second) || !c.fraction(&fraction)) return std::nullopt;
      seconds = static_cast<double>(second) + fraction;
    } else {
      if (!c.fraction(&fraction)) return std::nullopt;
      // A fraction on the minutes is a share of 60 seconds, so "10:20,25" adds 15 seconds.
      seconds = fraction * 60;
    }
  } else {
    if (!c.fraction(&fraction)) return std::nullopt;
    // A fraction on the hour is a share of 3600 seconds, so "10.5" is 10:30:00.
    seconds = fraction * 3600;
  }
  // End of day (24, 24:00 or 24:00:00, with no fraction) is 86400 seconds, the next midnight. This
  // test must come before the range test, which refuses hour 24. A second of 60 is refused.
  if (hour == 24 && minute == 0 && second == 0 && fraction == 0) return 24 * 3600.0;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return static_cast<double>(hour * 3600 + minute * 60) + seconds;
}

// The zone's offset east of UTC in seconds (0 for "Z" and for no zone).
std::optional<long> parseZone(Cursor& c) {
  if (c.atEnd()) return 0;
  if (c.take('Z')) return 0;
  int sign = c.take('+') ? 1 : c.take('-') ? -1 : 0;
  if (!sign) return std::nullopt;
  long hours = 0, minutes = 0;
  if (!c.digits(2, &hours)) return std::nullopt;
  bool colon = c.take(':');
  if (colon || c.digitRun() == 2) {
    if (!c.digits(2, &minutes)) return std::nullopt;
  }
  if (hours > 23 || minutes > 59) return std::nullopt;
  // East is positive, so "+05:30" gives 19800 seconds, which deserialize subtracts to reach UTC.
  return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

std::optional<platform::Date> ISO8601Date::deserialize(std::string_view text) {
  Cursor c(text);
  auto days = parseDate(c);
  if (!days) return std::nullopt;
  double seconds = 0;
  long offset = 0;
  if (c.take('T')) {
    auto time = parseTime(c);
    if (!time) return std::nullopt;
    seconds = *time;
    auto zone = parseZone(c);
    if (!zone) return std::nullopt;
    offset = *zone;
  }
  if (!c.atEnd()) return std::nullopt;
  return platform::Date{static_cast<double>(*days) * 86400.0 + seconds - static_cast<double>(offset)};
}

std::string ISO8601Date::serialize(platform::Date date) {
  // Only four-digit years read back; an instant beyond them is written as
  // the nearest one that does, rather than as a year that no reader takes.
  static const double first = static_cast<double>(daysFromCivil(0, 1, 1)) * 86400.0;
  static const double last = static_cast<double>(daysFromCivil(10000, 1, 1)) * 86400.0 - 0.001;
  // NaN is handled before clamp, which would pass it through unchanged; an instant outside the
  // range becomes the nearer edge.
  const double seconds =
      std::isnan(date.secondsSince1970) ? 0.0 : std::clamp(date.secondsSince1970, first, last);
  double total = std::floor(seconds);
  // Rounding to milliseconds can reach 1000, as for 59.9996 seconds; that is carried into the next
  // whole second, so ".1000" is never written.
  long millis = std::lround((seconds - total) * 1000);
  if (millis == 1000) {
    total += 1;
    millis = 0;
  }
  auto whole = static_cast<long long>(total);
  // Floor division puts instants before 1970 on the previous day: whole = -1 gives dayCount -1 and
  // secondOfDay 86399, which is written as 1969-12-31T23:59:59Z.
  long long dayCount = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
  long secondOfDay = static_cast<long>(whole - dayCount * 86400);
  long year = 0;
  int month = 0, day = 0;
  civilFromDays(static_cast<long>(dayCount), &year, &month, &day);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04ld-%02d-%02dT%02ld:%02ld:%02ld", year, month, day,
                secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  std::string out = buffer;
  if (millis) {
    std::snprintf(buffer, sizeof buffer, ".%03ld", millis);
    out += buffer;
  }
  return out + "Z";
}
