// The Windows round with the stand-in logbook as a separate process: real
// windows, real WM_COPYDATA. FindLogbook finds it by its class, reads the
// version resource of each build (4.4.8, 4.9.0, 5.0.1) and gives its level;
// a request is answered by a copy-data message to our window while the
// request still waits; a hung logbook is no answer. The stand-in's own
// record file is the evidence.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/copy_data.h"
#include "peers/logbook/logbook_access.h"
#include "platform/forms.h"
#include "platform/win32/window_services.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tools/standins/kit/message_record.h"

namespace {

using e2e_win32::ThisFolder;

using platform::win32::FromWide;
using platform::win32::testing::PumpUntil;
using platform::WindowHandle;
using platform::WindowMessage;

// Resolves the ".." parts that Logbook puts in its path, since the test later compares that path
// as text with the one read from the running process. For example, C:\b\x\y\z\..\..\..\tools
// becomes C:\b\tools.
std::wstring FullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// A stand-in started for one test and ended by its process handle.
class Started {
public:
    Started(const std::wstring& exe, const std::wstring& arguments) {
        std::wstring line = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        ok_ = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_) != FALSE;
    }
    ~Started() {
        // Without a started process, info_ holds no handles to end or close.
        if (!ok_) return;
        TerminateProcess(info_.hProcess, 0);
        // TerminateProcess only begins the end. The wait, at most ten seconds, lets the process go
        // before the next step looks for a logbook window or deletes a record file.
        WaitForSingleObject(info_.hProcess, 10000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    // A copy would end the process and close the same two handles a second time.
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    bool Ok() const { return ok_; }

private:
    PROCESS_INFORMATION info_{};
    bool ok_ = false;
};

// Each test gets a form that plays the sending program, with a hook that collects the copy-data
// texts arriving at it. The form uses the shell, so it is declared after it and is gone first.
struct StandinsOnWin32 : ::testing::Test {
    platform::win32::Win32Shell shell;
    platform::win32::Win32WindowServices windows;
    std::unique_ptr<platform::Form> sender;
    // Texts in order of arrival, added by the hook, also while a SendText call is still waiting.
    std::vector<std::u16string> received;
    std::wstring folder;

    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs running at the same time out of each other's record
        // files.
        folder = std::wstring(temp) + L"zelk-standins-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        sender = std::make_unique<platform::Form>(shell, u"frmQuillet");
        sender->SetCaption(u"Quillet for Zelk/Tolp");
        sender->Show();
        ASSERT_TRUE(windows.InstallMessageHook(Own(), [this](const WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
            received.push_back(common::ReadCopyDataText(m.copyData.bytes, static_cast<std::uint32_t>(m.copyData.bytes.size())));
            return std::nullopt;
        }));
    }
    void TearDown() override {
        // Own() reads the form, so the hook has to go before the form does.
        windows.RemoveMessageHook(Own());
        sender.reset();
    }

    WindowHandle Own() const { return shell.WindowOf(*sender); }
    std::wstring Logbook(const wchar_t* version) const {
        return FullPath(ThisFolder() + L"\\..\\..\\..\\tools\\standins\\logbook\\v" + version + L"\\HAMLOGW.EXE");
    }
    std::string Record(const wchar_t* name) const {
        const std::wstring path = folder + L"\\" + name;
        return std::string(path.begin(), path.end());  // the temp folder's path is ASCII
    }
    // The caller must keep the returned object, because its destructor ends the logbook. Failures
    // here are EXPECTs, as a function that returns a value cannot use ASSERT, so a test goes on
    // even when the start failed.
    std::unique_ptr<Started> StartLogbook(const wchar_t* version, const wchar_t* record, const std::wstring& extra = L"") {
        // With the old record gone, a line found below can only come from this start.
        DeleteFileW((folder + L"\\" + record).c_str());
        auto started = std::make_unique<Started>(Logbook(version), L"--record \"" + folder + L"\\" + record + L"\" " + extra);
        EXPECT_TRUE(started->Ok());
        // Both signs are awaited, for up to 30 seconds: the window to send to and a first line in
        // the record.
        EXPECT_TRUE(PumpUntil(shell, [&] {
            const auto lines = standins::ReadRecord(Record(record));
            return windows.FindWindowByClass(peers::logbook::kLogbookWindowClass) != 0 && !lines.empty();
        }, 30000));
        return started;
    }
    // Gives the receiver's result, or nullopt when the send got no answer. Our own window goes
    // along as the sender, and the rule sets how the text's length is counted.
    std::optional<std::int64_t> SendText(WindowHandle to, std::uint32_t tag, std::u16string_view text, common::ByteCountRule rule) {
        return windows.SendCopyData(to, platform::ToCopyDataMessage(Own(), common::BuildCopyDataText(tag, text, rule)));
    }
};

TEST_F(StandinsOnWin32, FindLogbookReadsTheVersionResourceOfEachBuild) {
    struct Case {
        const wchar_t* folder;
        platform::FileVersion version;
        std::int32_t number;
        peers::logbook::LogbookLevel level;
    };
    // The number is the first three parts written side by side: 4, 4, 8 gives 448. The fourth part
    // does not enter it.
    const Case cases[] = {{L"448", {4, 4, 8, 0}, 448, peers::logbook::LogbookLevel::Older},
                          {L"490", {4, 9, 0, 0}, 490, peers::logbook::LogbookLevel::Unknown},
                          {L"501", {5, 0, 1, 0}, 501, peers::logbook::LogbookLevel::Newer}};
    for (const Case& c : cases) {
        EXPECT_EQ(windows.FileVersionOf(FromWide(Logbook(c.folder))), c.version);
        auto logbook = StartLogbook(c.folder, L"version.txt");
        peers::logbook::LogbookState state = peers::logbook::StartLogbookState(windows);
        EXPECT_EQ(state.platform, 2);
        EXPECT_EQ(peers::logbook::FindLogbook(state, windows), c.level);
        EXPECT_NE(state.window, 0u);
        EXPECT_EQ(state.versionNumber, c.number);
        // Both strings hold UTF-16 on Windows, hence the cast. The last TRUE ignores case, as
        // Windows paths do.
        EXPECT_EQ(CompareStringOrdinal(reinterpret_cast<const wchar_t*>(state.executablePath.c_str()), -1, Logbook(c.folder).c_str(), -1, TRUE),
                  CSTR_EQUAL);
        // The search goes by class alone, so this build must be gone before the next one starts,
        // or the next round could find the wrong window.
        logbook.reset();
        EXPECT_TRUE(PumpUntil(shell, [&] { return windows.FindWindowByClass(peers::logbook::kLogbookWindowClass) == 0; }, 10000));
    }
}

TEST_F(StandinsOnWin32, ARequestIsAnsweredByACopyDataMessageWhileItWaits) {
    // The option fills field 8 beforehand; tag 108 reads it back below.
    auto logbook = StartLogbook(L"448", L"nested.txt", L"--field 8=100110");
    const WindowHandle main = windows.FindWindowByClass(peers::logbook::kLogbookWindowClass);
    ASSERT_NE(main, 0u);
    // The result of this send is itself a window handle, checked by its title; the next send must
    // return the same one.
    const auto input = SendText(main, 196608, u"JA1ZZZ", common::ByteCountRule::Characters);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(windows.WindowTitle(static_cast<WindowHandle>(*input)), u"HAMLOG 入力 (stand-in)");
    EXPECT_EQ(SendText(main, 12, u"東京都港区", common::ByteCountRule::Bytes), input);
    // Tags 100 and 112 return the two texts sent above, and tag 108 the field set at the start.
    for (auto [tag, expected] : {std::pair{100u, u"JA1ZZZ"}, std::pair{108u, u"100110"}, std::pair{112u, u"東京都港区"}}) {
        // No messages are pumped between the send and the check, so the answer counts only if the
        // hook ran during the send.
        const std::size_t before = received.size();
        SendText(main, tag, u"", common::ByteCountRule::Characters);
        ASSERT_EQ(received.size(), before + 1) << "the answer must be in before the request returns";
        EXPECT_EQ(received.back(), expected);
    }
    std::vector<standins::RecordLine> copies;
    for (const auto& line : standins::ReadRecord(Record(L"nested.txt"))) {
        if (line.kind == "copydata") copies.push_back(line);
    }
    // Two sends that wrote text and three that asked for it.
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[0].Number(0), 196608);
    EXPECT_EQ(copies[0].Bytes(), "JA1ZZZ");
    EXPECT_EQ(copies[1].Number(1), 10);  // CP932 bytes of 東京都港区
}

TEST_F(StandinsOnWin32, AHungLogbookIsNoAnswer) {
    auto logbook = StartLogbook(L"501", L"hung.txt", L"--hang 12");
    const WindowHandle main = windows.FindWindowByClass(peers::logbook::kLogbookWindowClass);
    ASSERT_NE(main, 0u);
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(SendText(main, 101, u"", common::ByteCountRule::Characters), std::nullopt);
    // Three seconds are allowed on top of the send's own time limit, so a slow machine does not
    // fail the test.
    EXPECT_LT(GetTickCount64() - before, static_cast<ULONGLONG>(platform::kSendTimeoutMs + 3000)) << "the send must give up";
    EXPECT_TRUE(received.empty());
}

}  // namespace
