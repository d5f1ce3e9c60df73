// The viewer's diagnostics report on the headless shell: "診断情報" in the
// Help menu opens its window with the report measured at that moment, saves
// it as Zelk診断.txt beside the program, copies it with its button and
// closes with Esc or the main window; the lines tell the site, the last
// page, the feed's health and the watch's files, and no secret is in it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/cp932.h"
#include "peers/diagnostics/report_window.h"
#include "tests/support/temp_folder.h"
#include "viewer/feed/feed_health.h"
#include "viewer/main_window/viewer_diagnostics.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

class ViewerDiagnosticsTest : public ViewerTest {
protected:
    void StartOnTheList() {
        platform::headless::ScriptedPage page{u"Orvane", ListPage(Serials(30, 25))};
        page.refresh = u"30";
        page.httpStatus = 200;
        hp.web.SetPage(kClusterPage, page);
        Store(u"Zelkcfg", u"LastURL", kClusterPage);
        ASSERT_TRUE(StartViewer());
    }
    diagnostics::ReportWindow& Window() { return app->Diagnostics().Window(); }
    std::u16string Report() { return Window().Text1.Text(); }
    bool Says(std::u16string_view line) { return common::InStr(Report(), line) != 0; }
    std::string SavedBytes() { return test_support::ReadBytes(Folder() / std::filesystem::path(u"Zelk診断.txt")); }
};

TEST_F(ViewerDiagnosticsTest, TheHelpMenuItemOpensTheReportSavesItBesideTheProgramAndCopiesIt) {
    hp.shell.SetWallClockStart({2026, 12, 20, 21, 30, 0, 0});
    ASSERT_NO_FATAL_FAILURE(StartOnTheList());
    EXPECT_EQ(Main().SHINDAN.Caption(), u"診断情報");
    EXPECT_EQ(Main().SHINDAN.ParentMenu(), &Main().HLPMNU);
    Main().SHINDAN.DispatchClick();
    ASSERT_TRUE(Window().Visible());
    EXPECT_EQ(Window().Caption(), u"Zelk 診断情報");
    EXPECT_EQ(Window().Owner(), &Main());
    EXPECT_TRUE(Window().Text1.Locked());
    EXPECT_EQ(common::InStr(Report(), u"Zelk 診断情報\r\n作成: 2026/12/20 21:30:00\r\n"), 1u) << common::ToUtf8(Report());
    // The same text beside the program, UTF-8 with its mark; the window says where.
    EXPECT_EQ(SavedBytes(), "\xEF\xBB\xBF" + common::ToUtf8(Report()));
    EXPECT_NE(common::InStr(Window().Label1.Caption(), u"Zelk診断.txt"), 0u);
    EXPECT_NE(common::InStr(Window().Label1.Caption(), u"保存しました"), 0u);

    // The copy button puts the whole report on the clipboard.
    Window().Command1.DispatchClick();
    EXPECT_EQ(hp.clipboard.text, std::optional<std::u16string>(Report()));
    EXPECT_EQ(common::InStr(Window().Label1.Caption(), diagnostics::kCopiedNote), 1u);
    EXPECT_NE(common::InStr(Window().Label1.Caption(), u"保存しました"), 0u);
    // Its access keys are free: neither the menus' nor each other's.
    for (const platform::Control* control : Main().Controls()) {
        if (control->Kind() != platform::ControlKind::MenuItem) continue;
        const auto* item = static_cast<const platform::MenuItem*>(control);
        EXPECT_NE(item->AccessKey(), u'K') << common::ToUtf8(item->Caption());
        EXPECT_NE(item->AccessKey(), u'Q') << common::ToUtf8(item->Caption());
    }
    EXPECT_EQ(Window().AccessKeyTarget('K'), &Window().Command1);
    EXPECT_EQ(Window().AccessKeyTarget('Q'), &Window().Command2);

    hp.driver.PressKey(Window(), platform::keys::kEscape);
    EXPECT_FALSE(Window().IsLoaded());
}

TEST_F(ViewerDiagnosticsTest, TheReportTellsTheSiteTheLastPageTheFeedAndTheWatchAsTheyAreNow) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheList());
    {
        std::ofstream list(Folder() / "MachiList.txt", std::ios::binary);
        list << "7,,,\r\n14,,,\r\n,JA1,,\r\n";
    }
    Main().SHINDAN.DispatchClick();
    EXPECT_TRUE(Says(u"サイトのアドレス (Zelkurl): http://orvane.test\r\n"));
    EXPECT_TRUE(Says(u"投稿アドレス (OrvanespotURL): http://spot.orvane.test/orvane\r\n"));
    EXPECT_TRUE(Says(u"最後のページのアドレス: " + kClusterPage + u"\r\n"));
    EXPECT_TRUE(Says(u"最後のページの HTTP 状態: 200\r\n"));
    EXPECT_TRUE(Says(u"一覧の目印: あり (記録 25 件)\r\n"));
    EXPECT_TRUE(Says(u"フィードの状態: 正常 (最後の一覧ページ 12:00:00、再読み込みの周期 30 秒)\r\n"));
    EXPECT_TRUE(Says(u"待ち受けリスト (MachiList.txt): ある (記録 3 件)\r\n"));
    EXPECT_TRUE(Says(u"リストモード (ListChk): オフ\r\n"));
    EXPECT_TRUE(Says(u"ヒット音のファイル: (設定なし)\r\n"));
    EXPECT_TRUE(Says(u"(書き込める)"));
    EXPECT_TRUE(Says(u"Turbo HAMLOG: 見つからない\r\n"));
    EXPECT_TRUE(Says(u"Ravazivu.EXE (プログラムのフォルダ): ない\r\n"));
    EXPECT_FALSE(Says(u"ブラウザの文書モード"));  // a Windows line
    EXPECT_TRUE(Says(u"リグ: 使わない\r\n"));     // the radio follows no spot by default

    // Measured anew at each opening: the site stops, the report follows.
    hp.web.RemovePage(kClusterPage);
    Main().brwWebBrowser.Refresh();
    hp.shell.DoEvents();
    hp.driver.Wait(5 * 60 * 1000);
    RunLogbook({5, 0, 1, 0});
    hp.facts.windows = true;
    Main().SHINDAN.DispatchClick();
    EXPECT_TRUE(Says(u"一覧の目印: なし (一覧の記録の目印がない)\r\n")) << common::ToUtf8(Report());
    EXPECT_TRUE(Says(u"最後のページの HTTP 状態: 不明\r\n"));
    EXPECT_TRUE(Says(u"フィードの状態: 停止 (一覧ページなしで 5分、失敗したページ 1 回、再読み込みの周期 30 秒)\r\n"));
    EXPECT_TRUE(Says(u"Turbo HAMLOG: 起動している\r\n"));
    EXPECT_TRUE(Says(u"HAMLOG のファイルバージョン: 5.0.1 (501)\r\n"));
    EXPECT_TRUE(Says(u"ブラウザの文書モード: 不明\r\n"));
    EXPECT_TRUE(Says(u"HAMLOG の整合性レベル: 不明\r\n"));
    EXPECT_EQ(SavedBytes(), "\xEF\xBB\xBF" + common::ToUtf8(Report()));
}

TEST_F(ViewerDiagnosticsTest, NoSecretIsInTheReport) {
    // A posting address with a user name and password in it, and the
    // sender's stored password in the same credential store.
    Store(u"Zelkcfg", u"OrvanespotURL", u"http://ja1zlk:PostPw77@spot.orvane.test/orvane?Password=PostPw77");
    hp.credentials.entries[u"Quillet for Zelk/Tolp: site posting password"] = u"Stored99";
    ASSERT_NO_FATAL_FAILURE(StartOnTheList());
    Main().SHINDAN.DispatchClick();
    ASSERT_TRUE(Says(u"投稿アドレス (OrvanespotURL): http://spot.orvane.test/orvane?Password=\r\n")) << common::ToUtf8(Report());
    for (std::u16string_view secret : {u"PostPw77", u"Stored99", u"ja1zlk:"}) {
        EXPECT_FALSE(Says(secret)) << common::ToUtf8(secret);
        EXPECT_EQ(SavedBytes().find(common::ToUtf8(secret)), std::string::npos) << common::ToUtf8(secret);
    }
}

TEST_F(ViewerDiagnosticsTest, AFolderThatCannotBeWrittenIsSaidInTheReportAndTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheList());
    hp.environment.programFolder = Folder().u16string() + u"/gone";
    Main().SHINDAN.DispatchClick();
    EXPECT_TRUE(Says(u"フォルダへの書き込み: できない (設定が保存されません)\r\n"));
    EXPECT_NE(common::InStr(Window().Label1.Caption(), u"保存できませんでした"), 0u);
    // The main window's closing takes the report window with it.
    Main().DispatchClose();
    EXPECT_FALSE(Window().IsLoaded());
}

}  // namespace
}  // namespace shell_test
