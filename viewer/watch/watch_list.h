#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/watch/watch_condition.h"

namespace viewer {

// The watch-list file in the viewer's folder.
inline constexpr std::u16string_view kWatchListFile = u"MachiList.txt";
// The message of a list run whose file is missing, unreadable, too large or
// cut short.
inline constexpr std::u16string_view kWatchListError = u"MachiList Error";
// The largest watch list a run reads. A list kept by hand or made by the
// workbook holds a few hundred records of some 10 to 40 bytes; 4 MiB is
// over 100,000 of them, and reading and matching that much against a full
// batch stays a short pause of the window (bench_watch_list: about 60 ms).
// A larger file is no watch list: it is refused unread, not allowed to
// stall every batch.
inline constexpr std::size_t kMaxWatchListBytes = 4 * 1024 * 1024;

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
