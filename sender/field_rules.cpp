/*
 * Turns typed keys, list positions and target numbers into the values the sender window works
 * with. The functions keep no state of their own: what they need comes in as arguments, and 0
 * stands for a refused key, no mode or no matching prefix. The target rules compare
 * TargetMode::Number(), so they depend on the number read from the target's text.
 */
#include "sender/field_rules.h"

#include "common/text.h"

namespace sender {

namespace {

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
bool IsUpper(char16_t ch) { return ch >= u'A' && ch <= u'Z'; }
bool IsLower(char16_t ch) { return ch >= u'a' && ch <= u'z'; }
char16_t ToUpper(char16_t ch) { return IsLower(ch) ? static_cast<char16_t>(ch - u'a' + u'A') : ch; }

}  // namespace

char16_t FieldKeyRule(FieldKind field, char16_t keyAscii, bool keepLowerCase) {
    const char16_t ch = keyAscii;
    // Backspace passes ahead of the field rules, since none but Remarks would let it through and a
    // typed field could not be corrected.
    if (ch == u'\b') return ch;
    switch (field) {
    case FieldKind::Frequency:
        return IsDigit(ch) || ch == u'.' || ch == u',' ? ch : 0;
    case FieldKind::Call:
    case FieldKind::OwnCall:
        return IsDigit(ch) || ch == u'/' || IsUpper(ch) || IsLower(ch) ? ToUpper(ch) : 0;
    case FieldKind::Code:
        return IsDigit(ch) || IsUpper(ch) || IsLower(ch) ? ToUpper(ch) : 0;
    case FieldKind::OwnLocation:
        if (!(IsDigit(ch) || IsUpper(ch) || IsLower(ch))) return 0;
        return keepLowerCase ? ch : ToUpper(ch);
    case FieldKind::Password:
        return IsDigit(ch) || IsUpper(ch) || IsLower(ch) ? ch : 0;
    case FieldKind::Remarks:
        return ch;
    }
    return 0;
}

int ModeCodeOfIndex(int listIndex) {
    if (listIndex == 11) return 50;
    if (listIndex == 12) return 51;
    return listIndex < 0 ? 0 : listIndex;
}

std::size_t RemarksColourLimit(const TargetMode& target) { return target.Number() == 5 ? 100 : 20; }

bool OwnLocationKeepsCase(const TargetMode& target) { return target.Number() <= 2; }

std::u16string VersionText(int major, int minor, int revision) {
    // Minor is padded to two digits and a non-zero revision follows in hexadecimal: 1, 5 and 10
    // give "1.05A", while revision 0 adds nothing.
    std::u16string text = u"Ver " + common::ToText(major) + u"." + common::FormatNumber(minor, u"#00");
    if (revision != 0) text += common::Hex(static_cast<unsigned long long>(revision));
    return text + u"  (ALT+S か Esc でこのウィンドウを消去できます）";
}

int ModeItemOfPrefix(const SenderState& state, std::u16string_view mode) {
    const std::u16string head = common::Left(mode, 3);
    for (std::size_t i = 0; i < state.modePrefixes.size(); ++i) {
        // The first equal prefix wins. Adding 1 keeps 0 free for no match, so a hit at index 0
        // gives item 1.
        if (state.modePrefixes[i] == head) return static_cast<int>(i) + 1;
    }
    return 0;
}

double TargetMode::Number() const { return common::Val(text_); }

}  // namespace sender
