#pragma once

// A program's own folder for one test, fresh and removed at the end, with
// its settings file in it as the program reads and writes it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class ProgramFolder {
public:
    // The folder's name starts with `prefix` and names the running test.
    ProgramFolder(std::string_view prefix, std::u16string_view settingsFile)
        : folder_(prefix), settings_(folder_.Text(), std::u16string(settingsFile)) {}

    const std::filesystem::path& Path() const { return folder_.Path(); }
    std::u16string Text() const { return folder_.Text(); }

    void Store(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
        settings_.WriteSetting(section, key, value);
    }
    // nullopt where the store answers with the section name (no file, section or key).
    std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) const {
        std::u16string value = settings_.ReadSetting(section, key);
        if (value == section) return std::nullopt;
        return value;
    }

private:
    test_support::TempFolder folder_;
    common::SettingsStore settings_;
};

}  // namespace test_support
