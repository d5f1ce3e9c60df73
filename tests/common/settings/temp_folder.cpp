/*
 * Gives each test a folder of its own under the system's temp directory, plus whole-file reads and
 * writes in binary mode, so that line ends reach the tests unchanged.
 */
#include "temp_folder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace settings_test {

TempFolder::TempFolder(std::string_view prefix) {
    // Null when no test is running; the name is then the prefix alone.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name(prefix);
    if (info != nullptr) name += std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have "/" in their names, which would otherwise create nested folders:
    // "Cases/SettingsStoreCut" becomes "Cases_SettingsStoreCut".
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // Clears what an interrupted run left behind. Two objects with the same prefix in one test
    // would share this path.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code form does not report a failed removal by throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace settings_test
