#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// A JCC city or ward, or a JCG gun, as JARL lists it.
struct Place {
  std::u16string code;    // 4 digits (city), 6 digits (ward) or 5 digits (gun)
  std::u16string name;    // 札幌市中央区
  std::u16string romaji;  // the list's romanisation, for the English page
};

// A roadside station (道の駅): spots from one carry its name in the code column.
struct RoadsideStation {
  std::u16string name;          // the station's short name, full-width
  std::u16string municipality;  // 函館市
  std::u16string code;          // the JCC/JCG code of the municipality
};

// The places the traffic draws from and the names a posted code is shown with.
struct ReferenceData {
  std::vector<Place> cities;
  std::vector<Place> wards;
  std::vector<Place> guns;
  std::vector<RoadsideStation> stations;

  // The place with this code (a letter suffix on a gun code is ignored), or null.
  const Place* FindPlace(std::u16string_view code) const;
};

// A few real places, so the site works without the data folder.
ReferenceData BuiltInReferenceData();

// Reads jcc_jcg.csv and michi_no_eki.csv (UTF-8, one header line) from the
// folder; deleted codes are left out. On failure, says why in `error`.
bool LoadReferenceData(const std::filesystem::path& folder, ReferenceData& data, std::string& error);

// One CSV line into its items; an item may be quoted and then hold commas and
// doubled quotes.
std::vector<std::u16string> SplitCsvLine(std::u16string_view line);

}  // namespace standin
