// The diagnostics report's shared parts: its text, addresses fit to show,
// the version text, the folder's write probe, the saved file, and the
// lines every program measures of itself and of the programs it talks to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "peers/diagnostics/report.h"
#include "platform/headless/platform.h"
#include "tests/support/temp_folder.h"

namespace {

using diagnostics::Report;
using diagnostics::ReportSection;

TEST(DiagnosticsReport, TheTextHasTheTitleTheMomentAndEachSectionsLines) {
    Report report{u"Zelk 診断情報", {}};
    ReportSection first{u"プログラム", {}};
    first.Add(u"プログラム", u"Zelk 1.00");
    first.AddMeasured(u"OS", std::nullopt);
    report.sections.push_back(first);
    report.sections.push_back(ReportSection{u"Zelk", {{u"一覧の目印", u"あり"}}});
    EXPECT_EQ(diagnostics::ReportText(report, {2027, 1, 2, 3, 4, 5, 0}),
              u"Zelk 診断情報\r\n作成: 2027/01/02 03:04:05\r\n"
              u"\r\n[プログラム]\r\nプログラム: Zelk 1.00\r\nOS: 不明\r\n"
              u"\r\n[Zelk]\r\n一覧の目印: あり\r\n");
}

TEST(DiagnosticsReport, AddressesLoseUserNamesPasswordsAndPasswordValues) {
    struct Case {
        const char16_t* address;
        const char16_t* shown;
    };
    for (const Case& c : std::vector<Case>{
             {u"http://orvane.example", u"http://orvane.example"},
             {u"http://ja1zlk:s3cret@spot.example:8080/orvane", u"http://spot.example:8080/orvane"},
             {u"https://user@relay.example/quillet/quillet.cgi", u"https://relay.example/quillet/quillet.cgi"},
             {u"http://spot.example/zelk.asp?CallSignFrom=JA1ZLK&Password=s3cret&Menu=SUBMIT",
              u"http://spot.example/zelk.asp?CallSignFrom=JA1ZLK&Password=&Menu=SUBMIT"},
             {u"http://relay.example/q.cgi?call=JA1ABC&password=rly&submit", u"http://relay.example/q.cgi?call=JA1ABC&password=&submit"},
             {u"http://orvane.example/search.asp?call=JA1ABC#top", u"http://orvane.example/search.asp?call=JA1ABC#top"},
             {u"http://a.example/x?PASSKEY=1#frag?pass=2", u"http://a.example/x?PASSKEY=#frag?pass=2"},
             {u"user:pw@proxy.example:3128", u"proxy.example:3128"},
         }) {
        EXPECT_EQ(diagnostics::SafeAddress(c.address), c.shown) << common::ToUtf8(c.address);
    }
}

TEST(DiagnosticsReport, TheVersionReadsAsTheWindowsShowIt) {
    EXPECT_EQ(diagnostics::VersionText({1, 0, 0}), u"1.00");
    EXPECT_EQ(diagnostics::VersionText({1, 5, 10}), u"1.05A");
    EXPECT_EQ(diagnostics::VersionText({2, 12, 255}), u"2.12FF");
}

TEST(DiagnosticsReport, TheFolderProbeMakesNothingThatStaysAndTheReportIsSavedWithItsMark) {
    test_support::TempFolder folder("zelk-diagnostics-");
    EXPECT_TRUE(diagnostics::FolderWritable(folder.Text()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_FALSE(diagnostics::FolderWritable(folder.Text() + u"/missing folder"));

    ASSERT_TRUE(diagnostics::SaveReport(folder.Text(), u"Zelk診断.txt", u"Zelk 診断情報\r\nパス: C:\\ハム\\😀\r\n"));
    EXPECT_EQ(test_support::ReadBytes(folder.Path() / std::filesystem::path(u"Zelk診断.txt")),
              "\xEF\xBB\xBF" + common::ToUtf8(u"Zelk 診断情報\r\nパス: C:\\ハム\\😀\r\n"));
    EXPECT_FALSE(diagnostics::SaveReport(folder.Text() + u"/missing folder", u"Zelk診断.txt", u"x"));
}

std::u16string ValueOf(const ReportSection& section, std::u16string_view name) {
    for (const auto& line : section.lines) {
        if (line.name == name) return line.value;
    }
    return u"<no line>";
}

class DiagnosticsSections : public ::testing::Test {
protected:
    DiagnosticsSections() { hp.environment.programFolder = folder.Text(); }
    test_support::TempFolder folder{"zelk-diagnostics-"};
    platform::headless::HeadlessPlatform hp;
};

TEST_F(DiagnosticsSections, TheProgramSectionMeasuresTheSystemAndTheFolder) {
    hp.facts.operatingSystem = u"Windows 10 Pro 22H2 (10.0.19045)";
    hp.shell.SetScreen({28800, 21600, 10, 10});  // 144 DPI
    const ReportSection section = diagnostics::ProgramSection(hp.Bundle(), u"Zelk", {1, 0, 0});
    EXPECT_EQ(ValueOf(section, u"プログラム"), u"Zelk 1.00");
    EXPECT_NE(ValueOf(section, u"ビルド"), u"<no line>");
    EXPECT_EQ(ValueOf(section, u"OS"), u"Windows 10 Pro 22H2 (10.0.19045)");
    EXPECT_EQ(ValueOf(section, u"画面の DPI"), u"144 (150%)");
    EXPECT_EQ(ValueOf(section, u"プログラムのフォルダ"), folder.Text());
    EXPECT_EQ(ValueOf(section, u"フォルダへの書き込み"), u"できる");
    hp.facts.operatingSystem.reset();
    hp.environment.programFolder = folder.Text() + u"/gone";
    const ReportSection unknown = diagnostics::ProgramSection(hp.Bundle(), u"Zelk", {1, 0, 0});
    EXPECT_EQ(ValueOf(unknown, u"OS"), u"不明");
    EXPECT_EQ(ValueOf(unknown, u"フォルダへの書き込み"), u"できない (設定が保存されません)");
}

TEST_F(DiagnosticsSections, ThePeersSectionFindsTheLogbookMeronAndTheToolAsTheyRunNow) {
    ReportSection none = diagnostics::PeersSection(hp.Bundle());
    EXPECT_EQ(ValueOf(none, u"Turbo HAMLOG"), u"見つからない");
    EXPECT_EQ(ValueOf(none, u"HAMLOG のパス"), u"不明");
    EXPECT_EQ(ValueOf(none, u"HAMLOG のファイルバージョン"), u"不明");
    EXPECT_EQ(ValueOf(none, u"Meron"), u"見つからない");
    EXPECT_EQ(ValueOf(none, u"Tolpお知らせツール"), u"見つからない");
    EXPECT_EQ(ValueOf(none, u"HAMLOG の整合性レベル"), u"<no line>");  // not on this system

    const std::u16string path = u"C:\\HAMLOG\\HAMLOGW.EXE";
    hp.windows.SetFileVersion(path, {4, 4, 8, 0});
    const platform::WindowHandle logbook = hp.windows.RegisterWindow(u"TThwin", u"Turbo HAMLOG", nullptr, path);
    hp.windows.RegisterWindow(u"MeronForm", std::u16string(diagnostics::kMeronTitle));
    hp.windows.RegisterWindow(u"TolpForm", std::u16string(diagnostics::kNotifierTitle));
    hp.facts.windows = true;
    hp.facts.integrity[logbook] = platform::IntegrityRelation::Higher;
    const ReportSection running = diagnostics::PeersSection(hp.Bundle());
    EXPECT_EQ(ValueOf(running, u"Turbo HAMLOG"), u"起動している");
    EXPECT_EQ(ValueOf(running, u"HAMLOG のパス"), path);
    EXPECT_EQ(ValueOf(running, u"HAMLOG のファイルバージョン"), u"4.4.8 (448)");
    EXPECT_EQ(ValueOf(running, u"HAMLOG のレベル"), u"4 (4.9.0 より前の形式)");
    EXPECT_EQ(common::InStr(ValueOf(running, u"HAMLOG の整合性レベル"), u"このプログラムより高い"), 1u);
    EXPECT_EQ(ValueOf(running, u"Meron"), u"起動している");
    EXPECT_EQ(ValueOf(running, u"Tolpお知らせツール"), u"起動している");
    hp.facts.integrity.clear();
    EXPECT_EQ(ValueOf(diagnostics::PeersSection(hp.Bundle()), u"HAMLOG の整合性レベル"), u"不明");
}

}  // namespace
