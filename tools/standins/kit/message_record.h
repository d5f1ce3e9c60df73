#pragma once

// The record a stand-in keeps of what reached its windows, one line per
// event, appended and flushed at once, so a test reads it while the program
// runs. The lines ("order kind fields"):
//   1 start <version> <command-line switches>
//   2 copydata <tag> <byte count> <bytes in hex>
//   3 key <key code> <shift mask>
//   4 close
//   5 sent <tag> <result or "none"> <bytes in hex>     (what the stand-in sent)
// Byte counts and hex are of the bytes as they travelled (cbData of them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standins {

class MessageRecord {
public:
    // Empty path: nothing is written.
    explicit MessageRecord(std::string path) : path_(std::move(path)) {}
    void Start(std::string_view version, std::string_view switches);
    void CopyData(std::uint64_t tag, std::string_view bytes);
    void Key(int keyCode, int shift);
    void Close();
    void Sent(std::uint64_t tag, std::optional<std::int64_t> result, std::string_view bytes);

private:
    void Append(const std::string& line);
    std::string path_;
    int order_ = 0;
};

// One line of a record, for the tests that read it.
struct RecordLine {
    int order = 0;
    std::string kind;                 // start, copydata, key, close, sent
    std::vector<std::string> fields;  // the rest of the line, split at blanks
    // copydata / sent: the tag; key: the key code.
    std::int64_t Number(std::size_t field) const;
    // copydata: the bytes, from their hex.
    std::string Bytes() const;
};
std::vector<RecordLine> ParseRecord(std::string_view text);
// Reads and parses a record file; empty when it cannot be read.
std::vector<RecordLine> ReadRecord(const std::string& path);

std::string Hex(std::string_view bytes);
std::string FromHex(std::string_view hex);

}  // namespace standins
