// The roads of a spot through the whole system, with zelk, quillet and the
// stand-ins as the separate programs a user runs, on one session bus, driven
// by keys and clicks on the X display.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <string>

#include "common/cp932.h"
#include "common/text.h"
#include "stage.h"
#include "tests/support/standin_site.h"
#include "tests/support/transfer_sequence.h"
#include "tests/support/wav_file.h"
#include "tools/standins/kit/message_record.h"

namespace {

using e2e::ReadFile;
using test_support::SiteControl;
using e2e::Stage;

// A short tone as a WAV file, for the hit sound.
void WriteTone(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    test_support::WriteWav(out, 300);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class Roads : public Stage {
public:
    // What the ways of leaving in the parameter tables reach.
    using Stage::Screen;
    using Stage::Zelk;
    using Stage::ZelkWindow;
    using Stage::LogbookRecordPath;

protected:
    // zelk after its first page and one more: the next page's new spots are new.
    void StartZelkPastItsFirstPages(const std::vector<std::string>& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(StartZelk(arguments));
        ASSERT_TRUE(SiteControl(Base(), "step", "count=1"));
        ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    }

    bool SiteListHolds(const std::string& call) {
        const auto page = test_support::SitePage(Base(), "/cluster/ORVANE.HTML");
        return page && page->find("<CALLSIGNTO>" + call + "</CALLSIGNTO>") != std::string::npos;
    }

    // What reached the stand-in logbook, from its record: the copy-data
    // texts (tag and bytes) and the keys (code and shift mask).
    std::vector<test_support::ReceivedText> CopyData() { return test_support::CopyDataOf(standins::ReadRecord(LogbookRecordPath())); }
    std::vector<std::vector<std::string>> Keys() { return test_support::KeysOf(standins::ReadRecord(LogbookRecordPath())); }

    // The hit log, decoded from Shift_JIS.
    std::string HitLog() { return common::ToUtf8(common::DecodeCp932(ReadFile(PathOf("Zelkhlt_dat.TXT")))); }
};

// Post → site → grid, and watch → alert: quillet, opened from zelk, posts
// what the user typed to the site over HTTP; with the next page the spot is
// in zelk's list as new, the watch on its call rings (the hit window, with
// the hit in its caption) and the hit log has its line; quillet's delete
// takes the spot off the site again.
TEST_F(Roads, APostFromQuilletReachesTheSiteAndZelksGridAsNewRingsTheWatchAndIsDeletedAgain) {
    StartSite();
    WriteTone(PathOf("hit.wav"));
    WriteZelkSettings("[MailConfig]\r\nListChk=1\r\nChkout=Sound\r\n[WAVPOS]\r\nSpecialSound=" + PathOf("hit.wav") + "\r\n");
    WriteFile(PathOf("MachiList.txt"), ",JA1RDW,,\r\n");
    WriteFile(PathOf("QUILLETcfg.ini"), "[MyInfo]\r\nMyCall=JA1ZLK\r\nMyQTH=100110\r\n");
    setenv("ZELK_AUDIO_SINK", "fakesink sync=true", 1);
    ASSERT_NO_FATAL_FAILURE(StartZelkPastItsFirstPages({"-M"}));

    const unsigned long quillet = OpenQuillet();
    ASSERT_NE(quillet, 0u) << "quillet did not open; zelk: " << ReadFile(PathOf("zelk.log"));
    e2e::Focus(quillet);
    // The own location has the focus as the window opens; the mode list
    // comes next in the tab order (CW is its second mode) and the password
    // field is the last (it takes letters and digits only).
    e2e::Keys("Tab Down Down shift+Tab shift+Tab");
    e2e::Type(SITE_PASSWORD);
    e2e::Keys("F1");
    e2e::Type("7026.0");
    e2e::Keys("F2");
    e2e::Type("JA1RDW");
    e2e::Keys("F3");
    e2e::Type("100110");
    KeepScreenshot("roads-quillet-typed.png");
    e2e::Keys("alt+w");
    const bool posted = e2e::WaitFor([&] { return SiteListHolds("JA1RDW"); });
    if (!posted) KeepScreenshot("roads-post-failed.png");
    ASSERT_TRUE(posted) << "the post did not reach the site";

    // Another station's spot comes after ours, so ours is not the selected first row.
    ASSERT_TRUE(SiteControl(Base(), "spot", "call=JA1RDX&freq=14025.0&qth=100110&mode=CW&from=JA1ZLL"));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    EXPECT_TRUE(AwaitNewRow().has_value()) << "no new row in the grid";
    const unsigned long hitWindow = Screen().AwaitWindow(Zelk().Pid(), "JA1RDW 7.0260", std::chrono::seconds(30));
    KeepScreenshot("roads-post-hit.png");
    EXPECT_NE(hitWindow, 0u) << "no hit window";
    ASSERT_TRUE(e2e::WaitFor([&] { return HitLog().find("JA1RDW") != std::string::npos; })) << "no hit-log line";
    EXPECT_TRUE(std::regex_match(HitLog(), std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}JST--> [0-9]{2}:[0-9]{2} JA1RDW "
                                                      "7\\.0260 .*100110\r\n")))
        << HitLog();

    e2e::Focus(quillet);
    e2e::Keys("alt+d");
    EXPECT_TRUE(e2e::WaitFor([&] { return !SiteListHolds("JA1RDW"); })) << "the delete did not take the spot away";
}

// Spot → logbook: a row of the live page, double-clicked on the screen, goes
// into the stand-in logbook's input window (a program of its own on the
// bus); its record holds the exact sequence of copy-data texts and keys.
TEST_F(Roads, ADoubleClickedRowOfTheLivePageFillsTheLogbookWithTheExactSequence) {
    StartSite();
    StartLogbook();
    WriteZelkSettings();
    ASSERT_NO_FATAL_FAILURE(StartZelkPastItsFirstPages());
    // Our spot, then another station's after it: ours is the second row, new (green).
    ASSERT_TRUE(SiteControl(Base(), "spot",
                            "call=JA1RDL&freq=7026.0&qth=100110&qthname=" + test_support::FormEncode("札幌市中央区") + "&mode=CW&from=JA1ZLK"));
    ASSERT_TRUE(SiteControl(Base(), "spot", "call=JA1RDX&freq=14025.0&qth=100110&mode=CW&from=JA1ZLL"));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    const auto row = AwaitNewRow();
    ASSERT_TRUE(row.has_value()) << "no new row";

    e2e::DoubleClick(row->x, row->y);
    ASSERT_TRUE(e2e::WaitFor([&] { return Keys().size() >= 2; })) << ReadFile(LogbookRecordPath());
    KeepScreenshot("roads-transfer.png");
    EXPECT_EQ(CopyData(), test_support::TransferSequence({{196609, "JA1RDL"}, {6, "7.0260"}, {12, common::EncodeCp932(u"札幌市中央区")},
                                                          {13, ""}, {7, "CW"}, {8, "100110"}}));
    EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
}

// Stop: quillet, started from zelk, closes with zelk however zelk is left,
// and saves its settings as it ends; zelk's own file holds what that way
// of leaving writes (the unload steps store the column widths, the
// emergency exit does not).
struct WayOfLeaving {
    const char* name;
    std::function<void(Roads&)> leave;
    bool zelkEnds;
    bool columnWidthsStored;
};

void PrintTo(const WayOfLeaving& way, std::ostream* os) { *os << way.name; }

class Stop : public Roads, public ::testing::WithParamInterface<WayOfLeaving> {};

TEST_P(Stop, QuilletClosesWithZelkAndBothFilesHoldTheirSettings) {
    const WayOfLeaving& way = GetParam();
    StartSite();
    WriteZelkSettings();
    {
        std::ofstream quillet(PathOf("QUILLETcfg.ini"), std::ios::binary);
        quillet << "[MyInfo]\r\nMyCall=ja1zlk\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartZelk());
    const unsigned long quillet = OpenQuillet();
    ASSERT_NE(quillet, 0u) << "quillet did not open; zelk: " << ReadFile(PathOf("zelk.log"));
    const int quilletPid = Screen().ProcessOf(quillet);
    ASSERT_GT(quilletPid, 0);
    // The own-location field has the focus as the window opens.
    e2e::Focus(quillet);
    e2e::Type("100110");
    KeepScreenshot(std::string("roads-stop-") + way.name + ".png");

    way.leave(*this);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::HasEnded(quilletPid); })) << "quillet is still running";
    if (way.zelkEnds) {
        ASSERT_TRUE(Zelk().WaitForExit(std::chrono::seconds(30)).has_value()) << "zelk is still running";
    } else {
        EXPECT_FALSE(e2e::HasEnded(Zelk().Pid())) << "zelk ended";
    }

    const std::string senderSettings = ReadFile(PathOf("QUILLETcfg.ini"));
    EXPECT_NE(senderSettings.find("MyCall=JA1ZLK\r\n"), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("MyQTH=100110\r\n"), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("[QUILLETPOS]\r\nQUILLETPOSTop="), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("QUILLETPOSLeft="), std::string::npos) << senderSettings;
    if (way.zelkEnds) {
        const std::string viewerSettings = ReadFile(PathOf("Zelk.INI"));
        EXPECT_EQ(viewerSettings.find("ColWidth0=") != std::string::npos, way.columnWidthsStored) << viewerSettings;
        EXPECT_NE(viewerSettings.find("LastURL=" + Base() + "/cluster/ORVANE.HTML\r\n"), std::string::npos) << viewerSettings;
        EXPECT_NE(viewerSettings.find("WWWPOSWidth="), std::string::npos) << viewerSettings;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Stop,
    ::testing::Values(
        WayOfLeaving{"Esc", [](Roads& r) { e2e::Focus(r.ZelkWindow()); e2e::Keys("Escape"); }, false, false},
        WayOfLeaving{"CloseBox", [](Roads& r) { r.Screen().CloseBox(r.ZelkWindow()); }, true, true},
        WayOfLeaving{"ExitMenu", [](Roads& r) { e2e::Focus(r.ZelkWindow()); e2e::Keys("alt+x"); }, true, true},
        WayOfLeaving{"EmergencyExit", [](Roads& r) { e2e::Focus(r.ZelkWindow()); e2e::Keys("ctrl+alt+z"); }, true, false},
        WayOfLeaving{"SessionEnd", [](Roads& r) { kill(r.Zelk().Pid(), SIGTERM); }, true, true}),
    [](const ::testing::TestParamInfo<WayOfLeaving>& way) { return std::string(way.param.name); });

}  // namespace

int main(int argc, char** argv) {
    e2e::RunOnOwnDisplayAndBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
