#include "common/settings_store.h"

#include <climits>
#include <optional>
#include <system_error>
#include <utility>

#include "common/cp932.h"
#include "common/ini_file.h"
#include "common/text.h"

namespace common {

std::u16string CutToCp932Bytes(std::u16string_view text, std::size_t maxBytes) {
    std::size_t bytes = 0;
    std::size_t chars = 0;
    while (chars < text.size()) {
        // A surrogate pair is one character CP932 cannot hold: one "?".
        const bool pair = chars + 1 < text.size() && text[chars] >= 0xD800 && text[chars] <= 0xDBFF &&
                          text[chars + 1] >= 0xDC00 && text[chars + 1] <= 0xDFFF;
        // Width is counted in CP932 bytes, not UTF-16 units: with a limit of 3, two double-byte
        // characters need 4, so only the first is kept.
        const std::size_t width = IsDoubleByteChar(text[chars]) ? 2 : 1;
        if (bytes + width > maxBytes) break;
        bytes += width;
        chars += pair ? 2 : 1;
    }
    return std::u16string(text.substr(0, chars));
}

SettingsStore::SettingsStore(std::u16string folder, std::u16string fileName, FileOps& ops)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), path_(PathFromText(FilePath())), ops_(ops) {}

std::u16string SettingsStore::FilePath() const {
    return JoinFolderAndName(folder_, fileName_);
}

const IniFile* SettingsStore::Current() const {
    const std::optional<FileStamp> stamp = ops_.StampOf(path_);
    if (!stamp || stamp->size > kMaxSettingsFileBytes) {
        snapshot_.reset();
        return nullptr;
    }
    if (snapshot_ && snapshot_->settled && snapshot_->stamp == *stamp) return &snapshot_->file;
    const std::filesystem::file_time_type readAt = std::filesystem::file_time_type::clock::now();
    std::optional<std::string> bytes = ops_.ReadFile(path_);
    if (!bytes || bytes->size() > kMaxSettingsFileBytes) {
        snapshot_.reset();
        return nullptr;
    }
    // Bytes of another size than the stamp's were changed while being read.
    const bool settled = bytes->size() == stamp->size && readAt - stamp->modified >= kWriteTimeResolution;
    snapshot_.emplace(Snapshot{*stamp, settled, IniFile(std::move(*bytes))});
    return &snapshot_->file;
}

std::u16string SettingsStore::ReadSetting(std::u16string_view section, std::u16string_view key) const {
    std::u16string result(section);
    if (const IniFile* file = Current()) {
        if (std::optional<std::u16string> value = file->Find(section, key)) result = std::move(*value);
    }
    // The value ends at a NUL, as the text of a C buffer would.
    const std::size_t nul = result.find(u'\0');
    if (nul != std::u16string::npos) result.resize(nul);
    return CutToCp932Bytes(result, kMaxSettingBytes);
}

bool SettingsStore::WriteSetting(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    const IniFile* file = Current();
    if (file == nullptr) {
        // A file that is there but cannot be read must not be replaced by one
        // that holds only this key.
        std::error_code ec;
        if (std::filesystem::exists(path_, ec) || ec) return false;
    }
    const std::string saved = SetIniValue(file != nullptr ? std::string_view(file->Bytes()) : std::string_view(),
                                          section, key, value);
    // The next read sees the file as the save (or a failed one) left it.
    snapshot_.reset();
    return WriteWholeFileAtomic(path_, saved, ops_);
}

bool SettingsStore::FileExists(std::u16string_view path) {
    return CanOpenForReading(PathFromText(path));
}

std::optional<std::u16string> SettingsStore::ReadStored(std::u16string_view section, std::u16string_view key) const {
    std::u16string value = ReadSetting(section, key);
    // Turns the section-name signal into nullopt; an empty stored value passes through as an empty
    // text.
    if (value == section) return std::nullopt;
    return value;
}

std::optional<int> SettingAsInteger(std::u16string_view text) {
    const std::optional<long long> value = ToInteger(text);
    // The range is checked while the value is still a long long; narrowing first would hide an
    // overflow.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> StoredInteger(const std::optional<std::u16string>& text) {
    return text ? SettingAsInteger(std::u16string_view(*text)) : std::nullopt;
}

}  // namespace common
