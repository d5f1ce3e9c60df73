#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace viewer {

// What the call-area check decided about one call sign and location code.
struct AreaJudgement {
    std::u16string code;      // the cleaned code, which the transfer goes on with
    std::u16string question;  // the question to ask; empty when none is asked
};

// Compares the call area of a Japanese call sign (or of its portable suffix)
// with the district number that a location code begins with. Codes whose
// first two characters are not both digits (such as 1A23) are not judged:
// the check cannot read a district from them, so it asks nothing.
AreaJudgement JudgeCallArea(std::u16string_view callSign, std::u16string_view locationCode);

// Whether district number `district` belongs to call area `area` ('0' … '9').
bool DistrictFitsArea(int district, char16_t area);

enum class AreaAnswer { NoQuestion, Yes, No };

// The check as the double click runs it: the question, when there is one, in
// a Yes/No box with the question icon. `code` becomes the cleaned code.
AreaAnswer AreaCheck(platform::Dialogs& dialogs, std::u16string_view callSign, std::u16string& code);

}  // namespace viewer
