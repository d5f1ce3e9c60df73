/*
 * Invents believable spots and announcements from fixed tables, the reference data and one seeded
 * random source, and puts them into the site state. Fill builds the opening list, then each Step
 * moves the clock and adds, removes or changes a little. Both get their spots from MakeSpot, which
 * leaves the serial at 0 so that the state numbers them in order of arrival. Results repeat for a
 * seed only while the random draws keep their number and order, so an added or moved draw changes
 * everything generated after it. The reference data is held by reference and must outlive the
 * generator.
 */
#include "tools/standins/site/traffic.h"

#include <array>
#include <string_view>

#include "common/text.h"

namespace standin {
namespace {

constexpr std::array<std::u16string_view, 20> kJapanesePrefixes = {
    u"JA", u"JE", u"JF", u"JG", u"JH", u"JI", u"JJ", u"JK", u"JL", u"JM",
    u"JN", u"JO", u"JP", u"JQ", u"JR", u"JS", u"7K", u"7L", u"7M", u"7N"};

struct ForeignArea {
  std::u16string_view prefix;  // the call up to its suffix letters
  std::u16string_view nameJa;
  std::u16string_view nameEn;
};

constexpr std::array<ForeignArea, 14> kForeignAreas = {{
    {u"W1", u"アメリカ", u"USA"},          {u"K6", u"アメリカ", u"USA"},
    {u"VK2", u"オーストラリア", u"Australia"}, {u"ZL1", u"ニュージーランド", u"New Zealand"},
    {u"DL1", u"ドイツ", u"Germany"},        {u"F5", u"フランス", u"France"},
    {u"UA0", u"アジアロシア", u"Asiatic Russia"}, {u"BV2", u"台湾", u"Taiwan"},
    {u"HL1", u"韓国", u"Korea"},            {u"DS5", u"韓国", u"Korea"},
    {u"DU1", u"フィリピン", u"Philippines"}, {u"9M2", u"西マレーシア", u"West Malaysia"},
    {u"KH6", u"ハワイ", u"Hawaii"},          {u"YB1", u"インドネシア", u"Indonesia"},
}};

// A band segment: where a mode is heard, in kHz.
struct Segment {
  int low;
  int high;
  std::u16string_view mode;
};

// Both ends are included, and a row with equal ends stands for one fixed frequency. Rows are drawn
// evenly whatever their width, so a mode with more rows turns up more often. The low ends of SSB
// rows must be multiples of 5, and those of FM and WiRES rows multiples of 20, because
// MakeFrequency rounds down.
constexpr std::array<Segment, 30> kSegments = {{
    {1810, 1825, u"CW"},       {3510, 3530, u"CW"},       {3535, 3570, u"SSB"},
    {7002, 7030, u"CW"},       {7045, 7180, u"SSB"},      {7041, 7041, u"WS"},
    {10105, 10130, u"CW"},     {14005, 14060, u"CW"},     {14150, 14300, u"SSB"},
    {14074, 14074, u"WS"},     {14080, 14090, u"RTTY"},   {14070, 14072, u"PSK"},
    {14230, 14230, u"SSTV"},   {18070, 18095, u"CW"},     {18120, 18160, u"SSB"},
    {21005, 21060, u"CW"},     {21200, 21400, u"SSB"},    {24895, 24925, u"CW"},
    {28010, 28060, u"CW"},     {28400, 28600, u"SSB"},    {29010, 29100, u"AM"},
    {50080, 50100, u"CW"},     {50150, 50300, u"SSB"},    {51000, 51500, u"FM"},
    {144050, 144090, u"CW"},   {144200, 144350, u"SSB"},  {145000, 145600, u"FM"},
    {433000, 434000, u"FM"},   {439000, 439800, u"WiRES"}, {1280000, 1280000, u"ATV"},
}};

// International beacons and a six-metre one.
constexpr std::array<int, 6> kBeacons = {14100, 18110, 21150, 24930, 28200, 50017};

// Remarks as operators type them: with "<", ">" and "&", Japanese text, and
// once the literal text of an entity, which the site must show as typed.
constexpr std::array<std::u16string_view, 16> kRemarks = {
    u"cq test", u"599 BK", u"<5/9> nice sig", u"59 & TNX", u"QSB <3/3>", u"QRP 5W",
    u"運用中です", u"移動運用 <QRV>", u"ありがとうございました", u"pse QSY 7045 & up",
    u"a>b test", u"&lt; typed as is", u"FT8 -10dB", u"", u"CQ DX", u"pile up"};

constexpr std::array<std::u16string_view, 6> kStyles = {u"QRP", u"モービル", u"Satellite",
                                                        u"EME", u"移動運用", u"固定局"};

// These are markup already, unlike the remarks above: a literal ampersand has to be written as an
// entity here.
constexpr std::array<std::u16string_view, 3> kAnnouncements = {
    u"サーバーの保守のため、本日 23:00 から 30 分ほど停止します。<BR>"
    u"詳しくは <A href=/help/>ヘルプ</A> をご覧ください。",
    u"投稿の際はコード欄の記入をお願いします。<BR>"
    u"<A href=/help/CoffeeBreak.html>Coffee Break</A> を更新しました。",
    u"週末はコンテストのため投稿が多くなります。<BR>"
    u"ルールは <A href=/help/>ヘルプ</A> にあります &amp; お楽しみください。"};

std::u16string Letters(SeededRandom& random, std::size_t count) {
  std::u16string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char16_t>(u'A' + random.Below(26)));
  return out;
}

}  // namespace

std::u16string TrafficGenerator::MakeJapaneseCall() {
  std::u16string call(kJapanesePrefixes[random_.Below(kJapanesePrefixes.size())]);
  call.push_back(static_cast<char16_t>(u'0' + random_.Below(10)));
  call += Letters(random_, random_.Chance(70) ? 3 : 2);
  return call;
}

// Returns the frequency as kHz text with one decimal and sets the matching mode through the
// parameter, so the two cannot disagree.
std::u16string TrafficGenerator::MakeFrequency(std::u16string& mode) {
  int khz = 0;
  int tenths = 0;
  if (random_.Chance(4)) {
    khz = kBeacons[random_.Below(kBeacons.size())];
    mode = u"BEACON";
  } else {
    const Segment& segment = kSegments[random_.Below(kSegments.size())];
    // The added 1 makes the high end reachable: 7002 to 7030 draws from 29 values, and 14074 to
    // 14074 from just one.
    khz = segment.low + static_cast<int>(random_.Below(static_cast<std::size_t>(segment.high - segment.low) + 1));
    // Voice channels sit on round steps; CW and digital ones anywhere.
    if (segment.mode == u"FM" || segment.mode == u"WiRES") khz -= khz % 20;
    // 7048 becomes 7045. With a low end that is not a multiple of 5, this could drop below the
    // segment.
    if (segment.mode == u"SSB") khz -= khz % 5;
    if (segment.mode == u"CW" && random_.Chance(30)) tenths = 5;
    mode = std::u16string(segment.mode);
  }
  return common::ToText(khz) + u"." + common::ToText(tenths);
}

// One roll picks the kind of place: 0-19 foreign, 20-29 roadside station, 30-59 city, 60-71 ward,
// 72-99 gun. If a list is empty, its share passes to the next list in that order, so 25 without
// stations becomes a city. If no later list has entries either, the location stays blank.
Spot TrafficGenerator::MakeSpot(SiteTime time) {
  Spot spot;
  spot.time = time;
  spot.freq = MakeFrequency(spot.mode);
  const std::size_t kind = random_.Below(100);
  if (kind < 20) {
    const ForeignArea& area = kForeignAreas[random_.Below(kForeignAreas.size())];
    // A foreign spot gets names but no location code and no style.
    spot.callTo = std::u16string(area.prefix) + Letters(random_, random_.Chance(50) ? 3 : 2);
    spot.qthName = std::u16string(area.nameJa);
    spot.qthNameEnglish = std::u16string(area.nameEn);
  } else {
    spot.callTo = MakeJapaneseCall();
    // The digit is drawn without regard to the place chosen below, so the call area and the
    // location code can disagree.
    if (random_.Chance(35)) {
      // Portable in another call area.
      spot.callTo += u"/" + common::ToText(static_cast<long long>(random_.Below(10)));
    }
    const Place* place = nullptr;
    if (kind < 30 && !data_.stations.empty()) {
      const RoadsideStation& station = data_.stations[random_.Below(data_.stations.size())];
      spot.qth = station.name;
      spot.qthName = station.municipality;
      // A station whose code is not among the places keeps an empty English name.
      if (const Place* known = data_.FindPlace(station.code)) spot.qthNameEnglish = known->romaji;
    } else if (kind < 60 && !data_.cities.empty()) {
      place = &data_.cities[random_.Below(data_.cities.size())];
    } else if (kind < 72 && !data_.wards.empty()) {
      place = &data_.wards[random_.Below(data_.wards.size())];
    } else if (!data_.guns.empty()) {
      place = &data_.guns[random_.Below(data_.guns.size())];
    }
    if (place != nullptr) {
      // Only a five-character code can take a town letter, and the names below stay those of the
      // whole place.
      spot.qth = place->code;
      // Some guns are split into towns, written with a letter after the code.
      if (place->code.size() == 5 && random_.Chance(25)) spot.qth.push_back(static_cast<char16_t>(u'A' + random_.Below(6)));
      spot.qthName = place->name;
      spot.qthNameEnglish = place->romaji;
    }
    if (random_.Chance(30)) spot.style = std::u16string(kStyles[random_.Below(kStyles.size())]);
  }
  spot.comments = std::u16string(kRemarks[random_.Below(kRemarks.size())]);
  spot.callFrom = MakeJapaneseCall();
  return spot;
}

// Takes the texts in turn and starts over after the last, without using the random source.
// Neighbouring texts differ, so SetAnnouncement sees a change each time.
std::u16string TrafficGenerator::NextAnnouncement() {
  const std::u16string text(kAnnouncements[nextAnnouncement_ % kAnnouncements.size()]);
  ++nextAnnouncement_;
  return text;
}

// Spots are two minutes apart, oldest first, so that serials rise with time. For a count of 30
// they run from 60 minutes ago to 2 minutes ago, and the message is dated 65 minutes ago, before
// them all. The count is made signed before it is negated, since an unsigned value would wrap
// round.
void TrafficGenerator::Fill(SiteState& state, const SiteClock& clock, std::size_t count) {
  const SiteTime now = clock.Now();
  state.SetAnnouncement(NextAnnouncement(), AddMinutes(now, -static_cast<std::int64_t>(count) * 2 - 5));
  for (std::size_t i = 0; i < count; ++i) {
    state.AddSpot(MakeSpot(AddMinutes(now, -static_cast<std::int64_t>(count - i) * 2)));
  }
}

// The clock moves first, so new spots carry the time after the advance.
void TrafficGenerator::Step(SiteState& state, SiteClock& clock) {
  clock.Advance(static_cast<int>(random_.Below(3)));
  const SiteTime now = clock.Now();
  const std::size_t roll = random_.Below(100);
  // Of 100 possible rolls, 10 bring no spot, 60 bring one, 25 bring two and 5 bring three.
  const std::size_t arrivals = roll < 10 ? 0 : roll < 70 ? 1 : roll < 95 ? 2 : 3;
  // Spots of one step share the same time, and only their serials order them.
  for (std::size_t i = 0; i < arrivals; ++i) state.AddSpot(MakeSpot(now));
  // This may take back a spot added just above. On an empty list it does nothing.
  if (random_.Chance(8)) state.DeleteNewest();
  if (random_.Chance(4)) state.SetAnnouncement(NextAnnouncement(), now);
}

}  // namespace standin
