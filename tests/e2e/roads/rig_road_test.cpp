// The radio on the roads of a spot, on Linux: zelk, quillet, the stand-in
// site and logbook as the separate programs a user runs, on the test's own
// session bus and X display, with the real rig daemon (rigctld -m 1, its
// dummy radio) on a free loopback port, read back with rigctl. A double
// click on a row of the live page fills the logbook with its exact sequence
// and puts the radio on the spot; Alt+F tunes without a transfer; quillet's
// Alt+F takes the radio's frequency and mode into the spot it posts; a
// daemon that never answers leaves the transfer as it is and the window
// working, with its status line telling so.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "stage.h"
#include "tests/support/fake_rig.h"
#include "tests/support/rig_daemon.h"
#include "tests/support/standin_site.h"
#include "tests/support/transfer_sequence.h"
#include "tools/standins/kit/message_record.h"

namespace {

using e2e::ReadFile;
using test_support::SiteControl;

class RigRoad : public e2e::Stage {
protected:
    std::string RigSection(int port) { return "[Rigctld]\r\nRigOn=1\r\nRigHost=127.0.0.1\r\nRigPort=" + std::to_string(port) + "\r\nRigMode=1\r\n"; }

    // zelk after its first page and one more, then two spots of the site:
    // ours (7026.0 CW) in row 2, new, and another station's above it.
    std::optional<e2e::Screenshot::Point> StartZelkWithTwoNewSpots() {
        StartZelk();
        if (HasFatalFailure()) return std::nullopt;
        EXPECT_TRUE(SiteControl(Base(), "step", "count=1"));
        ReloadZelk();
        EXPECT_TRUE(SiteControl(Base(), "spot", "call=JA1RDL&freq=7026.0&qth=100110&mode=CW&from=JA1ZLK"));
        EXPECT_TRUE(SiteControl(Base(), "spot", "call=JA1RDX&freq=14195.0&qth=100110&mode=SSB&from=JA1ZLL"));
        ReloadZelk();
        return AwaitNewRow();
    }
    std::vector<test_support::ReceivedText> CopyData() { return test_support::CopyDataOf(standins::ReadRecord(LogbookRecordPath())); }
    std::vector<std::vector<std::string>> Keys() { return test_support::KeysOf(standins::ReadRecord(LogbookRecordPath())); }
    std::vector<test_support::ReceivedText> OurSpotsSequence() {
        return test_support::TransferSequence({{196609, "JA1RDL"}, {6, "7.0260"}, {12, ""}, {13, ""}, {7, "CW"}, {8, "100110"}});
    }

    // The bottom strip of zelk's window, where its status bar is.
    e2e::Screenshot::Band StatusStrip() {
        int x = 0, y = 0, width = 0, height = 0;
        const std::string command = "xdotool getwindowgeometry --shell " + std::to_string(ZelkWindow());
        if (FILE* out = popen(command.c_str(), "r")) {
            char line[128];
            while (std::fgets(line, sizeof line, out) != nullptr) {
                std::sscanf(line, "X=%d", &x);
                std::sscanf(line, "Y=%d", &y);
                std::sscanf(line, "WIDTH=%d", &width);
                std::sscanf(line, "HEIGHT=%d", &height);
            }
            pclose(out);
        }
        return e2e::Screenshot::Band{x, y + height - 22, x + width - 1, y + height - 2};
    }

    test_support::RigDaemon daemon;
};

TEST_F(RigRoad, ADoubleClickFillsTheLogbookFirstAndPutsTheRadioOnTheSpotAndAltFTunesAlone) {
    ASSERT_NE(daemon.Port(), 0) << "rigctld did not start";
    daemon.Rigctl({"F", "1000000"});
    daemon.Rigctl({"M", "AM", "0"});
    StartSite();
    StartLogbook();
    WriteZelkSettings(RigSection(daemon.Port()));
    const auto row = StartZelkWithTwoNewSpots();
    ASSERT_TRUE(row.has_value()) << "no new row";

    e2e::DoubleClick(row->x, row->y);
    ASSERT_TRUE(e2e::WaitFor([&] { return Keys().size() >= 2; })) << ReadFile(LogbookRecordPath());
    EXPECT_EQ(CopyData(), OurSpotsSequence());
    EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
    ASSERT_TRUE(e2e::WaitFor([&] { return daemon.Frequency() == "7026000"; })) << daemon.Frequency();
    EXPECT_EQ(daemon.Mode(), "CW");
    KeepScreenshot("rig-road-transfer.png");

    // Back in zelk: the row above (14195.0 SSB), Alt+F: the radio only.
    e2e::Focus(ZelkWindow());
    e2e::Keys("alt+g Up alt+f");
    ASSERT_TRUE(e2e::WaitFor([&] { return daemon.Frequency() == "14195000"; })) << daemon.Frequency();
    EXPECT_EQ(daemon.Mode(), "USB");
    EXPECT_EQ(CopyData(), OurSpotsSequence());
}

TEST_F(RigRoad, QuilletTakesTheRadiosFrequencyAndModeIntoTheSpotItPosts) {
    ASSERT_NE(daemon.Port(), 0) << "rigctld did not start";
    daemon.Rigctl({"F", "7003500"});
    daemon.Rigctl({"M", "CW", "0"});
    StartSite();
    WriteZelkSettings();
    {
        std::ofstream quillet(PathOf("QUILLETcfg.ini"), std::ios::binary);
        quillet << "[MyInfo]\r\nMyCall=JA1ZLK\r\nMyQTH=100110\r\n" << RigSection(daemon.Port());
    }
    StartZelk();
    const unsigned long quillet = OpenQuillet();
    ASSERT_NE(quillet, 0u) << "quillet did not open; zelk: " << ReadFile(PathOf("zelk.log"));
    e2e::Focus(quillet);
    // The own location has the focus; the password field is the last in the
    // tab order, before it.
    e2e::Keys("shift+Tab");
    e2e::Type(SITE_PASSWORD);
    e2e::Keys("alt+f");
    KeepScreenshot("rig-road-quillet.png");
    e2e::Keys("F2");
    e2e::Type("JA1RDW");
    e2e::Keys("F3");
    e2e::Type("100110");
    e2e::Keys("alt+w");
    const auto posted = [&] {
        const auto page = test_support::SitePage(Base(), "/cluster/ORVANE.HTML");
        if (!page) return false;
        const std::size_t call = page->find("<CALLSIGNTO>JA1RDW</CALLSIGNTO>");
        if (call == std::string::npos) return false;
        const std::size_t start = page->rfind("<LINESTART>", call);
        const std::string record = page->substr(start, page->find("<LINEEND>", call) - start);
        return record.find("<FREQ>7003.5</FREQ>") != std::string::npos && record.find("<MODE>CW</MODE>") != std::string::npos;
    };
    const bool reached = e2e::WaitFor(posted);
    if (!reached) KeepScreenshot("rig-road-quillet-failed.png");
    EXPECT_TRUE(reached) << "no spot of JA1RDW on 7003.5 CW on the site";
}

TEST_F(RigRoad, ADaemonThatNeverAnswersLeavesTheTransferAndTheWindowAsTheyAreAndTheStatusLineSaysSo) {
    test_support::FakeRig silent(test_support::FakeRig::Manner::Silent);
    ASSERT_NE(silent.Port(), 0);
    StartSite();
    StartLogbook();
    WriteZelkSettings(RigSection(silent.Port()));
    const auto row = StartZelkWithTwoNewSpots();
    ASSERT_TRUE(row.has_value()) << "no new row";
    const e2e::Screenshot before = Screen().Shoot();

    e2e::DoubleClick(row->x, row->y);
    ASSERT_TRUE(e2e::WaitFor([&] { return Keys().size() >= 2; })) << ReadFile(LogbookRecordPath());
    EXPECT_EQ(CopyData(), OurSpotsSequence());
    ASSERT_TRUE(silent.AwaitLines(1));
    EXPECT_EQ(silent.Lines(), std::vector<std::string>{"+F 7026000"});
    // The status line gets its text once the reply's time is up.
    const e2e::Screenshot::Band strip = StatusStrip();
    ASSERT_GT(strip.right, strip.left);
    EXPECT_TRUE(e2e::WaitFor([&] { return Screen().Shoot().Differs(before, strip); })) << "the status line did not change";
    KeepScreenshot("rig-road-silent.png");
    // zelk goes on: Alt+F tries again.
    e2e::Focus(ZelkWindow());
    e2e::Keys("alt+f");
    EXPECT_TRUE(silent.AwaitLines(2));
    EXPECT_EQ(CopyData(), OurSpotsSequence());
}

}  // namespace

int main(int argc, char** argv) {
    e2e::RunOnOwnDisplayAndBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
