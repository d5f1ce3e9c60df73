#include "common/ini_file.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/cp932.h"
#include "common/text.h"

namespace common {

namespace {

// The structural bytes of an INI line (blanks, "=", quotes, CR, LF) are all
// below 0x40, where no CP932 trail byte lies, so they can be found in the raw
// bytes without decoding. "]" can be a trail byte and is looked for in the
// decoded text.
bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlankChar(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::string_view TrimBytes(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

std::u16string_view TrimChars(std::u16string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// An editor that saves "UTF-8 with BOM" has turned the whole file into
// UTF-8: its names and values are read and written in UTF-8, and the mark
// stays in front. A text that is no valid UTF-8 (written by a tool that knew
// only the code page) is still read in the code page.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class TextForm { Cp932, Utf8 };

struct IniBody {
    std::string_view bom;   // the byte-order mark, or empty
    std::string_view text;  // the lines after it
    TextForm form = TextForm::Cp932;
};

IniBody SplitBom(std::string_view file) {
    if (file.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        return {file.substr(0, kUtf8Bom.size()), file.substr(kUtf8Bom.size()), TextForm::Utf8};
    }
    return {{}, file, TextForm::Cp932};
}

std::u16string DecodeText(std::string_view bytes, TextForm form) {
    if (form == TextForm::Utf8) {
        std::u16string text = FromUtf8(bytes);
        if (ToUtf8(text) == bytes) return text;
    }
    return DecodeCp932(bytes);
}

std::string EncodeText(std::u16string_view text, TextForm form) {
    return form == TextForm::Utf8 ? ToUtf8(text) : EncodeCp932(text);
}

// Most names are plain ASCII; they need no trip through the codec.
std::u16string DecodeName(std::string_view bytes, TextForm form) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return DecodeText(bytes, form);
    }
    return std::u16string(bytes.begin(), bytes.end());
}

char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

struct IniLine {
    enum class Kind { Other, Section, Key };
    std::string_view text;    // the line without its line end
    std::string_view ending;  // "\r\n", "\n", "\r", or empty on a last line without one
    Kind kind = Kind::Other;
    std::u16string name;      // section or key name, trimmed
    std::size_t equals = 0;   // byte position of the "=" on a key line
};

IniLine ClassifyLine(std::string_view text, std::string_view ending, TextForm form) {
    IniLine line;
    line.text = text;
    line.ending = ending;
    const std::string_view trimmed = TrimBytes(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::u16string decoded = DecodeName(trimmed.substr(1), form);
        const std::size_t close = decoded.find(u']');
        if (close != std::u16string::npos) {
            line.kind = IniLine::Kind::Section;
            line.name = std::u16string(TrimChars(std::u16string_view(decoded).substr(0, close)));
            return line;
        }
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        line.kind = IniLine::Kind::Key;
        line.equals = equals;
        line.name = DecodeName(TrimBytes(text.substr(0, equals)), form);
    }
    return line;
}

// A line ends in CR LF, LF or a lone CR (as old tools and some editors
// write), each as the profile functions take it.
std::vector<IniLine> SplitLines(std::string_view text, TextForm form) {
    std::vector<IniLine> lines;
    lines.reserve(static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                         [](char c) { return c == '\n' || c == '\r'; })) +
                  1);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(ClassifyLine(text.substr(start), {}, form));
            break;
        }
        const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        lines.push_back(ClassifyLine(text.substr(start, end - start), text.substr(end, next - end), form));
        start = next;
    }
    return lines;
}

std::u16string UpperName(std::u16string_view name) {
    std::u16string upper(name);
    for (char16_t& c : upper) c = AsciiUpper(c);
    return upper;
}

// The first key of this name on the lines [from, to), which lie inside one section.
std::optional<std::size_t> KeyLineIn(const std::vector<IniLine>& lines, std::size_t from, std::size_t to,
                                     std::u16string_view key) {
    for (std::size_t i = from; i < to; ++i) {
        if (lines[i].kind == IniLine::Kind::Key && SameName(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

struct Place {
    bool sectionFound = false;
    std::size_t sectionLine = 0;  // index of the section's header
    std::size_t sectionEnd = 0;   // index of the line after the section
    bool keyFound = false;
    std::size_t keyLine = 0;
};

Place Locate(const std::vector<IniLine>& lines, std::u16string_view section, std::u16string_view key) {
    Place place;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        if (lines[i].kind == IniLine::Kind::Section && SameName(lines[i].name, section)) break;
    }
    if (i == lines.size()) return place;
    place.sectionFound = true;
    place.sectionLine = i;
    for (++i; i < lines.size() && lines[i].kind != IniLine::Kind::Section; ++i) {
        if (!place.keyFound && lines[i].kind == IniLine::Kind::Key && SameName(lines[i].name, key)) {
            place.keyFound = true;
            place.keyLine = i;
        }
    }
    place.sectionEnd = i;
    return place;
}

std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::u16string ValueOf(const IniLine& line, TextForm form) {
    return DecodeText(StripQuotes(TrimBytes(line.text.substr(line.equals + 1))), form);
}

// The value's bytes as they go after the "=": cut at the first NUL or line
// break, and quoted when reading would otherwise trim or unquote it.
std::string ValueForFile(std::u16string_view value, TextForm form) {
    const std::size_t stop = value.find_first_of(std::u16string_view(u"\0\r\n", 3));
    if (stop != std::u16string_view::npos) value = value.substr(0, stop);
    std::string bytes = EncodeText(value, form);
    const std::string_view kept = StripQuotes(TrimBytes(bytes));
    if (kept.size() != bytes.size()) {
        bytes.insert(bytes.begin(), '"');
        bytes.push_back('"');
    }
    return bytes;
}

}  // namespace

std::optional<std::u16string> FindIniValue(std::string_view file, std::u16string_view section,
                                           std::u16string_view key) {
    const IniBody body = SplitBom(file);
    const std::vector<IniLine> lines = SplitLines(body.text, body.form);
    const Place place = Locate(lines, section, key);
    if (!place.keyFound) return std::nullopt;
    return ValueOf(lines[place.keyLine], body.form);
}

// The lines point into the bytes, which stay where they are once read.
struct IniFile::Lines {
    struct Span {
        std::size_t first = 0;  // the line after the section's header
        std::size_t end = 0;    // the next header, or the end of the file
    };
    explicit Lines(const std::string& bytes) : body(SplitBom(bytes)), lines(SplitLines(body.text, body.form)) {
        // Only the first of sections that share a name is ever searched.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != IniLine::Kind::Section) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != IniLine::Kind::Section) ++end;
            sections.try_emplace(UpperName(lines[i].name), Span{i + 1, end});
            i = end - 1;
        }
    }
    IniBody body;
    std::vector<IniLine> lines;
    std::unordered_map<std::u16string, Span> sections;
};

struct IniFile::Data {
    std::string bytes;
    std::unique_ptr<const Lines> lines;  // split at the first lookup
};

IniFile::IniFile(std::string bytes) : data_(std::make_unique<Data>()) { data_->bytes = std::move(bytes); }
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

const std::string& IniFile::Bytes() const { return data_->bytes; }

std::optional<std::u16string> IniFile::Find(std::u16string_view section, std::u16string_view key) const {
    if (!data_->lines) data_->lines = std::make_unique<const Lines>(data_->bytes);
    const Lines& split = *data_->lines;
    const auto it = split.sections.find(UpperName(section));
    if (it == split.sections.end()) return std::nullopt;
    const std::optional<std::size_t> line = KeyLineIn(split.lines, it->second.first, it->second.end, key);
    if (!line) return std::nullopt;
    return ValueOf(split.lines[*line], split.body.form);
}

std::string SetIniValue(std::string_view file, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
    const IniBody body = SplitBom(file);
    const std::vector<IniLine> lines = SplitLines(body.text, body.form);
    const Place place = Locate(lines, section, key);
    const std::string keyLine = EncodeText(key, body.form) + "=" + ValueForFile(value, body.form);

    std::string out;
    out.reserve(file.size() + keyLine.size() + section.size() + 8);
    out.append(body.bom);
    if (!place.sectionFound) {
        out.append(body.text);
        if (!body.text.empty() && body.text.back() != '\n' && body.text.back() != '\r') out += "\r\n";
        out += '[';
        out += EncodeText(section, body.form);
        out += "]\r\n";
        out += keyLine;
        out += "\r\n";
        return out;
    }

    std::size_t after = place.sectionLine;  // the new key follows this line
    if (!place.keyFound) {
        for (std::size_t i = place.sectionLine + 1; i < place.sectionEnd; ++i) {
            if (!TrimBytes(lines[i].text).empty()) after = i;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (place.keyFound && i == place.keyLine) {
            // Keep the key's own spelling and the blanks that followed the "=".
            const std::string_view rest = line.text.substr(line.equals + 1);
            std::size_t blanks = 0;
            while (blanks < rest.size() && (rest[blanks] == ' ' || rest[blanks] == '\t')) ++blanks;
            out.append(line.text.substr(0, line.equals + 1 + blanks));
            out.append(ValueForFile(value, body.form));
            out.append(line.ending);
            continue;
        }
        out.append(line.text);
        out.append(line.ending);
        if (!place.keyFound && i == after) {
            if (line.ending.empty()) out += "\r\n";
            out += keyLine;
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace common
