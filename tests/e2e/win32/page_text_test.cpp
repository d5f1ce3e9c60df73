// The system's browser control on the stand-in site's list page: the body text the
// viewer reads (announcement capture, list parser) holds the tags exactly as
// it matches them, both in the control's default document mode and on a
// page that opts into a newer one; and Tab inside a page stays in the page.
//
// Wine here has no engine that renders documents, so the test skips itself
// there. On Windows 10 or 11 (a person settles it so):
//   1. build here: cmake --preset win64 && cmake --build --preset win64
//   2. copy build/win64/tests/e2e/win32/zelk_page_text_win32_test.exe into a
//      writable folder of a normal (not elevated) account, e.g. the Desktop;
//   3. run it from a command prompt; expect "[  PASSED  ]" for every test
//      and no "SKIPPED". It serves the stand-in site's list page on
//      127.0.0.1 itself (Windows may ask once whether to allow it: local only).
// A failure names the text the control gave, so the serialisation can be
// compared with what the viewer matches ("<ANNAUNCE>", "<LINESTART>",
// "<A href=/help", "<BR>").

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/cp932.h"
#include "common/text.h"
#include "platform/browser.h"
#include "platform/forms.h"
#include "platform/win32/browser.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_state.h"

namespace {

using namespace platform;
using platform::win32::Win32Shell;
using platform::win32::testing::PumpUntil;

// An announcement as the administrator writes it: a help link and a line break.
constexpr char kAnnouncement[] = "本日の運用は<A href=/help/>ヘルプ</A>をご覧ください<BR>以上";

struct PageForm : Form {
    explicit PageForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {
        Move(0, 0, 9000, 7000);
        brwWebBrowser.Move(0, 0, 8000, 5000);
        Text1.Move(0, 5200, 2000, 300);
        SetKeyPreview(true);
    }
    Browser brwWebBrowser{*this, u"brwWebBrowser"};
    TextBox Text1{*this, u"Text1"};
};

// One page over HTTP on 127.0.0.1, the same bytes for every request, as the
// stand-in site sends its list pages (CP932).
class OnePageServer {
public:
    explicit OnePageServer(std::string body) : body_(std::move(body)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof(address);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 8) != 0) return;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OnePageServer() {
        closesocket(listener_);  // ends accept
        if (thread_.joinable()) thread_.join();
        WSACleanup();
    }
    int Port() const { return port_; }

private:
    void Serve() {
        for (;;) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            char request[4096];
            std::string head;
            int read = 0;
            while (head.find("\r\n\r\n") == std::string::npos && (read = recv(client, request, sizeof(request), 0)) > 0) head.append(request, read);
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=Shift_JIS\r\nContent-Length: " +
                                       std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            send(client, answer.data(), static_cast<int>(answer.size()), 0);
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }
    std::string body_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread thread_;
};

std::string ListPageBytes() {
    standin::SiteState state(250001);
    const standin::SiteTime now{2026, 12, 20, 13, 0};
    state.SetAnnouncement(common::FromUtf8(kAnnouncement), now);
    standin::Spot spot;
    spot.time = now;
    spot.freq = u"7025.0";
    spot.callTo = u"JA1ZZZ";
    spot.qth = u"100110";
    spot.qthName = u"東京都港区";
    spot.qthNameEnglish = u"Minato-ku";
    spot.mode = u"CW";
    spot.comments = u"599";
    spot.callFrom = u"JA1ZLK";
    state.AddSpot(spot);
    return common::EncodeCp932(standin::RenderListPage(state, standin::ListLanguage::Japanese, 0, 40));
}

class PageText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(site.Port(), 0);
        base = u"http://127.0.0.1:" + common::FromUtf8(std::to_string(site.Port()));
        form.brwWebBrowser.onDownloadComplete = [this] { ++completes; };
        form.Show();
        if (form.brwWebBrowser.Engine() == nullptr) GTEST_SKIP() << "no browser control on this system";
        // Wine's control is made but shows no documents: nothing to read there.
        form.brwWebBrowser.Navigate(u"about:blank");
        ASSERT_TRUE(PumpUntil(shell, [this] { return completes > 0; }, 20000));
        if (!form.brwWebBrowser.BodyInnerHtml()) GTEST_SKIP() << "the browser control renders no documents here (Wine); run this on Windows";
    }

    // The body text once the page at `address` has completed.
    std::u16string Load(const std::u16string& address) {
        const int before = completes;
        form.brwWebBrowser.Navigate(address);
        EXPECT_TRUE(PumpUntil(shell, [&] { return completes > before && form.brwWebBrowser.BodyInnerHtml().has_value(); }, 20000));
        return form.brwWebBrowser.BodyInnerHtml().value_or(u"");
    }

    static void ExpectTheViewersTags(const std::u16string& body) {
        const std::string shown = common::ToUtf8(body);
        EXPECT_NE(body.find(u"<ANNAUNCE>"), std::u16string::npos) << shown;
        EXPECT_NE(body.find(u"<LINESTART>"), std::u16string::npos) << shown;
        EXPECT_NE(body.find(u"<A href=/help"), std::u16string::npos) << shown;
        EXPECT_NE(body.find(u"<BR>"), std::u16string::npos) << shown;
    }

    OnePageServer site{ListPageBytes()};
    Win32Shell shell;
    PageForm form{shell};
    std::u16string base;
    int completes = 0;
};

TEST_F(PageText, TheListPageInTheControlsDefaultModeHoldsTheTagsAsTheViewerMatchesThem) {
    ExpectTheViewersTags(Load(base + u"/cluster/ORVANE.HTML"));
}

TEST_F(PageText, APageThatOptsIntoANewerModeComesInTheSameOldForm) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zelk_newer_mode.html";
    {
        std::ofstream page(std::filesystem::path(path), std::ios::binary);
        page << "<!DOCTYPE html><html><head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\"><meta charset=\"utf-8\"></head><body>"
             << "<linestart><!--250060--></linestart><annaunce>" << kAnnouncement << "</annaunce></body></html>";
    }
    std::u16string address = u"file:///";
    for (wchar_t ch : path) address.push_back(ch == L'\\' ? u'/' : static_cast<char16_t>(ch));
    ExpectTheViewersTags(Load(address));
    DeleteFileW(path.c_str());
}

TEST_F(PageText, TabInsideThePageMovesBetweenItsLinksBeforeLeavingIt) {
    Load(base + u"/cluster/ORVANE.HTML");
    form.brwWebBrowser.SetFocus();
    ASSERT_TRUE(PumpUntil(shell, [&] { return form.ActiveControl() == &form.brwWebBrowser; }));
    // The key as the keyboard delivers it, to the window that has the focus inside the page.
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, platform::win32::testing::KeyData(VK_TAB), GetTickCount(), {}};
    shell.ProcessMessage(tab);
    shell.DoEvents();
    EXPECT_EQ(form.ActiveControl(), &form.brwWebBrowser) << "the list page has links: the first Tab stays in the page";
}

}  // namespace
