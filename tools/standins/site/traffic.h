#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/standins/site/reference_data.h"
#include "tools/standins/site/seeded_random.h"
#include "tools/standins/site/site_clock.h"
#include "tools/standins/site/site_state.h"

namespace standin {

// Lively, seedable traffic: operators' spots over time, now and then the
// newest one taken back, now and then a new message from the administrator.
// The same seed, reference data and virtual clock give the same pages.
class TrafficGenerator {
 public:
  TrafficGenerator(std::uint64_t seed, const ReferenceData& data) : random_(seed), data_(data) {}

  // One spot heard at the given time, serial left to the site.
  Spot MakeSpot(SiteTime time);

  // The administrator's next message (they take turns).
  std::u16string NextAnnouncement();

  // The opening state: `count` spots over the last minutes and a message.
  void Fill(SiteState& state, const SiteClock& clock, std::size_t count);

  // One step of traffic: a virtual clock moves on by up to two minutes, then
  // up to three spots arrive, the newest spot may be deleted and the message
  // may change.
  void Step(SiteState& state, SiteClock& clock);

 private:
  std::u16string MakeJapaneseCall();
  std::u16string MakeFrequency(std::u16string& mode);

  SeededRandom random_;
  const ReferenceData& data_;
  std::size_t nextAnnouncement_ = 0;
};

}  // namespace standin
