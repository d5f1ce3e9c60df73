#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// A path from the program's own UTF-16 text; the library converts it to the
// platform's native form (UTF-16 on Windows, UTF-8 on Linux).
std::filesystem::path PathFromText(std::u16string_view text);

// The separator the platform writes between a folder and a file name.
inline constexpr char16_t kPathSeparator =
    static_cast<char16_t>(std::filesystem::path::preferred_separator);

// Folder text, one separator unless the folder already ends in it, then the
// file name. A drive root ("C:\") gets no second separator.
std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name);

// True when the file can be opened for reading; it is closed again at once.
// Any failure (missing file or folder, no access, a folder) gives false.
bool CanOpenForReading(const std::filesystem::path& path);

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// The same, for a file that may hold at most `maxBytes`: a longer one gives
// nothing, and no more than `maxBytes` and one chunk of it is ever read.
std::optional<std::string> ReadFileOfAtMost(const std::filesystem::path& path, std::size_t maxBytes);

// The system steps a whole-file save is made of. A test substitutes a table
// that fails on cue, to show that a failed save loses nothing.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates or truncates the file and writes all bytes; false on any failure.
    virtual bool WriteFile(const std::filesystem::path& path, std::string_view bytes);
    // Moves `from` over `to`, replacing `to` when it exists.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a left-over file; failures do not matter to the caller.
    virtual void Remove(const std::filesystem::path& path);
};

// The real file system. Stateless, so one shared instance serves everyone.
FileOps& SystemFileOps();

// Saves the whole file to a temporary file in the same folder and renames it
// over the old one, so a crash or a full disk never leaves a half-written
// file: either the new contents are in place or the old file is untouched.
// A read-only file is not replaced. Returns false when the save did not happen.
bool WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                          FileOps& ops = SystemFileOps());

}  // namespace common
