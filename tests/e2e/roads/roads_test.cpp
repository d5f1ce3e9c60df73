// The roads of a spot through the whole system, with zelk, quillet and the
// stand-ins as the separate programs a user runs, on one session bus, driven
// by keys and clicks on the X display.

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "common/cp932.h"
#include "common/text.h"
#include "stage.h"

namespace {

using e2e::FormEncode;
using e2e::ReadFile;
using e2e::SiteControl;
using e2e::Stage;

// A spot for the site's list, as a poster leaves it.
std::string SpotFields(const std::string& call, const std::string& freq) {
    return "call=" + call + "&freq=" + freq + "&qth=100110&qthname=" + FormEncode("札幌市中央区") + "&mode=CW&comments=" +
           FormEncode("599 TNX") + "&from=JA1ZLK";
}

// A short tone as a WAV file (8 kHz, 16-bit mono), for the hit sound.
void WriteTone(const std::string& path) {
    std::string samples;
    for (int i = 0; i < 2400; ++i) {
        const auto value = static_cast<std::int16_t>(6000.0 * std::sin(i / 3.0));
        samples += static_cast<char>(value & 0xFF);
        samples += static_cast<char>((value >> 8) & 0xFF);
    }
    const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << u32(36 + static_cast<std::uint32_t>(samples.size())) << "WAVEfmt " << u32(16) << u16(1) << u16(1) << u32(8000)
        << u32(16000) << u16(2) << u16(16) << "data" << u32(static_cast<std::uint32_t>(samples.size())) << samples;
}

class Roads : public Stage {
public:
    // What the ways of leaving in the parameter tables reach.
    using Stage::Screen;
    using Stage::Zelk;
    using Stage::ZelkWindow;

protected:
    // zelk after its first page and one more: the next page's new spots are new.
    void StartZelkPastItsFirstPages(const std::vector<std::string>& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(StartZelk(arguments));
        ASSERT_TRUE(SiteControl(Base(), "step", "count=1"));
        ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    }

    // The hit log, decoded from Shift_JIS.
    std::string HitLog() { return common::ToUtf8(common::DecodeCp932(ReadFile(PathOf("Zelkhlt_dat.TXT")))); }

    // The hit log holds one line, the hit of `call` on `mhz` (its spot made by SpotFields).
    void ExpectOneHitLine(const std::string& call, const std::string& mhz) {
        ASSERT_TRUE(e2e::WaitFor([&] { return HitLog().find(call) != std::string::npos; })) << "no hit-log line";
        const std::string dot = mhz.substr(0, mhz.find('.')) + "\\." + mhz.substr(mhz.find('.') + 1);
        EXPECT_TRUE(std::regex_match(HitLog(), std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}JST--> [0-9]{2}:[0-9]{2} " + call +
                                                          " " + dot + " CW 札幌市中央区 100110\r\n")))
            << HitLog();
    }
};

// Watch → alert: the watch list names a station; when a spot of it comes
// with the next page, the notification tool (a program of its own, started
// by zelk from its folder) gets the mail, and the hit log its line.
TEST_F(Roads, AWatchedSpotMailsThroughTheNotificationToolAndLogsTheHit) {
    StartSite();
    PutBesideZelk(NOTIFIER_STANDIN, "Ravazivu.EXE");
    WriteZelkSettings("[MailConfig]\r\nListChk=1\r\nChkout=Mail\r\n");
    {
        std::ofstream list(PathOf("MachiList.txt"), std::ios::binary);
        list << ",JA1WTC,,\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartZelkPastItsFirstPages({"-M"}));

    ASSERT_TRUE(SiteControl(Base(), "spot", SpotFields("JA1WTC", "7026.0")));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    const std::string outbox = PathOf("Ravazivu-outbox.txt");
    ASSERT_TRUE(e2e::WaitFor([&] { return ReadFile(outbox).find("JA1WTC") != std::string::npos; }))
        << "no mail reached the notification tool; zelk: " << ReadFile(PathOf("zelk.log"));
    const std::string mail = ReadFile(outbox);
    EXPECT_NE(mail.find("Subject: QRV!>JA1WTC 7.0260\n"), std::string::npos) << mail;
    EXPECT_TRUE(std::regex_search(mail, std::regex("\n\n[0-9]{2}:[0-9]{2} JA1WTC 7\\.0260 CW 札幌市中央区 100110\n")))
        << mail;
    ExpectOneHitLine("JA1WTC", "7.0260");
}

// Watch → alert with the sound: the hit window comes up on the screen with
// the hit in its caption, and the hit log has its line.
TEST_F(Roads, AWatchedSpotRaisesTheHitWindowAndLogsTheHit) {
    StartSite();
    WriteTone(PathOf("hit.wav"));
    WriteZelkSettings("[MailConfig]\r\nListChk=1\r\nChkout=Sound\r\n[WAVPOS]\r\nSpecialSound=" + PathOf("hit.wav") + "\r\n");
    {
        std::ofstream list(PathOf("MachiList.txt"), std::ios::binary);
        list << "14,,,\r\n";
    }
    setenv("ZELK_AUDIO_SINK", "fakesink sync=true", 1);
    ASSERT_NO_FATAL_FAILURE(StartZelkPastItsFirstPages({"-M"}));

    ASSERT_TRUE(SiteControl(Base(), "spot", SpotFields("JA1WTS", "14025.0")));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    const unsigned long hitWindow = Screen().AwaitWindow(Zelk().Pid(), "JA1WTS 14.0250", std::chrono::seconds(30));
    KeepScreenshot("roads-hit-window.png");
    ASSERT_NE(hitWindow, 0u) << "no hit window; zelk: " << ReadFile(PathOf("zelk.log"));
    ExpectOneHitLine("JA1WTS", "14.0250");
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
