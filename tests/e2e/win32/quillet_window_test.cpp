// QUILLET.exe started as the viewer starts it, in a folder of its own: the
// window found by its title, the close message saving the settings, the
// start-up error without a command line, and a second start that ends
// silently. Every wait is bounded.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;
constexpr DWORD kExitLimitMs = 30000;
constexpr wchar_t kTitle[] = L"Quillet for Zelk/Tolp";

std::wstring ProgramUnderTest() { return platform::win32::testing::UnixPathUnderWine(QUILLET_EXE_PATH); }

using platform::win32::testing::ReadWholeFile;

void WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    ASSERT_TRUE(platform::win32::testing::WriteWholeFile(path, bytes));
}

struct Search {
    DWORD process;
    const wchar_t* className;  // nullptr: the sender's title
    HWND found;
};

BOOL CALLBACK FindOfProcess(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) return TRUE;
    wchar_t text[256] = {};
    if (search->className != nullptr) {
        GetClassNameW(window, text, 256);
    } else {
        GetWindowTextW(window, text, 256);
    }
    if (std::wstring(text) == (search->className != nullptr ? search->className : kTitle)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectTexts(HWND window, LPARAM data) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    reinterpret_cast<std::wstring*>(data)->append(text).append(L"|");
    return TRUE;
}

class QuilletProgram : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        static int serial = 0;
        folder = std::wstring(temp) + L"quillet e2e " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
        CreateDirectoryW(folder.c_str(), nullptr);
        exe = folder + L"\\QUILLET.exe";
        ASSERT_TRUE(CopyFileW(ProgramUnderTest().c_str(), exe.c_str(), FALSE)) << "cannot copy " << QUILLET_EXE_PATH;
        ini = folder + L"\\QUILLETcfg.ini";
    }
    void TearDown() override {
        for (PROCESS_INFORMATION& process : started) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process.hProcess, 99);  // a hung program must not outlive its test
                WaitForSingleObject(process.hProcess, 5000);
            }
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        DeleteFileW(ini.c_str());
        for (int attempt = 0; attempt < 50 && !DeleteFileW(exe.c_str()) && GetFileAttributesW(exe.c_str()) != INVALID_FILE_ATTRIBUTES; ++attempt) Sleep(100);
        RemoveDirectoryW(folder.c_str());
    }

    PROCESS_INFORMATION Start(const std::wstring& arguments) {
        std::wstring line = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        EXPECT_TRUE(CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, temp, &startup, &process));
        started.push_back(process);
        return process;
    }
    HWND WindowOf(const PROCESS_INFORMATION& process, const wchar_t* className = nullptr) {
        const ULONGLONG end = GetTickCount64() + kStartLimitMs;
        while (GetTickCount64() < end) {
            Search search{process.dwProcessId, className, nullptr};
            EnumWindows(&FindOfProcess, reinterpret_cast<LPARAM>(&search));
            if (search.found) return search.found;
            if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }
    DWORD ExitCode(const PROCESS_INFORMATION& process) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, kExitLimitMs), WAIT_OBJECT_0);
        DWORD code = 12345;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    std::wstring folder, exe, ini;
    std::vector<PROCESS_INFORMATION> started;
};

TEST_F(QuilletProgram, StartsFromTheCommandLineAndTheCloseMessageSavesTheSettings) {
    WriteWholeFile(ini, "[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n[QUILLETPOS]\r\nQUILLETPOSTop=600\r\nQUILLETPOSLeft=900\r\n");
    const PROCESS_INFORMATION process = Start(L"http://127.0.0.1:9/orvane=6=0");
    HWND window = WindowOf(process);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, kTitle), window);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.left, 60);  // 900 twips at 15 twips a pixel
    EXPECT_EQ(bounds.top, 40);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(process), 0u);
    const std::string saved = ReadWholeFile(ini);
    EXPECT_NE(saved.find("MyCall=JA1ZZZ"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MyQTH=1001"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QUILLETPOSTop=600"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QUILLETPOSLeft=900"), std::string::npos) << saved;
}

TEST_F(QuilletProgram, WithoutACommandLineItShowsTheStartErrorAndEnds) {
    const PROCESS_INFORMATION process = Start(L"");
    HWND box = WindowOf(process, L"#32770");
    ASSERT_NE(box, nullptr);
    std::wstring texts;
    EnumChildWindows(box, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find(L"エラーの為、起動出来ません"), std::wstring::npos);
    Search main{process.dwProcessId, nullptr, nullptr};
    EnumWindows(&FindOfProcess, reinterpret_cast<LPARAM>(&main));
    EXPECT_EQ(main.found, nullptr);  // the window never showed
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(ExitCode(process), 0u);
}

TEST_F(QuilletProgram, SecondStartEndsSilently) {
    const PROCESS_INFORMATION first = Start(L"http://127.0.0.1:9/orvane=6=0");
    HWND window = WindowOf(first);
    ASSERT_NE(window, nullptr);
    const PROCESS_INFORMATION second = Start(L"http://127.0.0.1:9/orvane=6=0");
    EXPECT_EQ(ExitCode(second), 0u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(first), 0u);
}

}  // namespace
