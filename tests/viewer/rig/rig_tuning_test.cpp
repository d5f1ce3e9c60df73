// The radio follows the spot, in a whole viewer on the headless shell with
// the system's own TCP and the real rig daemon (rigctld -m 1, its dummy
// radio), read back with rigctl: a double click, Enter and Alt+F tune it by
// the mode table; the logbook gets its exact sequence first; the settings
// dialog stores the section and tests the connection; and a daemon that is
// missing, stalled, killed or refusing costs nothing but a status line.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "../app/viewer_fixture.h"
#include "common/cp932.h"
#include "peers/rig/rig_settings.h"
#include "platform/posix/tcp_stream.h"
#include "tests/platform/silent_server.h"
#include "tests/support/fake_rig.h"
#include "tests/support/rig_daemon.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/rig/rig_setup.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/main_window/viewer_diagnostics.h"

namespace {

using Text = shell_test::RecordedText;
using test_support::FakeRig;
using test_support::RigDaemon;

// The radio's mode before each tune: none the table ever sets.
constexpr const char* kUntouchedMode = "RTTYR";
constexpr const char* kUntouchedFrequency = "1000000";

class RigViewerTest : public shell_test::ViewerTest {
protected:
    void SetUp() override {
        ServePage(shell_test::kClusterPage, shell_test::ListPage({12, 11, 10}));
        Store(u"Zelkcfg", u"LastURL", shell_test::kClusterPage);
    }
    // The rig section as the dialog writes it, for a daemon on this port.
    void StoreRig(int port, bool enabled = true, bool setMode = true) {
        Store(u"Rigctld", u"RigOn", enabled ? u"1" : u"0");
        Store(u"Rigctld", u"RigHost", u"127.0.0.1");
        Store(u"Rigctld", u"RigPort", common::ToText(port));
        Store(u"Rigctld", u"RigMode", setMode ? u"1" : u"0");
    }
    // The radio where no spot is.
    void PresetRadio() {
        daemon.Rigctl({"F", kUntouchedFrequency});
        daemon.Rigctl({"M", kUntouchedMode, "0"});
        ASSERT_EQ(daemon.Frequency(), kUntouchedFrequency);
    }
    // The viewer on the headless facilities, but with the system's TCP.
    bool Start(std::u16string commandLine = {}) {
        hp.environment.commandLine = std::move(commandLine);
        const platform::Platform headless = hp.Bundle();
        const platform::Platform facilities{headless.shell, headless.dialogs, headless.environment, headless.clipboard,
                                            headless.windows, headless.media, headless.credentials, headless.http, tcp};
        app = std::make_unique<viewer::ViewerApp>(facilities, shell_test::kDeployment);
        const bool started = app->Start();
        hp.shell.DoEvents();
        RunLogbook();
        return started;
    }
    // The window's time passes until the radio's answer is handed over.
    bool SettleRig() {
        peers::rig::RigLink& link = app->Rig().Link();
        for (int step = 0; step < 400; ++step) {
            if (!link.Busy()) return true;
            hp.driver.Wait(peers::rig::kDeliveryIntervalMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !link.Busy();
    }
    // Row 2 of the list with another frequency and mode; the selection stays
    // where the user left it. A mode with lower-case letters is shown as the
    // grid shows one: the page in upper case, the cell turned to lower case
    // by a right click.
    void SetRow2(std::u16string frequency, std::u16string mode) {
        const int selected = Grid().Row();
        const bool lowered = common::UCase(mode) != mode;
        ShowRow2With({{u"FREQ", std::move(frequency)}, {u"MODE", std::move(mode)}});
        if (lowered) hp.driver.ReleaseMouseOver(Grid(), 2, viewer::kColMode, platform::kRightButton);
        Grid().SetRow(selected);
    }
    std::string SettingsFile() const {
        std::ifstream in(Folder() / "Zelk.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::u16string RigStatus() { return Main().StatusBar1.PanelAt(viewer::kRigStatusPanel).text; }
    static std::vector<Text> Transfer(const std::vector<Text>& fields) { return test_support::TransferSequence(fields); }

    RigDaemon daemon;
    platform::posix::PosixTcpConnector tcp;
};

struct SpotCase {
    const char* name;
    std::u16string frequency;  // the grid's "Frequency" cell, kHz
    std::u16string mode;       // its "MODE" cell
    const char* hz;            // what the radio is left on
    const char* radioMode;     // kUntouchedMode: the frequency only
};

class RigSpotTable : public RigViewerTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(RigSpotTable, ADoubleClickedSpotLeavesTheRadioOnItsFrequencyAndMode) {
    const SpotCase& c = GetParam();
    ASSERT_NE(daemon.Port(), 0) << "rigctld did not start";
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start());
    SetRow2(c.frequency, c.mode);
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), c.hz);
    EXPECT_EQ(daemon.Mode(), c.radioMode);
    EXPECT_EQ(RigStatus(), u"");
    EXPECT_FALSE(logbookTexts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ModeMap, RigSpotTable,
    ::testing::Values(SpotCase{"cw", u"7025.0", u"CW", "7025000", "CW"},
                      SpotCase{"ssb_below_10mhz_is_lsb", u"7,095.0", u"SSB", "7095000", "LSB"},
                      SpotCase{"ssb_just_below_10mhz_is_lsb", u"9999.9", u"SSB", "9999900", "LSB"},
                      SpotCase{"ssb_at_10mhz_is_usb", u"10,000.0", u"SSB", "10000000", "USB"},
                      SpotCase{"ssb_above_10mhz_is_usb", u"14195.0", u"SSB", "14195000", "USB"},
                      SpotCase{"ssb_in_lower_case", u"3535.0", u"ssb", "3535000", "LSB"},
                      SpotCase{"fm", u"145500.0", u"FM", "145500000", "FM"},
                      SpotCase{"wires_is_fm", u"439880.0", u"WiRES", "439880000", "FM"},
                      SpotCase{"am", u"3880.0", u"AM", "3880000", "AM"},
                      SpotCase{"rtty", u"14080.0", u"RTTY", "14080000", "RTTY"},
                      SpotCase{"psk_is_data", u"14070.0", u"PSK", "14070000", "PKTUSB"},
                      SpotCase{"ws_is_data", u"7041.0", u"WS", "7041000", "PKTUSB"},
                      SpotCase{"ft8_is_data", u"21074.0", u"FT8", "21074000", "PKTUSB"},
                      SpotCase{"sstv_is_usb", u"14230.0", u"SSTV", "14230000", "USB"},
                      SpotCase{"atv_frequency_only", u"1270000.0", u"ATV", "1270000000", kUntouchedMode},
                      SpotCase{"beacon_frequency_only", u"28200.0", u"BEACON", "28200000", kUntouchedMode},
                      SpotCase{"tv_station_frequency_only", u"50100.0", u"TV Stn", "50100000", kUntouchedMode},
                      SpotCase{"unknown_mode_frequency_only", u"18100.0", u"XYZ", "18100000", kUntouchedMode},
                      SpotCase{"no_mode_frequency_only", u"24900.5", u"", "24900500", kUntouchedMode}),
    shell_test::NameOfCase());

TEST_F(RigViewerTest, TheModeSwitchOffLeavesTheRadiosMode) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port(), true, false);
    ASSERT_TRUE(Start());
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "7025000");
    EXPECT_EQ(daemon.Mode(), kUntouchedMode);
}

TEST_F(RigViewerTest, TheLogbookGetsItsExactSequenceFirstAndTheRadioFollows) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start());
    // While each text reaches the logbook, no tune has started and the
    // radio is where it was.
    std::vector<bool> radioWaitedAtEachText;
    logbookWindow = hp.windows.RegisterWindow(
        u"TThwin", u"Turbo HAMLOG",
        [this, &radioWaitedAtEachText](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
            logbookTexts.push_back(Text{static_cast<std::int64_t>(m.copyData.tag), m.copyData.bytes});
            radioWaitedAtEachText.push_back(!app->Rig().Link().Busy() && daemon.Frequency() == kUntouchedFrequency);
            return static_cast<std::int64_t>(logbookWindow);
        },
        u"C:\\HAMLOG\\HAMLOGW.EXE");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(logbookTexts, Transfer({{196609, "JA11"}, {6, "7.0250"}, {12, common::EncodeCp932(u"千代田区")}, {13, ""},
                                      {7, "CW"}, {8, "1001"}}));
    EXPECT_EQ(radioWaitedAtEachText, std::vector<bool>(logbookTexts.size(), true));
    ASSERT_FALSE(hp.windows.Keystrokes().empty());  // the front step and Alt+D, Down, as without the radio
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "7025000");
    EXPECT_EQ(daemon.Mode(), "CW");
}

TEST_F(RigViewerTest, EnterTunesTheSelectedRowAndAltFTunesWithoutATransfer) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start());
    // A first double click has found the logbook; Enter does not look for it.
    hp.driver.DoubleClickCell(Grid(), 1, viewer::kColCall);
    ASSERT_TRUE(SettleRig());
    logbookTexts.clear();
    SetRow2(u"14195.0", u"SSB");
    hp.driver.ClickCell(Grid(), 2, viewer::kColCall);
    hp.driver.PressKey(Main(), platform::keys::kReturn);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "14195000");
    EXPECT_EQ(daemon.Mode(), "USB");
    EXPECT_FALSE(logbookTexts.empty());

    logbookTexts.clear();
    SetRow2(u"3535.0", u"CW");
    hp.driver.PressKey(Main(), 'F', platform::kAltMask);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "3535000");
    EXPECT_EQ(daemon.Mode(), "CW");
    EXPECT_TRUE(logbookTexts.empty());
    // Only Alt alone: Shift+Alt+F and Ctrl+Alt+F leave the radio.
    SetRow2(u"7010.0", u"CW");
    hp.driver.PressKey(Main(), 'F', platform::kAltMask | platform::kShiftMask);
    hp.driver.PressKey(Main(), 'F', platform::kAltMask | platform::kCtrlMask);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "3535000");
}

TEST_F(RigViewerTest, WithTheAwardLinkTheSpotGoesToMeronAndTheRadioFollows) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port());
    Store(u"Zelkcfg", u"Meron_Link", u"1");
    ASSERT_TRUE(Start(u"MERON"));
    std::vector<std::string> meron;
    hp.windows.RegisterWindow(u"TMeron", u"AJA/JCC/JCG 進捗状況", [&meron](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
        meron.push_back(m.copyData.bytes);
        return 0;
    });
    SetRow2(u"14195.0", u"SSB");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(meron.size(), 1u);
    EXPECT_TRUE(logbookTexts.empty());
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "14195000");
    EXPECT_EQ(daemon.Mode(), "USB");
}

TEST_F(RigViewerTest, OffByDefaultTheRadioIsNeverAsked) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    // Even with the daemon's place stored, nothing happens until RigOn is "1".
    StoreRig(daemon.Port(), false);
    ASSERT_TRUE(Start());
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    hp.driver.PressKey(Main(), 'F', platform::kAltMask);
    EXPECT_FALSE(app->Rig().Link().Busy());
    EXPECT_EQ(Main().TimerRig.Interval(), 0);
    EXPECT_EQ(daemon.Frequency(), kUntouchedFrequency);
    EXPECT_EQ(logbookTexts, Transfer({{196609, "JA11"}, {6, "7.0250"}, {12, common::EncodeCp932(u"千代田区")}, {13, ""},
                                      {7, "CW"}, {8, "1001"}}));
}

TEST_F(RigViewerTest, AStoppedTransferDoesNotTune) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(PresetRadio());
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start());
    hp.driver.DoubleClickCell(Grid(), 0, viewer::kColCall);  // the header row
    ShowRow2With({{u"CALLSIGNTO", u"JA1ZZZ/3"}});  // area 3 against code 1001
    hp.dialogs.AnswerNextMessage(platform::MessageAnswer::No);
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_FALSE(app->Rig().Link().Busy());
    EXPECT_EQ(daemon.Frequency(), kUntouchedFrequency);
}

// The settings dialog: the stored section, the connection test, OK and キャンセル.
TEST_F(RigViewerTest, TheDialogTestsTheConnectionAndOkStoresTheSectionAndTurnsTuningOn) {
    ASSERT_NE(daemon.Port(), 0);
    daemon.Rigctl({"F", "7025000"});
    daemon.Rigctl({"M", "CW", "0"});
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().setRig);
    viewer::RigSetup& dialog = app->Rig().SetupDialog();
    ASSERT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Caption(), u"リグ連携設定");
    // What a first start shows: off, this machine, the daemon's own port, the mode as well.
    EXPECT_EQ(dialog.Check1.Value(), 0);
    EXPECT_EQ(dialog.Text1.Text(), u"127.0.0.1");
    EXPECT_EQ(dialog.Text2.Text(), u"4532");
    EXPECT_EQ(dialog.Check2.Value(), 1);
    EXPECT_EQ(dialog.Check2.Caption(), u"モードも合わせる");

    dialog.Text2.SetText(u"");
    hp.driver.Focus(dialog.Text2);
    hp.driver.Type(dialog, u"x" + common::ToText(daemon.Port()));  // a letter is refused
    EXPECT_EQ(dialog.Text2.Text(), common::ToText(daemon.Port()));
    hp.driver.Click(dialog.Command1);
    EXPECT_EQ(dialog.Label3.Caption(), viewer::kRigTestingText);
    EXPECT_FALSE(dialog.Command1.Enabled());
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(dialog.Label3.Caption(), u"接続OK  7,025.000 kHz  CW");
    EXPECT_TRUE(dialog.Command1.Enabled());
    EXPECT_EQ(Stored(u"Rigctld", u"RigOn"), std::nullopt);  // a test stores nothing

    hp.driver.Click(dialog.Check1);
    hp.driver.Click(dialog.Command2);
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(Stored(u"Rigctld", u"RigOn"), u"1");
    EXPECT_EQ(Stored(u"Rigctld", u"RigHost"), u"127.0.0.1");
    EXPECT_EQ(Stored(u"Rigctld", u"RigPort"), common::ToText(daemon.Port()));
    EXPECT_EQ(Stored(u"Rigctld", u"RigMode"), u"1");

    SetRow2(u"21025.0", u"CW");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(daemon.Frequency(), "21025000");
}

TEST_F(RigViewerTest, TheDialogSaysWhyTheTestFailedAndCancelKeepsTheSettings) {
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().setRig);
    viewer::RigSetup& dialog = app->Rig().SetupDialog();
    const int closed = test_support::ClosedPort();
    dialog.Text2.SetText(common::ToText(closed));
    hp.driver.Click(dialog.Command1);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(dialog.Label3.Caption(), u"リグに接続できません (127.0.0.1:" + common::ToText(closed) + u")");

    dialog.Text2.SetText(u"70000");
    hp.driver.Click(dialog.Command1);
    EXPECT_EQ(dialog.Label3.Caption(), viewer::kRigBadPortText);
    EXPECT_FALSE(app->Rig().Link().Busy());
    hp.driver.Click(dialog.Command2);  // OK with no port: the dialog stays, nothing stored
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(Stored(u"Rigctld", u"RigPort"), std::nullopt);
    dialog.Text1.SetText(u"  ");
    dialog.Text2.SetText(u"4532");
    hp.driver.Click(dialog.Command1);
    EXPECT_EQ(dialog.Label3.Caption(), viewer::kRigNoHostText);

    hp.driver.Click(dialog.Check1);
    hp.driver.Click(dialog.Command3);
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(Stored(u"Rigctld", u"RigOn"), std::nullopt);
    EXPECT_FALSE(app->Rig().Settings().enabled);
    // Opened again, it shows the settings as they are.
    hp.driver.ClickMenu(Main().setRig);
    EXPECT_EQ(dialog.Check1.Value(), 0);
    EXPECT_EQ(dialog.Text1.Text(), u"127.0.0.1");
    EXPECT_EQ(dialog.Label3.Caption(), u"");
    hp.driver.PressKey(dialog, platform::keys::kEscape);
    EXPECT_FALSE(dialog.IsLoaded());
}

// Faults: the daemon is missing, never answers, is killed between the
// connect and its reply, or refuses. The double click returns at once and
// the window's events go on while the exchange waits; the status line says
// so once; the logbook, the grid and the settings see no difference; the
// next tune tries again.
struct FaultCase {
    const char* name;
    std::function<int(RigViewerTest&, std::unique_ptr<FakeRig>&)> prepare;  // the port to store
    std::function<void(RigViewerTest&)> betweenConnectAndReply;
    std::u16string status;
    std::u16string statusOfTheNextTune;  // a killed daemon is not there for it
};

class RigFaults : public RigViewerTest, public ::testing::WithParamInterface<FaultCase> {
public:
    RigDaemon& Daemon() { return daemon; }
};

TEST_P(RigFaults, TheWindowGoesOnAndTheStatusLineSaysSo) {
    const FaultCase& c = GetParam();
    std::unique_ptr<FakeRig> fake;
    const int port = c.prepare(*this, fake);
    ASSERT_NE(port, 0);
    StoreRig(port);
    ASSERT_TRUE(Start());
    const std::u16string panel1 = Main().StatusBar1.PanelAt(1).text;
    const std::string settingsAtStart = SettingsFile();

    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    const std::vector<Text> transferred = logbookTexts;
    EXPECT_EQ(transferred, Transfer({{196609, "JA11"}, {6, "7.0250"}, {12, common::EncodeCp932(u"千代田区")}, {13, ""},
                                     {7, "CW"}, {8, "1001"}}));
    if (c.betweenConnectAndReply) c.betweenConnectAndReply(*this);
    // The window's events run meanwhile: keys, clicks and its timers.
    hp.driver.PressKey(Main(), 'G', platform::kAltMask);
    EXPECT_TRUE(Grid().HasFocus());
    hp.driver.ClickCell(Grid(), 3, viewer::kColCall);
    EXPECT_EQ(Grid().Row(), 3);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(RigStatus(), c.status);
    EXPECT_EQ(Main().StatusBar1.PanelAt(1).text, panel1);
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    EXPECT_EQ(logbookTexts, transferred);
    EXPECT_EQ(Grid().TextMatrix(2, viewer::kColFreq), u"7025.0");
    EXPECT_EQ(Main().TimerRig.Interval(), 0);

    // The next tune tries again and says so again.
    Main().StatusBar1.SetPanelText(viewer::kRigStatusPanel, u"");
    hp.driver.PressKey(Main(), 'F', platform::kAltMask);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(RigStatus(), c.statusOfTheNextTune);
    if (fake) {
        EXPECT_GE(fake->Lines().size(), 2u);
    }
    EXPECT_EQ(SettingsFile(), settingsAtStart);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RigFaults,
    ::testing::Values(
        FaultCase{"no_daemon_listening", [](RigViewerTest&, std::unique_ptr<FakeRig>&) { return test_support::ClosedPort(); }, nullptr,
                  u"リグに接続できません", u"リグに接続できません"},
        FaultCase{"a_daemon_that_never_answers",
                  [](RigViewerTest&, std::unique_ptr<FakeRig>& fake) {
                      fake = std::make_unique<FakeRig>(FakeRig::Manner::Silent);
                      return fake->Port();
                  },
                  nullptr, u"リグ応答なし", u"リグ応答なし"},
        FaultCase{"a_daemon_killed_between_connect_and_reply",
                  [](RigViewerTest& test, std::unique_ptr<FakeRig>&) {
                      test_support::RigDaemon& daemon = static_cast<RigFaults&>(test).Daemon();
                      daemon.Pause();
                      return daemon.Port();
                  },
                  [](RigViewerTest& test) {
                      test_support::RigDaemon& daemon = static_cast<RigFaults&>(test).Daemon();
                      for (int wait = 0; wait < 1000 && !daemon.Connected(); ++wait) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      }
                      EXPECT_TRUE(daemon.Connected());
                      daemon.Kill();
                  },
                  u"リグ応答なし", u"リグに接続できません"},
        FaultCase{"a_daemon_that_refuses",
                  [](RigViewerTest&, std::unique_ptr<FakeRig>& fake) {
                      fake = std::make_unique<FakeRig>(FakeRig::Manner::Refuses);
                      return fake->Port();
                  },
                  nullptr, u"リグエラー (RPRT -1)", u"リグエラー (RPRT -1)"}),
    shell_test::NameOfCase());

TEST_F(RigViewerTest, WhileTheDaemonHoldsItsReplyTheWindowWorksAndTheTuneStillGoesThrough) {
    FakeRig holding(FakeRig::Manner::Holds);
    ASSERT_NE(holding.Port(), 0);
    StoreRig(holding.Port());
    ASSERT_TRUE(Start());
    Main().StatusBar1.SetPanelText(viewer::kRigStatusPanel, u"リグ応答なし");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    // The double click has returned and the daemon holds the frequency
    // command unanswered: the exchange is under way off the window's thread.
    ASSERT_TRUE(holding.AwaitLines(1));
    EXPECT_TRUE(app->Rig().Link().Busy());
    hp.driver.PressKey(Main(), 'G', platform::kAltMask);
    EXPECT_TRUE(Grid().HasFocus());
    hp.driver.Wait(1000);  // the window's timers tick
    holding.Release();
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(holding.Lines(), (std::vector<std::string>{"+F 7025000", "+M CW 0"}));
    // Through: the old failure is no news any more.
    EXPECT_EQ(RigStatus(), u"");
}

}  // namespace

// The diagnostics report's radio line, read from the daemon at the moment
// the report is made: what the radio is on, a daemon that is gone, or a
// radio the viewer does not follow.
TEST_F(RigViewerTest, TheDiagnosticsReportSaysWhetherTheRadioAnswersNow) {
    ASSERT_NE(daemon.Port(), 0);
    daemon.Rigctl({"F", "7026000"});
    daemon.Rigctl({"M", "CW", "0"});
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start());
    const auto radioLine = [this]() -> std::u16string {
        for (const diagnostics::ReportSection& section : app->Diagnostics().MakeReport().sections) {
            for (const diagnostics::ReportLine& line : section.lines) {
                if (line.name == u"リグ") return line.value;
            }
        }
        return u"(no radio line)";
    };
    const std::u16string place = u" (127.0.0.1:" + common::ToText(daemon.Port()) + u")";
    EXPECT_EQ(radioLine(), u"つながる  7,026.000 kHz  CW" + place);
    daemon.Kill();
    EXPECT_EQ(radioLine(), u"リグに接続できません" + place);
}

TEST_F(RigViewerTest, TheDiagnosticsReportNamesARadioNotFollowedAsUnused) {
    StoreRig(daemon.Port(), false);
    ASSERT_TRUE(Start());
    bool found = false;
    for (const diagnostics::ReportSection& section : app->Diagnostics().MakeReport().sections) {
        for (const diagnostics::ReportLine& line : section.lines) {
            if (line.name != u"リグ") continue;
            found = true;
            EXPECT_EQ(line.value, u"使わない");
        }
    }
    EXPECT_TRUE(found);
}
