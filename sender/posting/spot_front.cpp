/*
 * Prepares the texts that posts are built from, without sending or storing anything.
 * CleanFrequency comes before SiteFrequency, so that the number is read from a text without
 * commas.
 */
#include "sender/posting/spot_front.h"

#include "common/text.h"

namespace sender::posting {

std::u16string AwardCodeText(std::u16string_view codeField) {
    const std::u16string code = common::Trim(codeField);
    // Other lengths give an empty text, which BuildSpotLine then leaves out together with its
    // blank.
    switch (code.size()) {
    case 4: return u"JCC#" + code;
    case 5: return u"JCG#" + code;
    case 6: return (code.back() >= u'0' && code.back() <= u'9' ? u"AJA#" : u"JCG#") + code;
    default: return {};
    }
}

std::u16string CleanFrequency(std::u16string_view frequencyField) {
    return common::Replace(common::Trim(frequencyField), u",", u"");
}

bool IsNumericFrequencyTarget(std::u16string_view target) { return target == u"1" || target == u"2" || target == u"6"; }

std::optional<std::u16string> SiteFrequency(std::u16string_view frequency, std::u16string_view target) {
    if (!IsNumericFrequencyTarget(target)) return std::u16string(frequency);
    const std::optional<double> value = common::ToDouble(frequency);
    if (!value) return std::nullopt;
    if (*value >= 1300) return std::u16string(frequency);
    // 7.05 * 1000 is formatted as "7,050.0" and loses its comma to give "7050.0". 1299 still
    // counts as MHz and gives "1299000.0".
    return common::Replace(common::FormatNumber(*value * 1000, u"###,###.0"), u",", u"");
}

std::u16string BuildSpotLine(std::u16string_view frequency, std::u16string_view call, std::u16string_view awardCode,
                             std::u16string_view remarks) {
    std::u16string line;
    for (std::u16string_view part : {frequency, call, awardCode}) {
        if (part.empty()) continue;
        line += part;
        line += u' ';
    }
    // Each wide character replaces one narrow character, so the line's length in characters,
    // checked against kMaxSpotLine, stays the same.
    line += common::Replace(common::Replace(remarks, u"&", u"＆"), u"=", u"＝");
    return line;
}

}  // namespace sender::posting
