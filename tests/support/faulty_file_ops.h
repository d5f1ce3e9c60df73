#pragma once

// A file-ops table for tests that must show "nothing lost": real file
// operations, except that the N-th write or rename fails.

#include <filesystem>
#include <string_view>

#include "common/file_io.h"

namespace test_support {

// Counts from 1 since construction. A failing write leaves half of its bytes
// behind, as a process killed in the middle of a save would.
class FaultyFileOps : public common::FileOps {
public:
    int failWriteAt = 0;   // 0: no write fails
    int failRenameAt = 0;  // 0: no rename fails
    int writes = 0;
    int renames = 0;

    bool WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
        if (++writes == failWriteAt) {
            FileOps::WriteFile(path, bytes.substr(0, bytes.size() / 2));
            return false;
        }
        return FileOps::WriteFile(path, bytes);
    }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (++renames == failRenameAt) return false;
        return FileOps::Rename(from, to);
    }
};

}  // namespace test_support
