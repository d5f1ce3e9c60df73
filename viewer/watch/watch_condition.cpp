/*
 * Turns band, call, code and QTH texts into watch conditions and tests them against a batch of
 * spots, adding hit lines to a HitReport. Stored bands and WholeMhzText both end at the decimal
 * point, so the band test is a plain text comparison. A PreparedBatch is built first, deriving the
 * compared texts once per spot, and MatchCondition then runs on it once per condition. The report
 * carries over between those calls, so hits of successive list records collect in one text.
 */
#include "viewer/watch/watch_condition.h"

#include "common/cp932.h"
#include "common/text.h"

namespace viewer {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

bool Contains(std::u16string_view text, std::u16string_view what) {
    return text.find(what) != std::u16string_view::npos;
}

// The break goes before a line, not after it, so the text has no trailing CR LF and stays empty
// until the first hit.
void AppendLine(HitReport& report, const std::u16string& line) {
    if (!report.hitText.empty()) report.hitText += kCrLf;
    report.hitText += line;
}

}  // namespace

std::u16string StoredBand(std::u16string_view band) {
    std::u16string stored = common::Trim(band);
    if (stored.empty()) return stored;
    // With a "." guaranteed, the cut below finds one: "14" becomes "14." and "all" becomes "all.".
    if (common::InStr(stored, u".") == 0) stored += u'.';
    return common::Left(stored, common::InStr(stored, u"."));
}

WatchCondition ConditionFromDialog(std::u16string_view band, std::u16string_view call, std::u16string_view code,
                                   std::u16string_view qth) {
    return {StoredBand(band), common::UCase(common::Trim(call)), common::Trim(code), common::Trim(qth)};
}

WatchCondition ConditionFromList(std::u16string_view band, std::u16string_view call, std::u16string_view code,
                                 std::u16string_view qth) {
    // A long list is read record by record: one copy per field.
    const auto upperTrimmed = [](std::u16string_view text) {
        const std::size_t first = text.find_first_not_of(u' ');
        // An all-blank field must leave here, because substr would throw on a start of npos.
        if (first == std::u16string_view::npos) return std::u16string();
        std::u16string out(text.substr(first, text.find_last_not_of(u' ') - first + 1));
        for (char16_t& ch : out) {
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
        return out;
    };
    return {StoredBand(band), upperTrimmed(call), upperTrimmed(code), upperTrimmed(qth)};
}

int ConditionMask(const WatchCondition& condition) {
    const std::u16string_view band = condition.band;
    // StoredBand keeps the case as typed, so OR-ing 0x20 folds it here and "All." counts too.
    if (band.size() == 4 && (band[0] | 0x20) == u'a' && (band[1] | 0x20) == u'l' && (band[2] | 0x20) == u'l' &&
        band[3] == u'.') {
        return kMatchAll;
    }
    // Distinct powers of two add up to at most 15, so no mix of fields reaches kMatchAll; call
    // plus band gives 3.
    return (condition.call.empty() ? 0 : 1) + (condition.band.empty() ? 0 : 2) + (condition.qth.empty() ? 0 : 4) +
           (condition.code.empty() ? 0 : 8);
}

std::u16string WholeMhzText(std::u16string_view freqKhz) {
    // Rounding comes before the cut: 13999.96 kHz becomes "14.0000" and so "14.", while 475 kHz
    // gives "0.".
    const std::u16string mhz = common::FormatSingle(common::ToSingle(common::Val(freqKhz) / 1000.0), u"#0.0000");
    return common::Left(mhz, common::InStr(mhz, u"."));
}

std::u16string HitLineMhz(std::u16string_view freqKhz) {
    return common::FormatNumber(common::Val(freqKhz) / 1000.0, u"#.0000");
}

bool CodeMatches(std::u16string_view condition, std::u16string_view spotCode) {
    switch (condition.size()) {
    case 4:
    case 6:
        return spotCode == condition;
    // For example "12345" finds "12345A" but not "123456", whose last character is a digit.
    case 5:
        // A five-character code also finds its letter-suffixed six-character form.
        if (spotCode.size() == 6 && spotCode.back() > u'9' && Contains(spotCode, condition)) return true;
        return spotCode.size() == 5 && spotCode == condition;
    default:
        return false;
    }
}

std::u16string QthMatchKey(std::u16string_view text) {
    return common::DecodeCp932(common::EncodeCp932(common::UCase(text)));
}

// Entries point into the caller's batch, which must outlive this object and stay unchanged.
PreparedBatch::PreparedBatch(const std::vector<SpotRecord>& batch) {
    entries_.reserve(batch.size());
    for (const SpotRecord& spot : batch) {
        entries_.push_back({&spot, WholeMhzText(spot.frequency), HitLineMhz(spot.frequency), common::Right(spot.dateTime, 5),
                            QthMatchKey(spot.locationName)});
    }
}

void MatchCondition(const WatchCondition& condition, const PreparedBatch& batch, HitReport& report) {
    const int mask = ConditionMask(condition);
    // Without this, an empty condition would pass every test below and report the newest spot.
    if (mask == 0) return;
    if (mask == kMatchAll) {
        // Restarts for each condition: if an earlier list record already added a hit, the first
        // line here ends in "-1".
        int position = 0;
        for (const PreparedBatch::Entry& entry : batch.Entries()) {
            ++position;
            const SpotRecord& spot = *entry.spot;
            std::u16string line = entry.time + u' ' + spot.call + u' ' + spot.frequency + u' ' + spot.mode + u' ' +
                                  spot.locationName + u' ' + spot.locationCode;
            // Every line after the first carries its place in the batch.
            if (!report.hitText.empty()) line += u'-' + common::ToText(position);
            AppendLine(report, line);
            // Overwritten on each pass, so the title ends up naming the last spot of the batch.
            report.hitTitle = spot.call + u' ' + spot.frequency;
        }
        return;
    }
    // A spot is a hit when every used field matches (its score equals the
    // mask); the first field that fails settles it.
    for (const PreparedBatch::Entry& entry : batch.Entries()) {
        const SpotRecord& spot = *entry.spot;
        if (!condition.band.empty() && entry.wholeMhz != condition.band) continue;
        if (!condition.call.empty() && !Contains(spot.call, condition.call)) continue;
        if (!condition.qth.empty() && !Contains(entry.qthKey, condition.qth)) continue;
        if (!condition.code.empty() && !CodeMatches(condition.code, spot.locationCode)) continue;
        AppendLine(report, entry.time + u' ' + spot.call + u' ' + entry.mhz + u' ' + spot.mode + u' ' +
                               spot.locationName + u' ' + spot.locationCode);
        report.hitTitle = spot.call + u' ' + entry.mhz;
        // One condition reports only its newest matching spot.
        return;
    }
}

}  // namespace viewer
