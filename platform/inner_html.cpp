/*
 * Copies HTML in one pass from left to right, changing only tag names and quoted attribute values.
 * Text and comments go through unchanged. Inside a tag, i stays at its "<" while j walks to the
 * end, and the two meet again before the next round. Input cut off in the middle is copied to its
 * end and not rejected.
 */
#include "platform/inner_html.h"

namespace platform {

namespace {

bool IsLetter(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }
bool IsNameChar(char16_t ch) { return IsLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_' || ch == u':'; }
char16_t Upper(char16_t ch) { return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - u'a' + u'A') : ch; }

// A value HTML allows without quotes.
bool NeedsNoQuotes(std::u16string_view value) {
    // An empty value keeps its quotes, so alt="" stays as it is and does not become a bare alt=.
    if (value.empty()) return false;
    for (char16_t ch : value) {
        switch (ch) {
        case u' ': case u'\t': case u'\n': case u'\r': case u'\f':
        case u'"': case u'\'': case u'=': case u'<': case u'>': case u'`':
            return false;
        default:
            break;
        }
    }
    return true;
}

}  // namespace

// For example, <a href="/help" title="a b"> becomes <A href=/help title="a b">, the second value
// keeping its quotes because of the blank.
std::u16string DefaultModeSerialisation(std::u16string_view html) {
    std::u16string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char16_t ch = html[i];
        if (ch != u'<') {
            out.push_back(ch);
            ++i;
            continue;
        }
        if (html.substr(i, 4) == u"<!--") {
            const std::size_t end = html.find(u"-->", i + 4);
            // A comment that is never closed runs to the end of the text.
            const std::size_t stop = end == std::u16string_view::npos ? html.size() : end + 3;
            out.append(html.substr(i, stop - i));
            i = stop;
            continue;
        }
        std::size_t j = i + 1;
        if (j < html.size() && html[j] == u'/') ++j;
        if (j >= html.size() || !IsLetter(html[j])) {
            out.push_back(ch);  // a "<" that opens no tag
            ++i;
            continue;
        }
        out.append(html.substr(i, j - i));
        while (j < html.size() && IsNameChar(html[j])) out.push_back(Upper(html[j++]));
        // The attributes up to the tag's end; quoted values may hold ">".
        while (j < html.size() && html[j] != u'>') {
            const char16_t c = html[j];
            // A quoted value is recognised only when the quote directly follows "=". It is then
            // taken whole, so a ">" inside it does not end the tag.
            if (c == u'=' && j + 1 < html.size() && (html[j + 1] == u'"' || html[j + 1] == u'\'')) {
                const char16_t quote = html[j + 1];
                const std::size_t close = html.find(quote, j + 2);
                // Without a closing quote the tag's end cannot be told, so the rest is copied
                // unchanged.
                if (close == std::u16string_view::npos) {
                    out.append(html.substr(j));
                    return out;
                }
                // For ="/help" with j at 0 the closing quote is at 7, so the value starts at 2 and
                // is 5 long.
                const std::u16string_view value = html.substr(j + 2, close - j - 2);
                out.push_back(u'=');
                if (NeedsNoQuotes(value)) {
                    out.append(value);
                } else {
                    out.push_back(quote);
                    out.append(value);
                    out.push_back(quote);
                }
                j = close + 1;
                continue;
            }
            out.push_back(c);
            ++j;
        }
        // The text may end inside a tag, and then there is no ">" to copy.
        if (j < html.size()) out.push_back(html[j++]);  // ">"
        i = j;
    }
    return out;
}

}  // namespace platform
