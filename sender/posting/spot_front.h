#pragma once

// The front part of PostSpot that every target shares: the award code, the
// cleaned and site frequencies, and SpotLine with its length limit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sender::posting {

// SpotLine may hold this many characters.
inline constexpr std::size_t kMaxSpotLine = 200;

// The trimmed code with the prefix of its award: 4 characters "JCC#", 5
// "JCG#", 6 ending in a digit "AJA#", 6 ending otherwise "JCG#"; any other
// length gives an empty text.
std::u16string AwardCodeText(std::u16string_view codeField);

// The frequency field trimmed, with every "," taken out.
std::u16string CleanFrequency(std::u16string_view frequencyField);

// True for the targets whose frequency is a number ("1", "2", "6").
bool IsNumericFrequencyTarget(std::u16string_view target);

// The frequency the site request carries. In the numeric targets a value
// below 1300 is MHz and becomes kHz with one decimal and no separators
// (7.05 gives 7050.0); one of 1300 or more stays as typed. Nothing when a
// numeric target's frequency is not a number.
std::optional<std::u16string> SiteFrequency(std::u16string_view frequency, std::u16string_view target);

// Frequency, call and award code, each followed by a blank when not empty,
// then the remarks with "&" written "＆" and "=" written "＝", so the line
// travels inside a board body unescaped.
std::u16string BuildSpotLine(std::u16string_view frequency, std::u16string_view call, std::u16string_view awardCode,
                             std::u16string_view remarks);

}  // namespace sender::posting
