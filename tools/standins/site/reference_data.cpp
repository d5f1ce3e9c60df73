/*
 * Supplies the place and station names that posted codes are shown with, from a small built-in set
 * or from two CSV files. Loading reads each file into lines, splits them into items and sorts the
 * usable rows into lists by code length. FindPlace then searches those lists. A failed load leaves
 * the caller's data untouched, so a set filled in earlier can stay in use.
 */
#include "tools/standins/site/reference_data.h"

#include <fstream>

#include "common/cp932.h"
#include "common/text.h"

namespace standin {
namespace {

// Appends the file's non-empty lines to `lines`, converted from UTF-8, without the first one. A
// file holding only a header still succeeds with nothing added; LoadReferenceData checks for
// usable rows later.
bool ReadLines(const std::filesystem::path& path, std::vector<std::u16string>& lines, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so a Windows line ending leaves its CR here. Left in
    // place, it would become part of the last item.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) {
      header = false;
      continue;
    }
    if (!line.empty()) lines.push_back(common::FromUtf8(line));
  }
  return true;
}

bool AllDigits(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

// Scans once with a single quoted/unquoted state. The line a,"b ""c"", d", gives three items: a,
// then b "c", d, then an empty one for the trailing comma. An empty line gives one empty item.
std::vector<std::u16string> SplitCsvLine(std::u16string_view line) {
  std::vector<std::u16string> items;
  std::u16string item;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (quoted) {
      // Must be tested before the closing quote: a doubled quote stands for one character, and
      // `++i` skips its second half.
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        item.push_back(u'"');
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        item.push_back(c);
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      items.push_back(std::move(item));
      // A moved-from string has no guaranteed content, so it is cleared before the next item is
      // collected.
      item.clear();
    } else {
      item.push_back(c);
    }
  }
  items.push_back(std::move(item));
  return items;
}

// Compares the code with each place in turn. Only five digits followed by a non-digit are
// shortened: 01001A is looked up as 01001, while the ward code 010101 stays whole. The pointer
// leads into this object's vectors and is valid only until they change.
const Place* ReferenceData::FindPlace(std::u16string_view code) const {
  const std::vector<Place>* lists[] = {&cities, &wards, &guns};
  std::u16string_view bare = code;
  // 01001A: a town of a gun that JARL splits; the name is the gun's.
  if (bare.size() == 6 && !AllDigits(bare.substr(5)) && AllDigits(bare.substr(0, 5))) bare = bare.substr(0, 5);
  for (const auto* list : lists) {
    for (const Place& place : *list) {
      if (place.code == bare) return &place;
    }
  }
  return nullptr;
}

ReferenceData BuiltInReferenceData() {
  ReferenceData data;
  data.cities = {{u"0101", u"札幌市", u"Sapporo"},   {u"1001", u"東京都千代田区", u"Chiyoda"},
                 {u"1104", u"横浜市", u"Yokohama"},  {u"2501", u"名古屋市", u"Nagoya"},
                 {u"2701", u"大阪市", u"Osaka"},     {u"4001", u"福岡市", u"Fukuoka"},
                 {u"4701", u"那覇市", u"Naha"},      {u"0301", u"仙台市", u"Sendai"}};
  data.wards = {{u"010101", u"札幌市中央区", u"Chuo"}, {u"110101", u"横浜市鶴見区", u"Tsurumi"},
                {u"250101", u"名古屋市千種区", u"Chikusa"}};
  data.guns = {{u"01001", u"石狩郡", u"Ishikari"}, {u"10002", u"西多摩郡", u"Nishitama"},
               {u"17001", u"羽咋郡", u"Hakui"},    {u"37004", u"香川郡", u"Kagawa"}};
  data.stations = {{u"なとわ・えさん", u"函館市", u"0104"},
                   {u"あさひかわ", u"旭川市", u"0102"},
                   {u"みたら室蘭", u"室蘭市", u"0105"}};
  return data;
}

// Fills a local set and moves it into `data` as the last step, so a missing file or unusable
// content cannot leave it half filled.
bool LoadReferenceData(const std::filesystem::path& folder, ReferenceData& data, std::string& error) {
  std::vector<std::u16string> places, stations;
  if (!ReadLines(folder / "jcc_jcg.csv", places, error) || !ReadLines(folder / "michi_no_eki.csv", stations, error)) {
    return false;
  }
  ReferenceData loaded;
  for (const auto& line : places) {
    // code,name,prefecture,kind,type,name_short,name_romaji,prefecture_name,parent_code,deleted,...
    const auto items = SplitCsvLine(line);
    // The size test comes first because items[9] is read next. Rows whose deleted column is
    // anything but "0", or whose code is not all digits, are passed over without an error.
    if (items.size() < 10 || items[9] != u"0" || !AllDigits(items[0])) continue;
    Place place{items[0], items[1], items[6]};
    // The length of the code alone decides the list: 4 digits for a city, 6 for a ward, 5 for a
    // gun. Any other length is dropped.
    if (place.code.size() == 4) {
      loaded.cities.push_back(std::move(place));
    } else if (place.code.size() == 6) {
      loaded.wards.push_back(std::move(place));
    } else if (place.code.size() == 5) {
      loaded.guns.push_back(std::move(place));
    }
  }
  for (const auto& line : stations) {
    // name,name_short,prefecture,municipality,municipality_code,station_id,lat,lon,jcc_jcg,jcc_jcg_kind
    const auto items = SplitCsvLine(line);
    if (items.size() < 10 || items[1].empty()) continue;
    // Only names that begin with a full-width character: the viewer takes
    // exactly those for a station name rather than a code.
    if (!common::IsDoubleByteChar(items[1][0])) continue;
    // The code is taken from the jcc_jcg column, not municipality_code, since FindPlace later
    // looks it up among the JCC and JCG codes.
    loaded.stations.push_back({items[1], items[3], items[8]});
  }
  // Wards may be missing, but cities, guns and stations must each have at least one row.
  if (loaded.cities.empty() || loaded.guns.empty() || loaded.stations.empty()) {
    error = "no usable rows in " + folder.string();
    return false;
  }
  data = std::move(loaded);
  return true;
}

}  // namespace standin
