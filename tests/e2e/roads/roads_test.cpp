// The roads of a spot through the whole system, with zelk, quillet and the
// stand-ins as the separate programs a user runs, on one session bus, driven
// by keys and clicks on the X display.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <functional>
#include <string>

#include "stage.h"

namespace {

using e2e::ReadFile;
using e2e::Stage;

class Roads : public Stage {
public:
    // What the ways of leaving in the parameter tables reach.
    using Stage::Screen;
    using Stage::Zelk;
    using Stage::ZelkWindow;
};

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
