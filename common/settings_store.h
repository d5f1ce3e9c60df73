#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/ini_file.h"

namespace common {

// The viewer's and the sender's settings files, each beside its program.
inline constexpr std::u16string_view kViewerSettingsFile = u"Zelk.INI";
inline constexpr std::u16string_view kSenderSettingsFile = u"QUILLETcfg.ini";

// The longest value a read returns, in CP932 bytes.
inline constexpr std::size_t kMaxSettingBytes = 127;

// Our settings files hold a few kilobytes. A larger one is no settings file
// either program wrote (a log or a disk image copied over it): it counts as
// one that cannot be read, so the start takes the defaults at once, and it
// is never replaced.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 4u * 1024u * 1024u;

// The coarsest clock a file system keeps write times in (FAT: two seconds).
// A file read sooner than this after its last change may change again
// without its size or time telling.
inline constexpr std::chrono::seconds kWriteTimeResolution{2};

// One program's INI file. Every read gives what the file holds at that
// moment and every write saves the whole file at once; values are text and
// callers convert them. A run of reads (the start reads some sixty keys)
// reads the file once: each read only asks for the file's size and write
// time and reads it again when either changed (or when the last read came
// too soon after a change for them to tell).
class SettingsStore {
public:
    // `folder` is the program's folder as the environment reports it.
    SettingsStore(std::u16string folder, std::u16string fileName, FileOps& ops = SystemFileOps());

    // The stored value, cut to at most 127 bytes without splitting a
    // double-byte character. A missing file, section or key gives back the
    // section name itself, the signal every caller compares against; a key
    // present with an empty value gives the empty text.
    std::u16string ReadSetting(std::u16string_view section, std::u16string_view key) const;

    // The stored value, or nullopt when the key is missing: the one way
    // behaviour asks whether something is stored. ReadSetting above keeps the
    // in-band rule for callers that need the literal text.
    std::optional<std::u16string> ReadStored(std::u16string_view section, std::u16string_view key) const;

    // Stores the value, creating the file, the section or the key as needed.
    // Failure is silent for callers (the old file stays as it was); the result
    // only tells a test whether the file was written.
    bool WriteSetting(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // The file's path, rebuilt from the folder on every call.
    std::u16string FilePath() const;

    // True when the file can be opened for reading; false on any error.
    static bool FileExists(std::u16string_view path);

private:
    // The file as last read, and what told that state apart.
    struct Snapshot {
        FileStamp stamp;
        bool settled = false;  // read long enough after its last change
        IniFile file;
    };
    // The file as it is now; nullptr when there is none that can be read.
    const IniFile* Current() const;

    std::u16string folder_;
    std::u16string fileName_;
    std::filesystem::path path_;  // the file's native path, made once
    FileOps& ops_;
    mutable std::optional<Snapshot> snapshot_;
};

// A stored number by the strict conversion; nullopt for no number or one
// outside the range of an int, so the caller's target stays as it was.
std::optional<int> SettingAsInteger(std::u16string_view text);
// The same for a value that may be missing (missing: nullopt).
std::optional<int> StoredInteger(const std::optional<std::u16string>& text);

// The longest start of `text` that fits in `maxBytes` CP932 bytes without
// leaving half of a double-byte character.
std::u16string CutToCp932Bytes(std::u16string_view text, std::size_t maxBytes);

}  // namespace common
