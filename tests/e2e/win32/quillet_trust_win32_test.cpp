// The sender on the Windows shell, in process, posting over WinHTTP to the
// Linux stand-in site that a CTest fixture runs: a doubtful spot asks in the
// system's message box with No as its default button, No sends nothing and
// Yes posts it; F12 shows the sender's diagnostics window over its own.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "common/cp932.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/environment.h"
#include "platform/headless/media_control.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/http_client.h"
#include "platform/win32/shell.h"
#include "platform/win32/system_facts.h"
#include "platform/win32/tcp_stream.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_services.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/sender_diagnostics.h"
#include "sender/site_password.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using platform::win32::testing::PumpUntil;

// Gives the address in the first line of the file the fixture writes, without trailing carriage
// returns or blanks. A missing or empty file gives an empty string, which SetUp reports as a
// failure.
std::u16string StandinBase() {
    std::ifstream file(POSTING_STANDIN_ADDRESS_FILE);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return common::FromUtf8(line);
}

// What the system's message box of the sender showed, and how it answered.
struct BoxAnswer {
    // The members are static because a timer callback gets no pointer to an object of the
    // caller's.
    static inline std::wstring text;
    static inline int defaultButton = 0;
    static inline int press = 0;
    // Runs while the click that raised the box is still waiting: the box has a message loop of its
    // own, and that loop dispatches the timer. If the box is not up yet, the timer is left running
    // and looks again at its next tick.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = FindWindowW(L"#32770", L"Quillet");
        if (box == nullptr) return;
        // Stopped before anything else, so one Arm gives one answer. The timer belongs to no
        // window, so it is known only by the id passed in here.
        KillTimer(nullptr, id);
        wchar_t shown[1024] = {};
        // 0xFFFF is the control id under which a system message box holds its text.
        GetDlgItemTextW(box, 0xFFFF, shown, 1024);
        text = shown;
        // The default button: the push button drawn as the default, which
        // has the focus when the box comes up (Enter presses it).
        defaultButton = 0;
        for (int button : {IDYES, IDNO}) {
            HWND item = GetDlgItem(box, button);
            // The low four bits of a button's style hold its type; the other bits are masked off
            // before comparing.
            const bool drawnDefault = (GetWindowLongW(item, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
            if (drawnDefault && GetFocus() == item) defaultButton = button;
        }
        // This is the message a clicked button sends to its dialog. It is posted, so Tick returns
        // before the box starts to close.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, press)));
    }
    // Has to be called before the click, which does not return until the box is answered. Clearing
    // the old values keeps an earlier box from passing for a new one: text stays empty if no box
    // comes up.
    static void Arm(int answer) {
        text.clear();
        defaultButton = 0;
        press = answer;
        SetTimer(nullptr, 0, 50, &Tick);
    }
};

class QuilletTrustOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = StandinBase();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a site
        // to post to.
        ASSERT_FALSE(base_.empty()) << "the stand-in site is not running";
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"quillet trust " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        common::SettingsStore settings(Folder(), u"QUILLETcfg.ini");
        settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
        settings.WriteSetting(u"MyInfo", u"MyQTH", u"100110");
        credentials_.entries[std::u16string(sender::kPasswordEntry)] = u"orvane-pw";
        environment_.programFolder = Folder();
        environment_.commandLine = base_ + u"/orvane=6=0";
        app_ = std::make_unique<sender::SenderApp>(
            platform::Platform{shell_, dialogs_, environment_, clipboard_, windows_, media_, credentials_, http_, tcp_, facts_},
            common::BuildVersion{1, 0, 0}, common::BuiltInSenderDeployment());
        ASSERT_TRUE(app_->Start());
        shell_.DoEvents();
    }
    void TearDown() override {
        app_.reset();
        // The second file is the report that F12 writes. Deleting a file that a test never made
        // simply fails, and the folder must be empty before it can be removed.
        for (const wchar_t* name : {L"QUILLETcfg.ini", L"Quillet診断.txt"}) DeleteFileW((folder_ + L"\\" + name).c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::u16string Folder() const { return platform::win32::FromWide(folder_); }
    sender::QuilletForm& Form() { return app_->MainWindow(); }
    HWND Native(const platform::Control& control) { return shell_.NativeControl(control); }

    // Asks the site itself through a separate client, so the result does not rest on what the
    // sender says it posted. The page is decoded from CP932, and the call must fill the whole
    // CALLSIGNTO element. A fetch without an answer also gives false.
    bool SiteHolds(std::u16string_view call) {
        platform::win32::WinHttpClient reader;
        const platform::HttpResult result = reader.Fetch(base_ + u"/cluster/ORVANE.HTML");
        const platform::HttpResponse* page = platform::AnswerOf(result);
        return page != nullptr && common::DecodeCp932(page->body).find(u"<CALLSIGNTO>" + std::u16string(call) + u"</CALLSIGNTO>") != std::u16string::npos;
    }

    std::u16string base_;
    std::wstring folder_;
    platform::win32::Win32Shell shell_;
    platform::win32::Win32Dialogs dialogs_{shell_};
    platform::headless::HeadlessEnvironment environment_;
    platform::win32::Win32Clipboard clipboard_{shell_};
    platform::win32::Win32WindowServices windows_;
    platform::headless::HeadlessMedia media_{[] { return std::int64_t{0}; }};
    platform::headless::MemoryCredentialStore credentials_;
    platform::win32::WinHttpClient http_;
    platform::win32::Win32SystemFacts facts_;
    platform::win32::WinsockTcpConnector tcp_;
    std::unique_ptr<sender::SenderApp> app_;
};

TEST_F(QuilletTrustOnWin32, ADoubtfulSpotAsksWithNoAsTheDefaultAndOnlyYesPostsIt) {
    Form().Combo3.UserSelectItem(2);  // CW
    Form().Text1.SetText(u"7.3");     // 7300.0 kHz, above the 7 MHz band
    Form().Text2.SetText(u"JA1WQZ");
    shell_.DoEvents();

    BoxAnswer::Arm(IDNO);
    // BM_CLICK is sent, so this line returns only after the box has been shown, answered by Tick
    // and acted upon. The checks below need no further pumping.
    SendMessageW(Native(Form().Command1), BM_CLICK, 0, 0);
    EXPECT_NE(BoxAnswer::text.find(L"7300.0 kHz"), std::wstring::npos) << common::ToUtf8(platform::win32::FromWide(BoxAnswer::text));
    EXPECT_EQ(BoxAnswer::defaultButton, IDNO);
    EXPECT_FALSE(SiteHolds(u"JA1WQZ"));
    // After No the button must be enabled with its first caption again, or the second click below
    // could not post.
    EXPECT_TRUE(IsWindowEnabled(Native(Form().Command1)));
    EXPECT_EQ(platform::win32::testing::TextOf(Native(Form().Command1)), L"書き込み(&W)");

    // Armed anew because Tick stopped the first timer.
    BoxAnswer::Arm(IDYES);
    SendMessageW(Native(Form().Command1), BM_CLICK, 0, 0);
    // Arm emptied the text, so text here proves that the second click asked again and that the
    // earlier No was not remembered.
    EXPECT_FALSE(BoxAnswer::text.empty());
    EXPECT_TRUE(SiteHolds(u"JA1WQZ"));
    EXPECT_EQ(Form().Command1.Caption(), u"書込み成功");
}

TEST_F(QuilletTrustOnWin32, F12ShowsTheReportOverTheSenderWithoutThePassword) {
    HWND field = Native(Form().Text1);
    SetFocus(field);
    shell_.DoEvents();
    platform::win32::testing::PostKeyPress(field, VK_F12);
    diagnostics::ReportWindow& report = app_->Diagnostics().Window();
    // The key press was only posted; the report opens while this wait pumps the messages.
    ASSERT_TRUE(PumpUntil(shell_, [&] { return report.Visible(); }));
    HWND shown = FindWindowW(nullptr, L"Quillet 診断情報");
    ASSERT_NE(shown, nullptr);
    // The sender's own window is topmost, so a report without this style would lie beneath it.
    EXPECT_NE(GetWindowLongW(shown, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    const std::u16string body = report.Text1.Text();
    // The posting address comes from the command line: the part before the first "=" is kept and
    // the page name added, so base/orvane=6=0 becomes base/orvane/zelk.asp.
    EXPECT_NE(body.find(u"投稿アドレス: " + base_ + u"/orvane/zelk.asp\r\n"), std::u16string::npos) << common::ToUtf8(body);
    EXPECT_NE(body.find(u"プロキシ: "), std::u16string::npos);
    // The proxy line must be there and must not read "unknown" (不明).
    EXPECT_EQ(body.find(u"プロキシ: 不明"), std::u16string::npos);
    // This is the password SetUp stored, so the check would catch it anywhere in the report.
    EXPECT_EQ(body.find(u"orvane-pw"), std::u16string::npos);
    // The file must match the window's text byte for byte as UTF-8, after the three-byte byte
    // order mark.
    EXPECT_EQ(platform::win32::testing::ReadWholeFile(folder_ + L"\\Quillet診断.txt"), "\xEF\xBB\xBF" + common::ToUtf8(body));
}

}  // namespace
