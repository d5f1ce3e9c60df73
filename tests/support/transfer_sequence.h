#pragma once

// What a logbook receives from one spot transfer, for tests that read it
// from a stand-in (in process or from its record file): each copy-data text
// as its tag and the bytes that travelled (cbData of them), and the keys.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/standins/kit/message_record.h"

namespace test_support {

struct ReceivedText {
    std::int64_t tag = 0;
    std::string bytes;
    bool operator==(const ReceivedText&) const = default;
};
inline void PrintTo(const ReceivedText& text, std::ostream* os) { *os << "{" << text.tag << ", \"" << text.bytes << "\"}"; }

// The fifteen clearing texts every transfer begins with, then `fields`.
inline std::vector<ReceivedText> TransferSequence(const std::vector<ReceivedText>& fields) {
    std::vector<ReceivedText> all;
    for (std::int64_t tag : {0, 1, 2, 3, 14, 14, 14, 14, 8, 9, 14, 11, 12, 13, 14}) all.push_back({tag, {}});
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}

// From a stand-in logbook's record: the copy-data texts (tag and bytes),
// and the keys it was sent (code and shift mask), in order.
inline std::vector<ReceivedText> CopyDataOf(const std::vector<standins::RecordLine>& record) {
    std::vector<ReceivedText> arrived;
    for (const standins::RecordLine& line : record) {
        if (line.kind == "copydata") arrived.push_back({line.Number(0), line.Bytes()});
    }
    return arrived;
}
inline std::vector<std::vector<std::string>> KeysOf(const std::vector<standins::RecordLine>& record) {
    std::vector<std::vector<std::string>> keys;
    for (const standins::RecordLine& line : record) {
        if (line.kind == "key") keys.push_back(line.fields);
    }
    return keys;
}

}  // namespace test_support
