#include "common/file_io.h"

#include <fstream>
#include <limits>
#include <system_error>

namespace common {

namespace fs = std::filesystem;

fs::path PathFromText(std::u16string_view text) {
    // A lone surrogate has no native form and would make the conversion throw;
    // it becomes the replacement character, so the path names some file safely.
    std::u16string clean(text);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const char16_t c = clean[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            clean[i] = u'\uFFFD';
        }
    }
    return fs::path(clean);
}

std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    path += name;
    return path;
}

bool CanOpenForReading(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    return ReadFileOfAtMost(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadFileOfAtMost(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string bytes;
    char chunk[8192];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) return std::nullopt;
        if (in.eof()) break;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool FileOps::WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

bool FileOps::Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

void FileOps::Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

FileOps& SystemFileOps() {
    static FileOps ops;
    return ops;
}

bool WriteWholeFileAtomic(const fs::path& path, std::string_view bytes, FileOps& ops) {
    // A file the user made read-only stays as it is, as it would under an
    // in-place write; the rename would otherwise replace it regardless.
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    const bool replacing = !ec && fs::is_regular_file(old);
    if (replacing && (old.permissions() & fs::perms::owner_write) == fs::perms::none) return false;

    fs::path temp = path;
    temp += ".tmp";
    if (!ops.WriteFile(temp, bytes)) {
        ops.Remove(temp);
        return false;
    }
    // The new file keeps the access rights the old one had.
    if (replacing) fs::permissions(temp, old.permissions(), ec);
    if (!ops.Rename(temp, path)) {
        ops.Remove(temp);
        return false;
    }
    return true;
}

}  // namespace common
