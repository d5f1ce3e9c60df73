#include "sender/posting/spot_check.h"

#include <iterator>

#include "common/text.h"
#include "sender/posting/spot_poster.h"

namespace sender::posting {

namespace {

// Generated from data/ja_amateur_bands.csv when the build is configured.
constexpr AmateurBand kBands[] = {
#include "sender/posting/ja_amateur_bands.inc"
};

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::span<const AmateurBand> JapaneseAmateurBands() { return {std::begin(kBands), std::end(kBands)}; }

bool InJapaneseAmateurBand(double khz) {
    for (const AmateurBand& band : kBands) {
        if (khz >= band.lowKhz && khz <= band.highKhz) return true;
    }
    return false;
}

bool CouldBeCallSign(std::u16string_view call) {
    const std::u16string trimmed = common::Trim(call);
    bool digit = false;
    for (char16_t c : trimmed) {
        if (IsAsciiDigit(c)) {
            digit = true;
        } else if (!IsAsciiLetter(c) && c != u'/') {
            return false;
        }
    }
    return digit;
}

std::optional<std::u16string> DoubtAboutSpot(std::u16string_view frequencyKhz, std::u16string_view call) {
    std::u16string doubts;
    const std::optional<double> khz = common::ToDouble(frequencyKhz);
    if (khz && !InJapaneseAmateurBand(*khz)) {
        doubts += u"周波数 " + common::Trim(frequencyKhz) + u" kHz は日本のアマチュアバンドの外です。\r\n";
    }
    if (!CouldBeCallSign(call)) {
        doubts += u"コールサイン「" + common::Trim(call) + u"」はコールサインになりません（数字がないか、英字・数字・「/」以外の文字があります）。\r\n";
    }
    if (doubts.empty()) return std::nullopt;
    return doubts + u"\r\nこのまま送信しますか？";
}

bool ConfirmSpot(platform::Dialogs& dialogs, platform::Form& owner, std::u16string_view frequencyKhz, std::u16string_view call) {
    std::optional<std::u16string> question = DoubtAboutSpot(frequencyKhz, call);
    if (!question) return true;
    platform::MessageBoxRequest request;
    request.text = std::move(*question);
    request.title = std::u16string(kMessageTitle);
    request.buttons = platform::MessageButtons::YesNo;
    request.icon = platform::MessageIcon::Question;
    request.owner = &owner;
    request.defaultNo = true;
    return dialogs.ShowMessage(request) == platform::MessageAnswer::Yes;
}

}  // namespace sender::posting
