/*
 * Holds the site's spots, announcement and board messages in memory, with the newest at the front.
 * Spots are ordered by serial, not by time, and each list drops entries from its back once it
 * passes its limit. Spots and announcements draw their numbers from one shared counter.
 */
#include "tools/standins/site/site_state.h"

#include <algorithm>

#include "common/text.h"

namespace standin {

long long SiteState::AddSpot(Spot spot) {
  if (spot.serial <= 0) spot.serial = nextSerial_;
  nextSerial_ = std::max(nextSerial_, spot.serial + 1);
  const long long serial = spot.serial;
  auto same = std::find_if(spots_.begin(), spots_.end(), [&](const Spot& s) { return s.serial == serial; });
  if (same != spots_.end()) {
    *same = std::move(spot);
    return serial;
  }
  // The first smaller serial marks the place: 6 goes between 7 and 5. On a full list, a serial
  // below all others is trimmed at once but still returned.
  auto at = std::find_if(spots_.begin(), spots_.end(), [&](const Spot& s) { return s.serial < serial; });
  spots_.insert(at, std::move(spot));
  while (spots_.size() > kKeptSpots) spots_.pop_back();
  return serial;
}

bool SiteState::DeleteNewest() {
  if (spots_.empty()) return false;
  spots_.pop_front();
  return true;
}

bool SiteState::DeleteNewestFrom(std::u16string_view callFrom) {
  const std::u16string wanted = common::UCase(callFrom);
  auto it = std::find_if(spots_.begin(), spots_.end(),
                         [&](const Spot& s) { return common::UCase(s.callFrom) == wanted; });
  if (it == spots_.end()) return false;
  spots_.erase(it);
  return true;
}

void SiteState::SetAnnouncement(std::u16string html, SiteTime now) {
  if (announcement_ && announcement_->html == html) return;
  SiteTime time = now;
  // Keeps message times rising: if the old message says 12:05 and now is 12:05 or earlier, the new
  // one gets 12:06.
  if (announcement_ && !(announcement_->time < time)) time = AddMinutes(announcement_->time, 1);
  announcement_ = Announcement{nextSerial_++, time, std::move(html)};
}

// nextSerial_ is left alone, so numbers used before a clear are not given out again.
void SiteState::Clear() {
  spots_.clear();
  announcement_.reset();
  board_.clear();
}

void SiteState::AddBoardMessage(BoardMessage message) {
  board_.push_front(std::move(message));
  while (board_.size() > kKeptMessages) board_.pop_back();
}

bool SiteState::RemoveNewestBoardMessage() {
  if (board_.empty()) return false;
  board_.pop_front();
  return true;
}

}  // namespace standin
