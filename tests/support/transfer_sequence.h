#pragma once

// What a logbook receives from one spot transfer, for tests that read it
// from a stand-in (in process or from its record file): each copy-data text
// as its tag and the bytes that travelled (cbData of them).

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace test_support
