// The roads of a spot on Windows, under Wine: the real viewer on the Win32
// shell in this process and the outside programs as separate processes that
// speak real WM_COPYDATA. Wine has no browser engine here (the control shows
// no documents), so the viewer's page path is fed by a page engine of this
// test that serves the stand-in site's real list page text, rendered by the
// site's own page code from its state; everything from the page's body on is
// the viewer's own: OnPageComplete, the Last-N list, the watch, the alert.
// The post road has QUILLET.exe, started by the viewer's menu, post to the
// running stand-in site over WinHTTP; the test's page engine then fetches
// the site's list page over HTTP too.

#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/cp932.h"
#include "common/deployment.h"
#include "common/text.h"
#include "platform/browser.h"
#include "platform/win32/wide_text.h"
#include "sender/site_password.h"
#include "tests/sender/posting/live_site.h"
#include "tests/e2e/win32/sender_window.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_state.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/app/viewer_app.h"
#include "viewer/watch/mail_alert.h"

namespace {

using e2e_win32::ThisFolder;

using platform::win32::FromWide;
using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadWholeFile;

constexpr char16_t kListAddress[] = u"http://orvane.example/cluster/ORVANE.HTML";

// The stand-in site's list page as the browser would show it: each load
// renders the site's current state, or, with `live` set, fetches the page
// from the running stand-in site over HTTP; the body's inner HTML is what
// the control hands the viewer. Loads finish from the event loop, as a real
// engine's do.
class SitePages : public platform::BrowserEngine {
public:
    explicit SitePages(platform::Browser& browser) : browser_(browser) {}
    standin::SiteState site{250001};
    platform::HttpClient* live = nullptr;
    int loaded = 0;

    void Navigate(const std::u16string& address) override {
        address_ = address;
        pending_ = true;
    }
    void Refresh() override { pending_ = true; }
    void Stop() override {}
    bool GoBack() override { return false; }
    bool GoForward() override { return false; }
    std::optional<std::u16string> BodyInnerHtml() override { return body_; }
    void SetScriptsEnabled(bool) override {}
    void Focus() override {}

    // The pending load, if any, completes now.
    void Deliver() {
        if (!pending_) return;
        pending_ = false;
        std::u16string page;
        if (live != nullptr) {
            const platform::HttpResult answer = live->Fetch(address_);
            if (const platform::HttpResponse* response = platform::AnswerOf(answer)) page = common::DecodeCp932(response->body);
        } else {
            page = standin::RenderListPage(site, standin::ListLanguage::Japanese, 0, 40);
        }
        if (page.find(u"<BODY") == std::u16string::npos) page = u"<BODY>NOT FOUND</BODY>";
        const std::size_t open = page.find(u'>', page.find(u"<BODY"));
        body_ = page.substr(open + 1, page.rfind(u"</BODY>") - open - 1);
        browser_.DispatchLoadStarted();
        browser_.DispatchPageLoaded(address_);
        ++loaded;
    }

private:
    platform::Browser& browser_;
    std::u16string address_;
    std::optional<std::u16string> body_;
    bool pending_ = false;
};

standin::Spot SpotOf(const std::u16string& call, const std::u16string& freq) {
    standin::Spot spot;
    spot.time = {2026, 12, 20, 13, 5};
    spot.freq = freq;
    spot.callTo = call;
    spot.qth = u"100110";
    spot.qthName = u"札幌市中央区";
    spot.qthNameEnglish = u"Sapporo";
    spot.mode = u"CW";
    spot.comments = u"599";
    spot.callFrom = u"JA1ZLK";
    return spot;
}

class RoadsOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk roads " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        win32_.environment.folder = FromWide(folder_);
    }
    void TearDown() override {
        // The notification tool that zelk started ends on its close message.
        if (HWND tool = FindWindowW(nullptr, L"Tolpお知らせツール")) {
            PostMessageW(tool, WM_CLOSE, 0, 0);
            PumpUntil(win32_.shell, [] { return FindWindowW(nullptr, L"Tolpお知らせツール") == nullptr; }, 10000);
        }
        app_.reset();
        if (quillet_ != nullptr) {
            // A quillet left by a failed road must not outlive its test.
            if (WaitForSingleObject(quillet_, 0) == WAIT_TIMEOUT) TerminateProcess(quillet_, 99);
            WaitForSingleObject(quillet_, 5000);
            CloseHandle(quillet_);
        }
        for (const wchar_t* name : {L"\\Zelk.INI", L"\\MachiList.txt", L"\\Zelkhlt_dat.TXT", L"\\QTC.HTML", L"\\Ravazivu-outbox.txt",
                                    L"\\Ravazivu.EXE", L"\\QUILLET.exe", L"\\QUILLETcfg.ini"}) {
            for (int i = 0; i < 50 && GetFileAttributesW((folder_ + name).c_str()) != INVALID_FILE_ATTRIBUTES &&
                            !DeleteFileW((folder_ + name).c_str());
                 ++i) {
                Sleep(100);
            }
        }
        RemoveDirectoryW(folder_.c_str());
    }

    void WriteFile(const std::wstring& name, const std::string& bytes) {
        HANDLE file = CreateFileW((folder_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    // zelk with its settings, its first page and one more, so the spots of
    // the page after are new.
    void StartViewer(const std::string& settings, const std::u16string& commandLine) {
        WriteFile(L"Zelk.INI", "[Zelkcfg]\r\nLastURL=" + common::ToUtf8(kListAddress) + "\r\n" + settings);
        win32_.environment.commandLine = commandLine;
        app_ = std::make_unique<viewer::ViewerApp>(win32_.Bundle(),
                                                   common::BuiltInDeployment());
        ASSERT_TRUE(app_->Start());
        platform::Browser& browser = app_->MainWindow().brwWebBrowser;
        pages_ = std::make_unique<SitePages>(browser);
        // A full list page: a first page with fewer than 25 spots keeps the
        // list in its first-fill state.
        for (int i = 10; i < 40; ++i) pages_->site.AddSpot(SpotOf(u"JA1A" + common::ToText(i), u"7003.0"));
        pages_->site.AddSpot(SpotOf(u"JA1OLD", u"7003.0"));
        browser.AttachEngine(pages_.get());
        browser.Navigate(kListAddress);
        LoadPage();
        ASSERT_EQ(app_->MainWindow().MSFlexGrid1.TextMatrix(1, 2), u"JA1OLD");
        pages_->site.AddSpot(SpotOf(u"JA1OLE", u"7004.0"));
        app_->MainWindow().brwWebBrowser.Refresh();
        LoadPage();
    }

    void LoadPage() {
        const int before = pages_->loaded;
        ASSERT_TRUE(PumpUntil(win32_.shell, [&] {
            pages_->Deliver();
            return pages_->loaded > before;
        }));
        win32_.shell.DoEvents();
    }

    std::string ReadFolderFile(const wchar_t* name) { return ReadWholeFile(folder_ + name); }

    // zelk on the running stand-in site, QUILLET.exe beside it: its first
    // page and one more, so the spots of the page after are new.
    void StartViewerOnTheSite(const std::u16string& base) {
        const std::wstring quillet = folder_ + L"\\QUILLET.exe";
        ASSERT_TRUE(CopyFileW(platform::win32::testing::UnixPathUnderWine(QUILLET_EXE_PATH).c_str(), quillet.c_str(), FALSE));
        const std::string site = common::ToUtf8(base);
        WriteFile(L"Zelk.INI", "[Zelkcfg]\r\nZelkurl=" + site + "\r\nOrvanespotURL=" + site + "/orvane\r\nLastURL=" + site +
                                   "/cluster/ORVANE.HTML\r\n");
        app_ = std::make_unique<viewer::ViewerApp>(win32_.Bundle(),
                                                   common::DeploymentSettings{base, base + u"/orvane"});
        ASSERT_TRUE(app_->Start());
        platform::Browser& browser = app_->MainWindow().brwWebBrowser;
        pages_ = std::make_unique<SitePages>(browser);
        pages_->live = &win32_.http;
        browser.AttachEngine(pages_.get());
        browser.Navigate(base + u"/cluster/ORVANE.HTML");
        ASSERT_NO_FATAL_FAILURE(LoadPage());
        ASSERT_FALSE(app_->MainWindow().MSFlexGrid1.TextMatrix(1, 2).empty()) << "the site's first page is not in the grid";
        app_->MainWindow().brwWebBrowser.Refresh();
        ASSERT_NO_FATAL_FAILURE(LoadPage());
    }

    // The site's list page as anyone fetches it holds a spot from our own call to `call`.
    bool SiteListHolds(const std::u16string& base, const std::u16string& call) {
        return !posting_test::ListedSpots(win32_.http, base, u"JA1ZLK", call).empty();
    }

    std::wstring folder_;
    e2e_win32::Win32Facilities win32_{viewer::kViewerIdentity.windowClass};
    std::unique_ptr<viewer::ViewerApp> app_;
    std::unique_ptr<SitePages> pages_;
    HANDLE quillet_ = nullptr;
};

// Watch → alert: a spot of the station on the watch list comes with the next
// page; zelk starts the notification tool from its folder (a process of its
// own), hands it the mail by WM_COPYDATA, and writes the hit-log line.
TEST_F(RoadsOnWin32, AWatchedSpotOnTheSitesPageMailsThroughTheToolAndLogsTheHit) {
    const std::wstring tool = ThisFolder() + L"\\..\\..\\..\\tools\\standins\\notifier\\Ravazivu.EXE";
    ASSERT_TRUE(CopyFileW(tool.c_str(), (folder_ + L"\\Ravazivu.EXE").c_str(), FALSE)) << "no stand-in tool";
    WriteFile(L"MachiList.txt", ",JA1WTC,,\r\n");
    ASSERT_NO_FATAL_FAILURE(StartViewer("[MailConfig]\r\nListChk=1\r\nChkout=Mail\r\n", u"-M"));

    pages_->site.AddSpot(SpotOf(u"JA1WTC", u"7026.0"));
    app_->MainWindow().brwWebBrowser.Refresh();
    ASSERT_NO_FATAL_FAILURE(LoadPage());
    EXPECT_EQ(app_->MainWindow().MSFlexGrid1.TextMatrix(1, 2), u"JA1WTC");

    ASSERT_TRUE(PumpUntil(win32_.shell, [&] { return ReadFolderFile(L"\\Ravazivu-outbox.txt").find(".\n") != std::string::npos; }, 20000))
        << "no mail reached the tool";
    const std::string mail = ReadFolderFile(L"\\Ravazivu-outbox.txt");
    EXPECT_NE(mail.find("Subject: QRV!>JA1WTC 7.0260\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find(" JA1WTC 7.0260 CW " + common::ToUtf8(u"札幌市中央区") + " 100110\n"), std::string::npos) << mail;

    const std::string log = ReadFolderFile(L"\\Zelkhlt_dat.TXT");
    EXPECT_NE(log.find("JST--> 13:05 JA1WTC 7.0260 CW " + common::EncodeCp932(u"札幌市中央区") + " 100110\r\n"), std::string::npos)
        << log;
}

// Post → site → grid: "Post Info(&P)" starts QUILLET.exe (a process of its
// own); the mode, the password and the spot are typed into it as key
// messages; Alt+W posts over WinHTTP to the running site, whose list page
// then holds the spot; the viewer's next page, fetched from the site, shows
// it in the Last-N list as new; quillet's delete takes it off the site.
TEST_F(RoadsOnWin32, APostFromQuilletReachesTheSiteAndTheGridAsNewAndIsDeletedAgain) {
    using platform::win32::testing::PostClick;
    using platform::win32::testing::PostKeyPress;
    using platform::win32::testing::PostTyped;
    using platform::win32::testing::TextOf;
    const std::u16string base = posting_test::StandinBase();
    ASSERT_FALSE(base.empty()) << "the stand-in site is not running";
    // The password comes from its field alone, not from an earlier run's store.
    CredDeleteW(platform::win32::ToWide(sender::kPasswordEntry).c_str(), CRED_TYPE_GENERIC, 0);
    WriteFile(L"QUILLETcfg.ini", "[MyInfo]\r\nMyCall=JA1ZLK\r\nMyQTH=100110\r\n");
    ASSERT_NO_FATAL_FAILURE(StartViewerOnTheSite(base));
    ASSERT_FALSE(SiteListHolds(base, u"JA1RDW"));

    // A click on "Post Info(&P)" arrives as its menu command.
    HWND viewerWindow = win32_.shell.NativeWindowOf(app_->MainWindow());
    PostMessageW(viewerWindow, WM_COMMAND, GetMenuItemID(GetMenu(viewerWindow), 8), 0);
    HWND sender = nullptr;
    e2e_win32::SenderControls fields;
    ASSERT_TRUE(PumpUntil(
        win32_.shell,
        [&] {
            sender = FindWindowW(nullptr, e2e_win32::kSenderTitle);
            return sender != nullptr && IsWindowVisible(sender) && (fields = e2e_win32::ControlsOfSender(sender)).password != nullptr;
        },
        60000))
        << "quillet did not open";
    DWORD process = 0;
    GetWindowThreadProcessId(sender, &process);
    ASSERT_NE(process, GetCurrentProcessId());
    quillet_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process);
    ASSERT_NE(quillet_, nullptr);
    // Own call and own location come from QUILLETcfg.ini.
    EXPECT_EQ(TextOf(fields.ownCall), L"JA1ZLK");
    EXPECT_EQ(TextOf(fields.ownLocation), L"100110");

    const auto shown = [&] {
        std::string texts;
        for (HWND field : {fields.frequency, fields.call, fields.code, fields.ownCall, fields.ownLocation, fields.password}) {
            texts += "[" + common::ToUtf8(platform::win32::FromWide(TextOf(field))) + "]";
        }
        return texts;
    };
    // The characters of posted keys are made by quillet's message loop and
    // queued behind what is posted already: each field is seen to show its
    // text before the next key moves on.
    const auto typeInto = [&](HWND field, const std::wstring& text, const std::wstring& shows) {
        PostTyped(field, text);
        return PumpUntil(win32_.shell, [&] { return TextOf(field) == shows; }, 10000);
    };
    // From the own location the mode list is next in the tab order; CW is its second mode.
    PostClick(fields.ownLocation);
    PostKeyPress(fields.ownLocation, VK_TAB);
    PostKeyPress(fields.modeList, VK_DOWN);
    PostKeyPress(fields.modeList, VK_DOWN);
    ASSERT_TRUE(PumpUntil(win32_.shell, [&] { return SendMessageW(fields.modeList, CB_GETCURSEL, 0, 0) == 2; }, 10000)) << "no mode chosen";
    // The password field takes letters and digits only.
    const std::wstring password = platform::win32::ToWide(common::FromUtf8(ROADS_SITE_PASSWORD));
    PostClick(fields.password);
    ASSERT_TRUE(typeInto(fields.password, password, password)) << shown();
    PostKeyPress(fields.password, VK_F1);
    ASSERT_TRUE(typeInto(fields.frequency, L"7026.0", L"7026.0")) << shown();
    PostKeyPress(fields.frequency, VK_F2);
    ASSERT_TRUE(typeInto(fields.call, L"ja1rdw", L"JA1RDW")) << "the call field upper-cases: " << shown();
    PostKeyPress(fields.call, VK_F3);
    ASSERT_TRUE(typeInto(fields.code, L"100110", L"100110")) << shown();
    EXPECT_TRUE(IsWindowEnabled(fields.write)) << "own call, own location and password make the write button";

    PostKeyPress(fields.code, 'W', true);
    ASSERT_TRUE(PumpUntil(win32_.shell, [&] { return SiteListHolds(base, u"JA1RDW"); }, 30000)) << "the post did not reach the site";
    ASSERT_TRUE(PumpUntil(win32_.shell, [&] { return TextOf(fields.write) == L"書込み成功"; }, 10000)) << TextOf(fields.write).size();
    EXPECT_TRUE(IsWindowEnabled(fields.erase));

    app_->MainWindow().brwWebBrowser.Refresh();
    ASSERT_NO_FATAL_FAILURE(LoadPage());
    platform::Grid& grid = app_->MainWindow().MSFlexGrid1;
    EXPECT_EQ(grid.TextMatrix(1, 2), u"JA1RDW");
    EXPECT_EQ(grid.TextMatrix(1, 1), u"7026.0");
    EXPECT_EQ(grid.TextMatrix(1, 5), u"CW");
    EXPECT_EQ(grid.TextMatrix(1, 7), u"JA1ZLK");
    EXPECT_EQ(grid.CellBackColor(1, 2), viewer::kNewRowBack) << "the posted spot is new";
    EXPECT_NE(grid.CellBackColor(2, 2), viewer::kNewRowBack) << "the spots seen before are not";

    PostKeyPress(fields.code, 'D', true);
    EXPECT_TRUE(PumpUntil(win32_.shell, [&] { return !SiteListHolds(base, u"JA1RDW"); }, 30000)) << "the delete did not take the spot away";
    EXPECT_TRUE(PumpUntil(win32_.shell, [&] { return TextOf(fields.erase) == L"削除成功"; }, 10000));

    PostKeyPress(fields.code, VK_ESCAPE);
    EXPECT_EQ(WaitForSingleObject(quillet_, 30000), WAIT_OBJECT_0) << "quillet did not close";
    const std::string saved = ReadFolderFile(L"\\QUILLETcfg.ini");
    EXPECT_EQ(saved.find(ROADS_SITE_PASSWORD), std::string::npos) << "the password stays out of the settings file";
    EXPECT_EQ(win32_.credentials.ReadCredential(sender::kPasswordEntry).secret, common::FromUtf8(ROADS_SITE_PASSWORD))
        << "quillet keeps the typed password in the credential store";
    CredDeleteW(platform::win32::ToWide(sender::kPasswordEntry).c_str(), CRED_TYPE_GENERIC, 0);
}

}  // namespace
