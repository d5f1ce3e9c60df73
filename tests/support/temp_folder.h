#pragma once

// A folder of its own for each test, and the bytes of the files in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// A fresh, empty folder named `prefix`, the running test's name and a number
// of this process: the same tests may run in more than one binary at once
// (viewer_watch_asan_test). Whatever a run before left there is removed first.
inline std::filesystem::path FreshFolder(std::string_view prefix) {
    static const unsigned process = std::random_device{}();
    std::string name(prefix);
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string(info->test_suite_name()) + "_" + info->name() + "_";
    }
    name += std::to_string(process);
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// A fresh folder (as FreshFolder) removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zelk-test-") : path_(FreshFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as the program's own UTF-16 text, as the environment reports it.
    std::u16string Text() const { return path_.u16string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace test_support
