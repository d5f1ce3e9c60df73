#include "platform/dialogs.h"

#include <tuple>
#include <utility>

#include "common/text.h"

namespace platform {
namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
// The last line of a cut text keeps at most this much of itself.
constexpr std::size_t kMaxLastLineChars = kMaxMessageChars / 3;

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

// `at` moved back off the second half of a surrogate pair, so a cut never
// splits a character.
std::size_t CutAt(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && IsLowSurrogate(text[at]) ? at - 1 : at;
}

// One line as a box shows it: up to a line break (CR LF, CR or LF), or up
// to the point where a run without blanks grows too long to wrap.
struct BoxLine {
    std::size_t start = 0;
    std::size_t end = 0;       // the break, or where one is put
    std::size_t next = 0;      // where the next line starts
    bool put = false;          // no break in the text: one is put there
    bool last = false;         // the text ends here
};

BoxLine LineAt(std::u16string_view text, std::size_t start) {
    std::size_t run = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (IsBreak(text[i])) {
            const std::size_t next = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
            return {start, i, next, false, false};
        }
        run = IsBlank(text[i]) ? 0 : run + 1;
        if (run > kMaxMessageRun) {
            const std::size_t at = CutAt(text, i);
            return {start, at, at, true, false};
        }
    }
    return {start, text.size(), text.size(), false, true};
}

// The text with a line break put into every run that is too long, and the
// number of lines it then has.
std::pair<std::u16string, std::size_t> WithRunsBroken(std::u16string_view text) {
    std::u16string shown;
    std::size_t lines = 0;
    for (BoxLine line = LineAt(text, 0);; line = LineAt(text, line.next)) {
        ++lines;
        shown += text.substr(line.start, line.end - line.start);
        if (line.last) break;
        shown += line.put ? kCrLf : text.substr(line.end, line.next - line.end);
    }
    return {std::move(shown), lines};
}

}  // namespace

std::u16string MessageBoxText(std::u16string_view text) {
    if (text.size() <= kMaxMessageChars) {
        auto [shown, lines] = WithRunsBroken(text);
        if (lines <= kMaxMessageLines) return std::move(shown);
    }
    // The last line, when there is more than one, and what comes before it.
    std::size_t lastBreak = text.size();
    while (lastBreak > 0 && !IsBreak(text[lastBreak - 1])) --lastBreak;
    const bool severalLines = lastBreak > 0;
    std::u16string_view body = text;
    std::u16string lastLine;
    std::size_t lastLines = 0;
    if (severalLines) {
        std::u16string_view last = text.substr(lastBreak);
        const bool cut = last.size() > kMaxLastLineChars;
        if (cut) last = last.substr(0, CutAt(last, kMaxLastLineChars));
        std::tie(lastLine, lastLines) = WithRunsBroken(last);
        if (cut) lastLine += kMessageCutMark;
        std::size_t bodyEnd = lastBreak - 1;
        if (text[bodyEnd] == u'\n' && bodyEnd > 0 && text[bodyEnd - 1] == u'\r') --bodyEnd;
        body = text.substr(0, bodyEnd);
    }
    // As many lines of the rest as the bounds leave room for; a line longer
    // than the room is cut inside.
    const std::size_t room = kMaxMessageChars - lastLine.size() - kMessageCutMark.size();
    const std::size_t roomLines = kMaxMessageLines - 1 - lastLines;
    std::u16string shown;
    std::u16string_view separator;  // the break before the next line
    bool whole = false;
    std::size_t lines = 0;
    for (BoxLine line = LineAt(body, 0); lines < roomLines; line = LineAt(body, line.next)) {
        const std::size_t used = shown.size() + separator.size();
        const std::size_t length = line.end - line.start;
        if (used + length > room) {
            const std::size_t piece = used < room ? CutAt(body, line.start + (room - used)) - line.start : 0;
            if (piece > 0) {
                shown += separator;
                shown += body.substr(line.start, piece);
            }
            break;
        }
        shown += separator;
        shown += body.substr(line.start, length);
        ++lines;
        if (line.last) {
            whole = true;
            break;
        }
        separator = line.put ? kCrLf : body.substr(line.end, line.next - line.end);
    }
    if (!whole) {
        shown += kCrLf;
        shown += kMessageCutMark;
    }
    if (severalLines) {
        shown += kCrLf;
        shown += lastLine;
    }
    return shown;
}

std::vector<FileFilter> ParseFileFilter(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    std::size_t start = 1;
    // Positions are 1-based; after a trailing bar start is size + 1, so "A|B|" gives two parts.
    while (start <= filter.size()) {
        const std::size_t bar = common::InStr(filter, u"|", start);
        if (bar == 0) {
            parts.push_back(common::Mid(filter, start));
            break;
        }
        parts.push_back(common::Mid(filter, start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Testing i + 1 leaves out an unpaired last part.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    }
    return filters;
}

}  // namespace platform
