#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/watch/watch_condition.h"

namespace viewer {

// The watch-list file in the viewer's folder.
inline constexpr std::u16string_view kWatchListFile = u"MachiList.txt";
// The message of a list run whose file is missing, unreadable or cut short.
inline constexpr std::u16string_view kWatchListError = u"MachiList Error";

// The records of a watch-list file (Shift_JIS): a flat run of fields, each
// ended by a comma or a line break, optionally in double quotes (which keep
// commas), blanks before a field skipped; every four fields are one record
// (band, call, code, QTH) whatever the line breaks. Line breaks after the
// last record end the file. nullopt when the file ends inside a record (a
// comma after a record's fourth field opens the next record).
std::optional<std::vector<WatchCondition>> ReadWatchList(std::string_view fileBytes);

// The same reading, record by record in file order, without keeping them
// (a long list is matched as it is read). False when the file ends inside
// a record; the records before it have been handed on.
bool ForEachWatchListRecord(std::string_view fileBytes, const std::function<void(const WatchCondition&)>& each);

}  // namespace viewer
