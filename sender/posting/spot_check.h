#pragma once

// A spot checked before it leaves: a mistyped frequency or call sign would
// reach every operator watching the site, so before the site and relay
// posts (after their own checks, before any request) the sender asks when
// the frequency lies outside every amateur band allocated in Japan or the
// call sign cannot be one. The band table is compiled in from
// data/ja_amateur_bands.csv.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/forms.h"

namespace sender::posting {

// One allocation, both edges included, in kHz.
struct AmateurBand {
    double lowKhz;
    double highKhz;
    std::u16string_view name;  // "7MHz"
};

// The amateur bands allocated in Japan, in the order of the data file.
std::span<const AmateurBand> JapaneseAmateurBands();

// Whether the frequency lies inside one of them.
bool InJapaneseAmateurBand(double khz);

// A call sign can be one when it holds a digit and nothing but letters,
// digits and "/" (blanks around it do not count).
bool CouldBeCallSign(std::u16string_view call);

// The question for a spot with this frequency (kHz as the request carries
// it) and call sign; nullopt when both look right.
std::optional<std::u16string> DoubtAboutSpot(std::u16string_view frequencyKhz, std::u16string_view call);

// Asks the question when there is one (Yes/No, No the default button); true
// when the spot may leave.
bool ConfirmSpot(platform::Dialogs& dialogs, platform::Form& owner, std::u16string_view frequencyKhz, std::u16string_view call);

}  // namespace sender::posting
