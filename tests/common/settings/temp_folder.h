#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings_test {

// A fresh, empty folder for one test, removed with everything in it at the end.
// Its name is `prefix` and the running test's name.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zelk-settings-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as the program's own UTF-16 text, as the environment reports it.
    std::u16string Text() const { return path_.u16string(); }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace settings_test
