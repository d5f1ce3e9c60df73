// The site's own state, clock and traffic.
#include <gtest/gtest.h>

#include <set>

#include "common/cp932.h"
#include "common/text.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_state.h"
#include "tools/standins/site/traffic.h"

namespace standin {
namespace {

// Tests the parts behind the pages without HTTP: how SiteState numbers, orders and limits its
// entries, how site times are parsed and written, and what TrafficGenerator does to the state.
// Spots and announcements draw their serials from one counter, and the traffic test uses this to
// work out what each step added. Traffic needs a Fill before the steps, which then move the same
// state and clock onwards. Start time and seeds are fixed, so runs repeat exactly.
const SiteTime kStart{2026, 12, 20, 13, 0};

TEST(StandinSiteState, SerialsRiseAndTheListStaysNewestFirst) {
  SiteState state(10);
  // A default Spot asks for the next serial, while a set one is kept. 20 arrives late, is placed
  // between 50 and 10 and does not lower the counter, so even after 51 is deleted the next serial
  // is 52.
  EXPECT_EQ(state.AddSpot(Spot{}), 10);
  Spot given;
  given.serial = 50;
  EXPECT_EQ(state.AddSpot(given), 50);
  EXPECT_EQ(state.AddSpot(Spot{}), 51);  // the next serial moved past the given one
  Spot older;
  older.serial = 20;
  state.AddSpot(older);
  std::vector<long long> serials;
  for (const Spot& s : state.Spots()) serials.push_back(s.serial);
  EXPECT_EQ(serials, (std::vector<long long>{51, 50, 20, 10}));

  EXPECT_TRUE(state.DeleteNewest());
  EXPECT_EQ(state.Spots().front().serial, 50);
  EXPECT_EQ(state.AddSpot(Spot{}), 52);  // a deleted serial is not given again
}

TEST(StandinSiteState, AGivenSerialAlreadyListedReplacesThatSpot) {
  SiteState state(1);
  Spot spot;
  spot.serial = 7;
  spot.callTo = u"JA1AAA";
  state.AddSpot(spot);
  spot.callTo = u"JA1BBB";
  state.AddSpot(spot);
  ASSERT_EQ(state.Spots().size(), 1u);
  EXPECT_EQ(state.Spots().front().callTo, u"JA1BBB");
}

TEST(StandinSiteState, KeepsABoundedList) {
  SiteState state(1);
  // Serials start at 1, so the newest ends at kKeptSpots + 20 and the 20 oldest have been dropped.
  for (std::size_t i = 0; i < SiteState::kKeptSpots + 20; ++i) state.AddSpot(Spot{});
  EXPECT_EQ(state.Spots().size(), SiteState::kKeptSpots);
  EXPECT_EQ(state.Spots().front().serial, static_cast<long long>(SiteState::kKeptSpots + 20));
}

TEST(StandinSiteState, AChangedAnnouncementGetsANewDateAndTimeEvenInTheSameMinute) {
  SiteState state(1);
  state.SetAnnouncement(u"first", kStart);
  // A copy, since later calls change the current announcement.
  const Announcement first = *state.CurrentAnnouncement();

  state.SetAnnouncement(u"first", AddMinutes(kStart, 5));
  EXPECT_EQ(*state.CurrentAnnouncement(), first);  // unchanged text: unchanged record

  // Given the same 13:00 as the first text, the second must still be stored with a later time. The
  // third comes at 13:30, which is late enough to be kept as given.
  state.SetAnnouncement(u"second", kStart);
  const Announcement second = *state.CurrentAnnouncement();
  EXPECT_EQ(second.html, u"second");
  EXPECT_TRUE(first.time < second.time);
  EXPECT_GT(second.serial, first.serial);

  state.SetAnnouncement(u"third", AddMinutes(kStart, 30));
  EXPECT_EQ(state.CurrentAnnouncement()->time, AddMinutes(kStart, 30));
}

TEST(StandinSiteClock, ParsesOnlyRealMinutes) {
  EXPECT_EQ(ParseSiteTime("2026-12-20T13:05"), (SiteTime{2026, 12, 20, 13, 5}));
  EXPECT_EQ(ParseSiteTime("2028-02-29T00:00"), (SiteTime{2028, 2, 29, 0, 0}));
  // 2026 is not a leap year, unlike 2028 above. Hour 24, minute 60, a blank for the T and a
  // one-digit minute are refused as well.
  for (const char* bad : {"2026-02-29T00:00", "2026-13-01T00:00", "2026-12-20T24:00", "2026-12-20 13:05",
                          "2026-12-20T13:5", "", "2026-12-20T13:60"}) {
    EXPECT_FALSE(ParseSiteTime(bad)) << bad;
  }
}

TEST(StandinSiteClock, WritesJapanTimeAcrossDayAndYearEnds) {
  // 2026-12-31 15:00 UTC is 2027-01-01 00:00 in Japan.
  const SiteTime newYear = SiteTimeFromUnix(1798729200);
  EXPECT_EQ(DateText(newYear), u"2027/01/01");
  EXPECT_EQ(TimeText(newYear), u"00:00");
  EXPECT_EQ(DateText(AddMinutes(newYear, -1)), u"2026/12/31");
  EXPECT_EQ(TimeText(AddMinutes(newYear, -1)), u"23:59");
}

// Everything else is built here from fixed values, so for the same number of steps only the seed
// can make two results differ.
std::vector<std::u16string> PageSequence(std::uint64_t seed, int steps) {
  const ReferenceData data = BuiltInReferenceData();
  SiteClock clock(kStart);
  SiteState state(1);
  TrafficGenerator traffic(seed, data);
  traffic.Fill(state, clock, 30);
  std::vector<std::u16string> pages;
  for (int i = 0; i < steps; ++i) {
    traffic.Step(state, clock);
    pages.push_back(RenderListPage(state, ListLanguage::Japanese, 30, 40));
  }
  return pages;
}

TEST(StandinTraffic, TheSameSeedGivesTheSamePages) {
  EXPECT_EQ(PageSequence(7, 25), PageSequence(7, 25));
  EXPECT_NE(PageSequence(7, 25), PageSequence(8, 25));
}

bool AllDigits(std::u16string_view text) {
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  // Empty text is no code, so spots without a location add no length 0 to codeLengths.
  return !text.empty();
}

TEST(StandinTraffic, LooksLikeARealCluster) {
  const ReferenceData data = BuiltInReferenceData();
  SiteClock clock(kStart);
  SiteState state(1);
  TrafficGenerator traffic(3, data);
  traffic.Fill(state, clock, 30);

  std::set<std::u16string> modes;
  std::set<std::size_t> codeLengths;
  bool letterSuffix = false, roadside = false, portable = false, foreign = false, markup = false, vhf = false;
  std::size_t deletions = 0, announcementChanges = 0;
  std::u16string announcement = state.CurrentAnnouncement()->html;
  auto look = [&](const Spot& s) {
    modes.insert(s.mode);
    if (AllDigits(s.qth)) codeLengths.insert(s.qth.size());
    // Matches codes such as 01001A: five digits and a closing character that is not a digit.
    if (s.qth.size() == 6 && AllDigits(s.qth.substr(0, 5)) && !AllDigits(s.qth.substr(5))) letterSuffix = true;
    if (!s.qth.empty() && common::IsDoubleByteChar(s.qth[0])) roadside = true;
    if (common::InStr(s.callTo, u"/") > 0) portable = true;
    if (s.callTo[0] != u'J' && s.callTo[0] != u'7') foreign = true;
    for (char16_t c : s.comments) markup = markup || c == u'<' || c == u'>' || c == u'&';
    if (common::Val(s.freq) >= 144000) vhf = true;
  };
  for (const Spot& s : state.Spots()) look(s);
  for (int i = 0; i < 400; ++i) {
    const std::size_t before = state.Spots().size();
    const long long nextBefore = state.NextSerial();
    traffic.Step(state, clock);
    // A new announcement takes a serial too, so one is subtracted when the text changed: from 31
    // to 34 with a new announcement means 2 spots. This has to run before announcement is updated
    // below.
    const std::size_t added = static_cast<std::size_t>(state.NextSerial() - nextBefore) -
                              (state.CurrentAnnouncement()->html != announcement ? 1 : 0);
    // Without a deletion the list grows by added, up to the limit. If it held 10, got 1 and still
    // holds 10, a spot was taken back.
    if (state.Spots().size() < std::min(before + added, SiteState::kKeptSpots)) ++deletions;
    if (state.CurrentAnnouncement()->html != announcement) {
      ++announcementChanges;
      announcement = state.CurrentAnnouncement()->html;
    }
    // New spots stand at the front, so the first added entries are the ones not yet looked at. A
    // deletion can leave fewer, hence the second bound.
    for (std::size_t k = 0; k < added && k < state.Spots().size(); ++k) look(state.Spots()[k]);
  }
  for (std::u16string_view mode : {u"SSB", u"CW", u"FM", u"AM", u"RTTY", u"PSK", u"SSTV", u"WS", u"WiRES", u"ATV",
                                   u"BEACON"}) {
    EXPECT_EQ(modes.count(std::u16string(mode)), 1u) << common::ToUtf8(mode);
  }
  EXPECT_EQ(codeLengths, (std::set<std::size_t>{4, 5, 6}));
  EXPECT_TRUE(letterSuffix);
  EXPECT_TRUE(roadside);
  EXPECT_TRUE(portable);
  EXPECT_TRUE(foreign);
  EXPECT_TRUE(markup);
  EXPECT_TRUE(vhf);
  EXPECT_GT(deletions, 0u);
  EXPECT_GT(announcementChanges, 0u);
  EXPECT_NE(common::InStr(announcement, u"<A href=/help"), 0u);
}

}  // namespace
}  // namespace standin
