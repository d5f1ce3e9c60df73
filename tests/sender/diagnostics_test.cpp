// The sender's diagnostics report on the headless shell: F12 (a key the
// window used for nothing, said in its frame's tool tip) opens the report
// window over the sender, saves Quillet診断.txt beside the program, and the
// report tells the target, where posts go, whether the credential store
// answers and the proxy, with neither the stored nor the posting password
// anywhere in it.

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "peers/diagnostics/report_window.h"
#include "sender/sender_diagnostics.h"
#include "sender_fixture.h"

namespace sender_test {
namespace {

class SenderDiagnosticsTest : public SenderTest {
protected:
    diagnostics::ReportWindow& Window() { return app->Diagnostics().Window(); }
    std::u16string Report() { return Window().Text1.Text(); }
    bool Says(std::u16string_view line) { return common::InStr(Report(), line) != 0; }
    std::string SavedBytes() { return test_support::ReadBytes(Folder() / std::filesystem::path(u"Quillet診断.txt")); }
    void OpenReport() {
        Press(sender::kDiagnosticsKey);
        ASSERT_TRUE(Window().Visible());
    }
};

TEST_F(SenderDiagnosticsTest, F12OpensTheReportOverTheSenderAndSavesItBesideTheProgram) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Frame1.ToolTipText(), sender::kDiagnosticsKeyTip);
    EXPECT_NE(common::InStr(Form().Frame1.ToolTipText(), u"F12"), 0u);
    // Shift+F12 is no key of the window.
    Press(sender::kDiagnosticsKey, platform::kShiftMask);
    EXPECT_FALSE(Window().IsLoaded());
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_EQ(Window().Caption(), u"Quillet 診断情報");
    EXPECT_EQ(Window().Owner(), &Form());
    EXPECT_TRUE(Window().TopMost());
    EXPECT_EQ(common::InStr(Report(), u"Quillet 診断情報\r\n"), 1u);
    EXPECT_TRUE(Says(u"プログラム: Quillet 1.05A\r\n"));
    EXPECT_EQ(SavedBytes(), "\xEF\xBB\xBF" + common::ToUtf8(Report()));
    // The window's keys are none of the sender's own (W, D, C, R, P, S).
    for (char key : {'W', 'D', 'C', 'R', 'P', 'S'}) EXPECT_EQ(Window().AccessKeyTarget(key), nullptr) << key;
    Window().Command2.DispatchClick();
    EXPECT_FALSE(Window().IsLoaded());
    // Nothing of the sender changed: its fields and buttons are as they were.
    EXPECT_TRUE(Form().Command1.Enabled());
    EXPECT_TRUE(postingInUse != nullptr && postingInUse->posts == 0);
}

struct TargetCase {
    const char* name;
    const char16_t* commandLine;
    const char16_t* target;
    const char16_t* posting;
};

class SenderDiagnosticsTargets : public SenderDiagnosticsTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SenderDiagnosticsTargets, TheTargetAndWherePostsGo) {
    StoreOwnData();
    ASSERT_TRUE(StartSender(GetParam().commandLine));
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_TRUE(Says(std::u16string(u"投稿先 (TargetMode): ") + GetParam().target + u"\r\n")) << common::ToUtf8(Report());
    EXPECT_TRUE(Says(std::u16string(u"投稿アドレス: ") + GetParam().posting + u"\r\n")) << common::ToUtf8(Report());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SenderDiagnosticsTargets,
    ::testing::Values(TargetCase{"site", u"http://spot.orvane.test/orvane=6=0", u"6 (クラスタサイト)", u"http://spot.orvane.test/orvane/zelk.asp"},
                      TargetCase{"relay", u"http://spot.orvane.test/orvane=1=0", u"1 (中継サービス)", u"http://relay.example/quillet/quillet.cgi"},
                      TargetCase{"board", u"http://board.test/bbs.cgi=3=0", u"3 (掲示板)", u"http://board.test/bbs.cgi"},
                      TargetCase{"nothing_sent", u"http://spot.orvane.test/orvane=2=0", u"2 (送信しない)", u"(この投稿先は送信しません)"}),
    NameOfCase());

TEST_F(SenderDiagnosticsTest, TheCredentialStoreIsSaidReachableOrNotAndTheProxyAsTheSettingsRouteIt) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    hp.facts.proxy = platform::ProxyRoute{};
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_TRUE(Says(u"パスワードの保管場所: 使える (パスワードは保存済み)\r\n"));
    EXPECT_TRUE(Says(u"プロキシ: なし (直接接続)\r\n"));

    hp.credentials.entries.clear();
    hp.facts.proxy = platform::ProxyRoute{platform::ProxyRoute::Kind::Named, u"http://proxy.example:3128"};
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_TRUE(Says(u"パスワードの保管場所: 使える (パスワードはまだ保存されていない)\r\n"));
    EXPECT_TRUE(Says(u"プロキシ: http://proxy.example:3128\r\n"));

    hp.credentials.reachable = false;
    hp.facts.proxy = platform::ProxyRoute{platform::ProxyRoute::Kind::AutoConfig, u"http://wpad.example/proxy.pac"};
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_TRUE(Says(u"パスワードの保管場所: 使えない (入力したパスワードはこの実行中だけ使います)\r\n"));
    EXPECT_TRUE(Says(u"プロキシ: 自動構成スクリプト http://wpad.example/proxy.pac\r\n"));

    hp.facts.proxy.reset();
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_TRUE(Says(u"プロキシ: 不明\r\n"));
}

// The stored password, the one typed into the password field, the relay's
// and a proxy's: none of them, nor a user name of an address, is in the
// report or its file.
TEST_F(SenderDiagnosticsTest, NoPasswordIsInTheReport) {
    StoreOwnData(u"JA1ZZZ", u"1001", u"StoredPw31");
    ASSERT_TRUE(StartSender(u"http://ja1zzz:UrlPw55@spot.orvane.test/orvane=6=0"));
    Form().Text6.SetText(u"TypedPw42");
    hp.facts.proxy = platform::ProxyRoute{platform::ProxyRoute::Kind::Named, platform::WithoutUserInfo(u"http://me:ProxyPw66@proxy.example:3128")};
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    ASSERT_TRUE(Says(u"パスワードの保管場所: 使える (パスワードは保存済み)"));
    for (std::u16string_view secret : {u"StoredPw31", u"TypedPw42", u"UrlPw55", u"ProxyPw66", u"ja1zzz:"}) {
        EXPECT_FALSE(Says(secret)) << common::ToUtf8(secret);
        EXPECT_EQ(SavedBytes().find(common::ToUtf8(secret)), std::string::npos) << common::ToUtf8(secret);
    }
}

TEST_F(SenderDiagnosticsTest, TheRelaysPasswordIsNotInTheReportEither) {
    StoreOwnData();
    posting.prefilledPassword = u"RelayPw88";
    ASSERT_TRUE(StartSender(u"http://spot.orvane.test/orvane=1=0"));
    ASSERT_EQ(Form().Text8.Text(), u"RelayPw88");
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    EXPECT_FALSE(Says(u"RelayPw88"));
    EXPECT_EQ(SavedBytes().find("RelayPw88"), std::string::npos);
}

TEST_F(SenderDiagnosticsTest, TheReportWindowGoesWithTheSender) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    ASSERT_NO_FATAL_FAILURE(OpenReport());
    Press(platform::keys::kEscape);  // Esc in the sender: its normal close
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_FALSE(Window().IsLoaded());
}

}  // namespace
}  // namespace sender_test
