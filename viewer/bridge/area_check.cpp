/*
 * Checks whether the call area of a Japanese station agrees with the district in its location
 * code, and asks the user when it does not. JudgeCallArea does the comparison without any dialog
 * and returns the cleaned code with a question or none. AreaCheck shows that question and turns
 * the reply into an answer. Input that cannot be judged passes without a question.
 */
#include "viewer/bridge/area_check.h"

#include "common/text.h"

namespace viewer {

namespace {

// The commas stop a two-letter search from matching across neighbours, as "AJ" would in "JAJD".
constexpr std::u16string_view kJapanesePrefixes =
    u"JA,JD,JE,JF,JG,JH,JI,JJ,JK,JL,JM,JN,JO,JP,JQ,JR,JS,7J,7K,7L,7M,7N,8J,8K,8L,8M,8N";
constexpr std::u16string_view kAreaOnePrefixes = u"7K,7L,7M,7N";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// District 8 fits both area 7 and area 0. Districts such as 00 or 48 fit none, so they lead to a
// question.
bool DistrictFitsArea(int district, char16_t area) {
    switch (area) {
    case u'1': return district >= 10 && district <= 17;
    case u'2': return district >= 18 && district <= 21;
    case u'3': return district >= 22 && district <= 27;
    case u'4': return district >= 31 && district <= 35;
    case u'5': return district >= 36 && district <= 39;
    case u'6': return district >= 40 && district <= 47;
    case u'7': return district >= 2 && district <= 8;
    case u'8': return district == 1;
    case u'9': return district >= 28 && district <= 30;
    case u'0': return district == 8 || district == 9;
    default: return false;
    }
}

// For example, JA1ABC with 1401 gives district 14 and area 1, which fit. JA1ABC/3 with the same
// code gives area 3, which needs 22 to 27, so a question is returned.
AreaJudgement JudgeCallArea(std::u16string_view callSign, std::u16string_view locationCode) {
    // "/QRP" has to go first, or its P would be taken for the portable area below.
    const std::u16string call = common::Replace(common::WithoutBlanks(callSign), u"/QRP", u"");
    AreaJudgement judgement{common::WithoutBlanks(locationCode), {}};
    const std::u16string& code = judgement.code;
    if (code.empty() || !IsDigit(code[0])) return judgement;
    const std::u16string prefix = common::Left(call, 2);
    if (prefix.size() < 2 || common::InStr(kJapanesePrefixes, prefix) == 0) return judgement;
    if (code.size() < 4) return judgement;
    if (!IsDigit(code[1])) return judgement;  // no district number to judge by
    const int district = (code[0] - u'0') * 10 + (code[1] - u'0');

    char16_t area = 0;
    if (common::InStr(call, u"/") != 0) {
        // The portable suffix outranks the prefix, even for 7K to 7N. One ending in a letter, such
        // as "/P", gives no area and so no question.
        area = call.back();
    } else if (common::InStr(kAreaOnePrefixes, prefix) != 0) {
        // These prefixes count as area 1 whatever digit follows, so 7K3ABC is not judged as area
        // 3.
        area = u'1';
    } else if (call.size() >= 3) {
        area = call[2];
    }
    if (!IsDigit(area) || DistrictFitsArea(district, area)) return judgement;

    judgement.question = u"QTHcode =" + common::FormatNumber(district, u"00") + u" と、局の（移動）エリア=" +
                         std::u16string(1, area) + u" が一致しません\r\nこのまま転送しますか？";
    return judgement;
}

AreaAnswer AreaCheck(platform::Dialogs& dialogs, std::u16string_view callSign, std::u16string& code) {
    AreaJudgement judgement = JudgeCallArea(callSign, code);
    // The caller gets the cleaned code even when the answer is No.
    code = std::move(judgement.code);
    if (judgement.question.empty()) return AreaAnswer::NoQuestion;
    platform::MessageBoxRequest request;
    request.text = std::move(judgement.question);
    request.title = u"Zelk";
    request.buttons = platform::MessageButtons::YesNo;
    request.icon = platform::MessageIcon::Question;
    return dialogs.ShowMessage(request) == platform::MessageAnswer::Yes ? AreaAnswer::Yes : AreaAnswer::No;
}

}  // namespace viewer
