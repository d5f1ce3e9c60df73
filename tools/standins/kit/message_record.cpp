/*
 * Turns events into numbered text lines and reads such lines back for the tests. The writing
 * methods only build the text; Append numbers and stores it. Bytes travel as hex, so line breaks
 * and blanks inside a message cannot upset the line format.
 */
#include "tools/standins/kit/message_record.h"

#include <fstream>
#include <sstream>

namespace standins {

void MessageRecord::Start(std::string_view version, std::string_view switches) {
    Append("start " + std::string(version) + (switches.empty() ? "" : " " + std::string(switches)));
}

void MessageRecord::CopyData(std::uint64_t tag, std::string_view bytes) {
    Append("copydata " + std::to_string(tag) + " " + std::to_string(bytes.size()) + " " + Hex(bytes));
}

void MessageRecord::Key(int keyCode, int shift) { Append("key " + std::to_string(keyCode) + " " + std::to_string(shift)); }

void MessageRecord::Close() { Append("close"); }

void MessageRecord::Sent(std::uint64_t tag, std::optional<std::int64_t> result, std::string_view bytes) {
    Append("sent " + std::to_string(tag) + " " + (result ? std::to_string(*result) : std::string("none")) + " " + Hex(bytes));
}

void MessageRecord::Append(const std::string& line) {
    // The number goes up even when nothing is written; the first event gets 1.
    ++order_;
    if (path_.empty()) return;
    // The file is opened and closed for each line, so a reader sees the line as soon as this
    // returns. Binary mode keeps the single line feed.
    std::ofstream file(path_, std::ios::app | std::ios::binary);
    file << order_ << ' ' << line << '\n';
}

// A missing field, text such as "none" and a number too large all give -1, the same as a recorded
// -1.
std::int64_t RecordLine::Number(std::size_t field) const {
    if (field >= fields.size()) return -1;
    try {
        return std::stoll(fields[field]);
    } catch (...) {
        return -1;
    }
}

// The hex is the third field in both copydata and sent lines, after the tag and the count or
// result.
std::string RecordLine::Bytes() const { return fields.size() >= 3 ? FromHex(fields[2]) : std::string(); }

std::vector<RecordLine> ParseRecord(std::string_view text) {
    std::vector<RecordLine> lines;
    std::istringstream input{std::string(text)};
    std::string line;
    while (std::getline(input, line)) {
        std::istringstream words(line);
        RecordLine parsed;
        // Lines that do not start with a number and a word, blank ones included, are skipped.
        if (!(words >> parsed.order >> parsed.kind)) continue;
        std::string word;
        while (words >> word) parsed.fields.push_back(word);
        // copydata and sent with no bytes end in an empty hex field.
        if ((parsed.kind == "copydata" || parsed.kind == "sent") && parsed.fields.size() == 2) parsed.fields.emplace_back();
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<RecordLine> ReadRecord(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return ParseRecord(text.str());
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, because a signed byte from 0x80 up would give a negative index. 0x8A becomes "8A".
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string FromHex(std::string_view hex) {
    std::string bytes;
    // Clearing bit 0x20 makes a letter upper case, so "a" and "A" both give 10. Other characters
    // are not checked for.
    auto value = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
    // Works in pairs: "4A" is 4 * 16 + 10 = 74. An odd digit at the end is left out.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
    return bytes;
}

}  // namespace standins
