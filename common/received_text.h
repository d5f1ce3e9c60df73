#pragma once

// The rules for texts the logbook and the award-progress program send to the
// sender: which field each logbook request reads, the roadside-station code
// inside a REM remark, and the key-prefixed texts of Meron.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// One named field of the logbook's input window and the tag that requests it
// (100 + its field number).
struct LogbookField {
    std::u16string_view key;
    std::uint32_t requestTag = 0;
    bool operator==(const LogbookField&) const = default;
};

// The requests of one import, in order, for a logbook of `level` (4 or 5;
// anything else asks nothing): the call (and at level 4 the portable
// suffix), frequency, mode, code, QTH, the two REM fields when
// `withRemarkFields`, and last the "Dummy" request that ends the import.
std::vector<LogbookField> LogbookRequests(int level, bool withRemarkFields);

// The station code in a REM remark that carries a roadside-station mark
// ("□", else "■"): the text from three characters after the mark up to its
// first comma. nullopt when there is no mark, the text is shorter than four
// characters, or no comma follows.
std::optional<std::u16string> RoadsideCodeFromRemark(std::u16string_view remark);

// What one text from Meron carries: each key found anywhere in the text gives
// the text with every occurrence of that key removed (not trimmed again).
struct MeronValues {
    std::optional<std::u16string> frequency;  // "Meronfreq"
    std::optional<std::u16string> call;       // "MeronCall"
    std::optional<std::u16string> code;       // "MeronCode"
    std::optional<std::u16string> mode;       // "MeronMode"
};
MeronValues ReadMeronText(std::u16string_view text);

}  // namespace common
