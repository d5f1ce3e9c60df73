#include "platform/dialogs.h"

#include "common/text.h"

namespace platform {
namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
constexpr std::u16string_view kBreaks = u"\r\n";
// The last line of a cut text keeps at most this much of itself.
constexpr std::size_t kMaxLastLineChars = kMaxMessageChars / 3;

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// `at` moved back off the second half of a surrogate pair, so a cut never
// splits a character.
std::size_t CutAt(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && IsLowSurrogate(text[at]) ? at - 1 : at;
}

// The position after the line break at `at` (CR LF, CR or LF).
std::size_t AfterBreak(std::u16string_view text, std::size_t at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? at + 2 : at + 1;
}

bool FitsABox(std::u16string_view text) {
    if (text.size() > kMaxMessageChars) return false;
    std::size_t lines = 1;
    for (std::size_t at = text.find_first_of(kBreaks); at != std::u16string_view::npos;
         at = text.find_first_of(kBreaks, AfterBreak(text, at))) {
        if (++lines > kMaxMessageLines) return false;
    }
    return true;
}

}  // namespace

std::u16string MessageBoxText(std::u16string_view text) {
    if (FitsABox(text)) return std::u16string(text);
    // The last line, when there is more than one, and what comes before it.
    const std::size_t lastBreak = text.find_last_of(kBreaks);
    const bool severalLines = lastBreak != std::u16string_view::npos;
    std::u16string_view body = text;
    std::u16string lastLine;
    if (severalLines) {
        const std::u16string_view last = text.substr(lastBreak + 1);
        const bool crLf = lastBreak > 0 && text[lastBreak] == u'\n' && text[lastBreak - 1] == u'\r';
        body = text.substr(0, crLf ? lastBreak - 1 : lastBreak);
        if (last.size() > kMaxLastLineChars) {
            lastLine = std::u16string(last.substr(0, CutAt(last, kMaxLastLineChars)));
            lastLine += kMessageCutMark;
        } else {
            lastLine = std::u16string(last);
        }
    }
    // As many whole lines of the rest as the bounds leave room for; a line
    // longer than the room is cut inside.
    const std::size_t room = kMaxMessageChars - lastLine.size() - kMessageCutMark.size();
    const std::size_t roomLines = kMaxMessageLines - 2;
    std::size_t end = 0;
    std::size_t lines = 0;
    while (end < body.size() && lines < roomLines) {
        const std::size_t lineStart = lines == 0 ? 0 : AfterBreak(body, end);
        std::size_t lineEnd = body.find_first_of(kBreaks, lineStart);
        if (lineEnd == std::u16string_view::npos) lineEnd = body.size();
        if (lineEnd > room) {
            if (lineStart < room) end = CutAt(body, room);
            break;
        }
        end = lineEnd;
        ++lines;
        if (lineEnd == body.size()) break;
    }
    std::u16string shown(body.substr(0, end));
    if (end < body.size()) {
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
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    }
    return filters;
}

}  // namespace platform
