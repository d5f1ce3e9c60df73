#pragma once

// A shipped program copied into a fresh folder of its own (with a blank in
// its name, as under "Program Files") and started as a user starts it; every
// process a test starts ends with the test, and the folder goes.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace e2e_win32 {

inline constexpr DWORD kStartLimitMs = 60000;
inline constexpr DWORD kExitLimitMs = 30000;

class ProgramInFolder : public ::testing::Test {
protected:
    // Copies the build's program (its Unix path) into the folder as `exeName`;
    // `iniName` is its settings file there.
    void Prepare(const char* unixProgram, const wchar_t* prefix, const wchar_t* exeName, const wchar_t* iniName) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        static int serial = 0;
        folder = std::wstring(temp) + prefix + L" e2e " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
        CreateDirectoryW(folder.c_str(), nullptr);
        exe = folder + L"\\" + exeName;
        ASSERT_TRUE(CopyFileW(platform::win32::testing::UnixPathUnderWine(unixProgram).c_str(), exe.c_str(), FALSE))
            << "cannot copy " << unixProgram;
        ini = folder + L"\\" + iniName;
    }
    // Another shipped program beside the first, as they ship together; its path.
    std::wstring CopyBeside(const char* unixProgram, const wchar_t* exeName) {
        const std::wstring path = folder + L"\\" + exeName;
        EXPECT_TRUE(CopyFileW(platform::win32::testing::UnixPathUnderWine(unixProgram).c_str(), path.c_str(), FALSE))
            << "cannot copy " << unixProgram;
        beside.push_back(path);
        return path;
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
        beside.push_back(exe);
        for (const std::wstring& program : beside) {
            // A program that has just ended may hold its file a moment longer.
            for (int attempt = 0; attempt < 50 && !DeleteFileW(program.c_str()) && GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES;
                 ++attempt) {
                Sleep(100);
            }
        }
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    // Started from another folder: the program finds its settings beside itself.
    PROCESS_INFORMATION Start(const std::wstring& arguments = L"") {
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

    // The first visible top-level window of the process that `wanted` takes;
    // nullptr when the process ends first or none shows in time.
    HWND WindowOf(const PROCESS_INFORMATION& process, const std::function<bool(HWND)>& wanted) {
        struct Search {
            DWORD process;
            const std::function<bool(HWND)>* wanted;
            HWND found;
        };
        const ULONGLONG end = GetTickCount64() + kStartLimitMs;
        while (GetTickCount64() < end) {
            Search search{process.dwProcessId, &wanted, nullptr};
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    if (owner != s->process || !IsWindowVisible(window) || !(*s->wanted)(window)) return TRUE;
                    s->found = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found) return search.found;
            if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) return nullptr;  // it ended instead
        }
        return nullptr;
    }

    // The exit code, or -1 when the program did not end in time.
    long ExitCode(const PROCESS_INFORMATION& process) {
        if (WaitForSingleObject(process.hProcess, kExitLimitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<long>(code);
    }

    std::string Ini() { return platform::win32::testing::ReadWholeFile(ini); }
    void WriteIni(const std::string& bytes) { ASSERT_TRUE(platform::win32::testing::WriteWholeFile(ini, bytes)); }

    std::wstring folder, exe, ini;
    std::vector<std::wstring> beside;
    std::vector<PROCESS_INFORMATION> started;
};

inline std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

inline std::wstring TitleOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

}  // namespace e2e_win32
