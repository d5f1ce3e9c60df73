#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// A minute of the site's own clock, in Japan time as the site writes it.
struct SiteTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;

  friend bool operator==(const SiteTime&, const SiteTime&) = default;
  friend auto operator<=>(const SiteTime&, const SiteTime&) = default;
};

// The Japan time of a moment given in seconds since 1970 (UTC).
SiteTime SiteTimeFromUnix(std::int64_t unixSeconds);

// "YYYY-MM-DDTHH:MM"; nothing for any other text or an impossible date.
std::optional<SiteTime> ParseSiteTime(std::string_view text);

SiteTime AddMinutes(SiteTime time, std::int64_t minutes);

// The date text of a record, "2026/12/20": ten characters, so the viewer's
// cut of the first five leaves month and day.
std::u16string DateText(const SiteTime& time);

// The time text of a record, "13:05".
std::u16string TimeText(const SiteTime& time);

// The site clock: the real Japan time, or a virtual clock that starts at a
// given minute and moves only when the traffic advances it, so that a test
// sees the same dates and times on every run. Safe to share between threads.
class SiteClock {
 public:
  // With a start, a virtual clock; without, the real one.
  explicit SiteClock(std::optional<SiteTime> virtualStart = std::nullopt) : virtual_(virtualStart) {}

  SiteTime Now() const;
  bool IsVirtual() const { return virtual_.has_value(); }
  // Moves a virtual clock on; the real clock ignores it.
  void Advance(int minutes);

 private:
  mutable std::mutex mutex_;
  std::optional<SiteTime> virtual_;
};

}  // namespace standin
