/*
 * Walks the markup once from left to right, copying it to the output and raising only the letters
 * of tag names. Plain text, comments, stray "<" signs and tags each have a branch that appends its
 * piece and moves the index past it. Nothing is added or dropped, so the result is as long as the
 * input.
 */
#include "platform/qt/inner_html.h"

namespace platform::qt {

namespace {

bool IsLetter(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }
bool IsNameChar(char16_t ch) { return IsLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_' || ch == u':'; }
char16_t Upper(char16_t ch) { return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - u'a' + u'A') : ch; }

}  // namespace

std::u16string WithUpperCaseTagNames(std::u16string_view html) {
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
            // A comment that never closes runs to the end of the input, so tag names inside it
            // keep their case.
            const std::size_t end = html.find(u"-->", i + 4);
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
        // The rest of the tag as it is, quoted values included (they may hold ">").
        char16_t quote = 0;
        // With title="x>y"> the first ">" comes while quote is set and is just copied; the second
        // ends the tag. A tag cut off by the end of the input ends there.
        while (j < html.size()) {
            const char16_t c = html[j];
            out.push_back(c);
            ++j;
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        i = j;
    }
    return out;
}

}  // namespace platform::qt
