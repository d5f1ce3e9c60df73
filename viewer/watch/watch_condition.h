#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/feed/spot_record.h"

namespace viewer {

// One watch condition in its stored form: an empty field is not used, the
// used fields must all match.
struct WatchCondition {
    std::u16string band;  // whole MHz with its ".", or "ALL." for every spot
    std::u16string call;  // must occur in the spot's call sign
    std::u16string code;  // compared by its length (4, 5 or 6 characters)
    std::u16string qth;   // must occur in the spot's location name
    bool operator==(const WatchCondition&) const = default;
};

// The result of one watch run: one line per hit (CR LF between them) and the
// call sign and frequency of the last hit added.
struct HitReport {
    std::u16string hitText;
    std::u16string hitTitle;
    bool operator==(const HitReport&) const = default;
};

// The band as stored: trimmed; when not empty, a "." is appended if it holds
// none and the text is cut right after its first "." (14.07 gives 14.).
std::u16string StoredBand(std::u16string_view band);

// The single condition from the dialog's four boxes: band as stored, call
// trimmed and upper-cased, code and QTH trimmed.
WatchCondition ConditionFromDialog(std::u16string_view band, std::u16string_view call, std::u16string_view code,
                                   std::u16string_view qth);
// A watch-list record: band as stored, the others trimmed and upper-cased.
WatchCondition ConditionFromList(std::u16string_view band, std::u16string_view call, std::u16string_view code,
                                 std::u16string_view qth);

// 1 call, 2 band, 4 QTH, 8 code; 16 for the band "ALL." (the rest ignored).
int ConditionMask(const WatchCondition& condition);
inline constexpr int kMatchAll = 16;

// The frequency (kHz) as whole MHz: read, divided by 1000, rounded through
// single precision, written "#0.0000" and cut after the "." (7074.5 gives 7.).
std::u16string WholeMhzText(std::u16string_view freqKhz);
// The frequency in MHz as a hit line shows it, "#.0000" (475 gives .4750).
std::u16string HitLineMhz(std::u16string_view freqKhz);

// The location-code test, by the length of the condition: 4 or 6 equal; 5
// equal, or inside a 6-character code with a letter suffix; others never.
bool CodeMatches(std::u16string_view condition, std::u16string_view spotCode);

// A batch with what every condition compares it by worked out once, so a
// long watch list costs one pass of plain comparisons per record.
// A location name as watch conditions are compared with it: ASCII letters in
// upper case (the grid shows the page upper-cased, and the user may turn a
// cell to lower case), and in the characters the code page reads back (the
// page engine and the list file disagree on forms such as the wave dash).
std::u16string QthMatchKey(std::u16string_view text);

class PreparedBatch {
public:
    explicit PreparedBatch(const std::vector<SpotRecord>& batch);
    struct Entry {
        const SpotRecord* spot;
        std::u16string wholeMhz;
        std::u16string mhz;
        std::u16string time;  // the last five characters of the date and time
        std::u16string qthKey;  // the location name as a condition's QTH is compared with it
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Appends the hits of one condition to the report: for mask 16 every spot,
// newest first; otherwise the newest spot whose score equals the mask.
void MatchCondition(const WatchCondition& condition, const PreparedBatch& batch, HitReport& report);

}  // namespace viewer
