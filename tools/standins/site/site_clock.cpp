/*
 * Converts between calendar fields and a running count of minutes, and keeps the site's clock on
 * top of that. Arithmetic goes through the count: fields to minutes, add, and back to fields, so
 * hours, months and leap years carry over by themselves. The count is taken in Japan time, and the
 * nine hours are added once, when a Unix time comes in. SiteClock guards its optional virtual time
 * with a mutex and otherwise asks the system clock.
 */
#include "tools/standins/site/site_clock.h"

#include <chrono>
#include <cstdio>

namespace standin {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month lengths regular. For 1970-01-01 this gives year 1969, day 306 of the shifted
  // year, and a result of 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil with the same March-based year. The era is rounded down for negative values
// too, so days before the era's start convert as well.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::int64_t MinutesSinceEpoch(const SiteTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

SiteTime FromMinutes(std::int64_t minutes) {
  std::int64_t days = minutes / 1440;
  std::int64_t rest = minutes % 1440;
  // Division rounds toward zero, so negative minutes need a step back: -1 becomes day -1 with 1439
  // minutes, which is 1969-12-31 23:59.
  if (rest < 0) {
    rest += 1440;
    --days;
  }
  SiteTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 60);
  t.minute = static_cast<int>(rest % 60);
  return t;
}

// Widens each char as it is, which is right only for ASCII such as the digits and separators
// formatted below.
std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

}  // namespace

SiteTime SiteTimeFromUnix(std::int64_t unixSeconds) {
  std::int64_t minutes = unixSeconds / 60;
  // Rounds down before 1970 as well: -1 second belongs to minute -1, not to minute 0.
  if (unixSeconds < 0 && unixSeconds % 60 != 0) --minutes;
  return FromMinutes(minutes + 9 * 60);
}

std::optional<SiteTime> ParseSiteTime(std::string_view text) {
  // The length is tested first, so the fixed positions read here and in `number` exist.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
    return std::nullopt;
  }
  auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2);
  // The day has no upper limit here. The round trip through minutes below catches day 31 in a
  // short month as well as day 99.
  if (!y || !mo || !d || !h || !mi || *mo < 1 || *mo > 12 || *d < 1 || *h > 23 || *mi > 59) {
    return std::nullopt;
  }
  SiteTime t{*y, *mo, *d, *h, *mi};
  // 2026-02-30 is no date: it would come back as another day.
  if (FromMinutes(MinutesSinceEpoch(t)) != t) return std::nullopt;
  return t;
}

SiteTime AddMinutes(SiteTime time, std::int64_t minutes) {
  return FromMinutes(MinutesSinceEpoch(time) + minutes);
}

std::u16string DateText(const SiteTime& time) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", time.year, time.month, time.day);
  return Ascii(buffer);
}

std::u16string TimeText(const SiteTime& time) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", time.hour, time.minute);
  return Ascii(buffer);
}

SiteTime SiteClock::Now() const {
  // Held while the virtual time is read, as Advance may be changing it on another thread.
  std::lock_guard lock(mutex_);
  if (virtual_) return *virtual_;
  const auto now = std::chrono::system_clock::now();
  return SiteTimeFromUnix(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

void SiteClock::Advance(int minutes) {
  std::lock_guard lock(mutex_);
  if (virtual_) virtual_ = AddMinutes(*virtual_, minutes);
}

}  // namespace standin
