#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standins/site/site_clock.h"

namespace standin {

// One spot on the site's list. All texts as the site writes them.
struct Spot {
  long long serial = 0;   // 0: the site gives the next serial
  SiteTime time;
  std::u16string freq;    // kHz, "7050.0"
  std::u16string callTo;  // the station heard
  std::u16string qth;     // location code, or a roadside station's name
  std::u16string qthName;
  std::u16string qthNameEnglish;  // the name on the English page
  std::u16string mode;
  std::u16string comments;
  std::u16string callFrom;  // the reporter
  std::u16string style;     // operating style text, may be empty

  friend bool operator==(const Spot&, const Spot&) = default;
};

// The administrator's message, shown as the first record of the list.
struct Announcement {
  long long serial = 0;
  SiteTime time;
  std::u16string html;  // the message as markup: <BR> breaks, <A href=/help…> links

  friend bool operator==(const Announcement&, const Announcement&) = default;
};

// A message of the message board.
struct BoardMessage {
  SiteTime time;
  std::u16string name;
  std::u16string message;
};

// Everything the site holds. Not thread-safe: the server guards it.
class SiteState {
 public:
  static constexpr std::size_t kKeptSpots = 200;
  static constexpr std::size_t kKeptMessages = 50;

  explicit SiteState(long long firstSerial) : nextSerial_(firstSerial) {}

  // Adds the spot, newest first by serial, and returns its serial. A spot
  // without a serial gets the next one; a given serial also moves the next one
  // past it, so serials keep rising. A given serial that is already on the
  // list replaces that spot.
  long long AddSpot(Spot spot);

  // Removes the spot with the largest serial; false when the list is empty.
  bool DeleteNewest();

  // Removes the newest spot of this reporter (ASCII letters compared in any
  // case); false when there is none.
  bool DeleteNewestFrom(std::u16string_view callFrom);

  // Puts up the message. A changed text gets a new serial and a date and time
  // later than the previous message's, so the viewer shows it again; the same
  // text keeps its serial, date and time.
  void SetAnnouncement(std::u16string html, SiteTime now);
  void ClearAnnouncement() { announcement_.reset(); }

  void Clear();

  // Newest first.
  const std::deque<Spot>& Spots() const { return spots_; }
  const std::optional<Announcement>& CurrentAnnouncement() const { return announcement_; }
  long long NextSerial() const { return nextSerial_; }

  void AddBoardMessage(BoardMessage message);
  // Takes back the newest message; false when there is none.
  bool RemoveNewestBoardMessage();
  // Newest first.
  const std::deque<BoardMessage>& BoardMessages() const { return board_; }

 private:
  std::deque<Spot> spots_;
  std::optional<Announcement> announcement_;
  std::deque<BoardMessage> board_;
  long long nextSerial_;
};

}  // namespace standin
