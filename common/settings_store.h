#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/file_io.h"

namespace common {

// The viewer's and the sender's settings files, each beside its program.
inline constexpr std::u16string_view kViewerSettingsFile = u"Zelk.INI";
inline constexpr std::u16string_view kSenderSettingsFile = u"QUILLETcfg.ini";

// The longest value a read returns, in CP932 bytes.
inline constexpr std::size_t kMaxSettingBytes = 127;

// One program's INI file. There is no cache: every read goes to the file and
// every write saves the whole file at once; values are text and callers
// convert them.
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
    std::u16string folder_;
    std::u16string fileName_;
    FileOps& ops_;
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
