// Quillet takes the radio's frequency and mode through the real rig daemon
// (rigctld -m 1, read and preset with rigctl), on the headless shell with the
// system's TCP: the button beside the logbook import and its key Alt+F fill
// the frequency field in the form the target expects and pick the mode,
// with the award-progress link on or off and no logbook running; off (and
// hidden) unless QUILLETcfg.ini turns it on; a failure shows on the button.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../sender_fixture.h"
#include "common/text.h"
#include "peers/rig/rig_settings.h"
#include "platform/posix/tcp_stream.h"
#include "sender/rig_import.h"
#include "tests/platform/silent_server.h"
#include "tests/support/fake_rig.h"
#include "tests/support/rig_daemon.h"

namespace {

using test_support::FakeRig;
using test_support::RigDaemon;

// Each test gets its own rigctld through `daemon` and a sender with real TCP through Start. The
// usual order is to preset the radio, store the own data and the rig's settings, start, trigger
// the import, and call SettleRig before looking at the fields.
class RigImportTest : public sender_test::SenderTest {
protected:
    // RigMode is written only to switch it off, so the tests that leave setMode at true also prove
    // that a missing RigMode key counts as on.
    void StoreRig(int port, bool enabled = true, bool setMode = true) {
        Store(u"Rigctld", u"RigOn", enabled ? u"1" : u"0");
        Store(u"Rigctld", u"RigPort", common::ToText(port));
        if (!setMode) Store(u"Rigctld", u"RigMode", u"0");
    }
    // An ASSERT in a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Reading the frequency back proves that the
    // daemon took the preset before the sender asks for it; the mode is not read back.
    void SetRadio(const std::string& hz, const std::string& mode) {
        daemon.Rigctl({"F", hz});
        daemon.Rigctl({"M", mode, "0"});
        ASSERT_EQ(daemon.Frequency(), hz);
    }
    // Takes the place of StartSender, which has no way to pass another connector. The recorder is
    // a plain copy of `posting` and postingInUse stays null, so tests that start this way must not
    // use postingInUse.
    bool Start(std::u16string_view commandLine) {
        hp.environment.commandLine = std::u16string(commandLine);
        const platform::Platform headless = hp.Bundle();
        const platform::Platform facilities{headless.shell, headless.dialogs, headless.environment, headless.clipboard,
                                            headless.windows, headless.media, headless.credentials, headless.http, tcp};
        app = std::make_unique<sender::SenderApp>(facilities, common::BuildVersion{1, 5, 10}, common::BuiltInSenderDeployment(),
                                                  [this](sender::QuilletForm&, sender::SenderState&, const platform::Platform&,
                                                         const common::SenderDeployment&) {
                                                      return std::make_unique<sender_test::RecordingPosting>(posting);
                                                  });
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }
    // Two clocks have to move: the driver's Wait lets the sender's own timers deliver the answer,
    // while the sleep gives the daemon and the socket real time. 400 steps of 5 ms allow at least
    // two seconds, after which a link that is still busy gives false instead of hanging the test.
    bool SettleRig() {
        peers::rig::RigLink& link = app->Rig().Link();
        for (int step = 0; step < 400; ++step) {
            if (!link.Busy()) return true;
            hp.driver.Wait(peers::rig::kDeliveryIntervalMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !link.Busy();
    }

    RigDaemon daemon;
    platform::posix::PosixTcpConnector tcp;
};

struct TargetCase {
    const char* name;
    std::u16string commandLine;
    std::string hz;
    std::string radioMode;
    std::u16string frequencyField;
    std::u16string modeItem;
};

class RigImportByTarget : public RigImportTest, public ::testing::WithParamInterface<TargetCase> {};

// The same 7025000 Hz must read 7,025.0 on site 6, which takes kHz, and 7.0250 on board 3, which
// takes MHz.
TEST_P(RigImportByTarget, TheButtonFillsTheFrequencyAsTheTargetTakesItAndPicksTheMode) {
    const TargetCase& c = GetParam();
    ASSERT_NE(daemon.Port(), 0) << "rigctld did not start";
    ASSERT_NO_FATAL_FAILURE(SetRadio(c.hz, c.radioMode));
    StoreOwnData();
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start(c.commandLine));
    ASSERT_TRUE(Form().Command5.Visible());
    EXPECT_EQ(Form().Command5.Caption(), u"リグから取り込み(&F)");
    hp.driver.Click(Form().Command5);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Text1.Text(), c.frequencyField);
    EXPECT_EQ(Form().Combo3.Text(), c.modeItem);
    EXPECT_TRUE(Form().Text1.HasFocus());
    EXPECT_EQ(Form().Text1.SelStart(), c.frequencyField.size());
}

// The radio's mode is mapped, not copied: USB and LSB both pick SSB, CW and FM pick the item of
// the same name, and PKTUSB matches no item, so the list stays on its first entry while the
// frequency is still filled.
INSTANTIATE_TEST_SUITE_P(
    Targets, RigImportByTarget,
    ::testing::Values(TargetCase{"site_6_cw", u"http://spot.orvane.test/orvane=6=0", "7025000", "CW", u"7,025.0", u"CW"},
                      TargetCase{"site_6_usb_is_ssb", u"http://spot.orvane.test/orvane=6=0", "14195000", "USB", u"14,195.0", u"SSB"},
                      TargetCase{"site_6_data_names_no_mode", u"http://spot.orvane.test/orvane=6=0", "21074000", "PKTUSB", u"21,074.0",
                                 u"Mode選択"},
                      TargetCase{"board_3_in_mhz", u"http://board.test/bbs.cgi=3=0", "7025000", "CW", u"7.0250", u"CW"},
                      TargetCase{"board_3_lsb", u"http://board.test/bbs.cgi=3=0", "3535000", "LSB", u"3.5350", u"SSB"},
                      TargetCase{"site_6_with_the_award_link", u"http://spot.orvane.test/orvane=6=1", "50150000", "FM", u"50,150.0",
                                 u"FM"}),
    sender_test::NameOfCase());

TEST_F(RigImportTest, AltFFillsWithoutALogbookAndTheModeSwitchOffLeavesTheList) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(SetRadio("10136000", "USB"));
    StoreOwnData();
    StoreRig(daemon.Port(), true, false);
    ASSERT_TRUE(Start(sender_test::kSiteLine));
    EXPECT_FALSE(Form().Command4.Enabled());  // no logbook: the import cannot run
    // In the tab order the radio's button takes the import's place; the
    // password stays last.
    EXPECT_EQ(Form().NextInTabOrder(&Form().Combo2, false), &Form().Command5);
    EXPECT_EQ(Form().NextInTabOrder(&Form().Command5, false), &Form().Text5);  // the delete button is disabled
    EXPECT_EQ(Form().NextInTabOrder(&Form().Text6, false), &Form().Text8);
    // The radio is on USB, which would pick SSB if the mode were imported, so a list still on CW
    // proves that the switch is respected.
    hp.driver.SelectItem(Form().Combo3, 2);   // CW, chosen by the user
    Press('F', platform::kAltMask);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Text1.Text(), u"10,136.0");
    EXPECT_EQ(Form().Combo3.ListIndex(), 2);
    EXPECT_EQ(State().modeCode, 2);
}

TEST_F(RigImportTest, OffByDefaultTheButtonIsHiddenAndAltFAsksNothing) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(SetRadio("7025000", "CW"));
    StoreOwnData();
    // The port is stored but RigOn is not: a known port alone must not turn the import on.
    Store(u"Rigctld", u"RigPort", common::ToText(daemon.Port()));
    ASSERT_TRUE(Start(sender_test::kSiteLine));
    EXPECT_FALSE(Form().Command5.Visible());
    Press('F', platform::kAltMask);
    EXPECT_FALSE(app->Rig().Link().Busy());
    EXPECT_EQ(Form().Text1.Text(), u"");
    // The tab order of the window is as it was: the password field last.
    EXPECT_EQ(Form().NextInTabOrder(&Form().Text6, false), &Form().Text8);
    // Nothing of the radio is written to the file.
    EXPECT_EQ(SettingsFileBytes().find("RigOn"), std::string::npos);
}

struct ButtonFaultCase {
    const char* name;
    FakeRig::Manner manner;  // unused when `listening` is false
    bool listening;
    std::u16string caption;
    std::u16string toolTip;
};

class RigImportFaults : public RigImportTest, public ::testing::WithParamInterface<ButtonFaultCase> {};

TEST_P(RigImportFaults, TheButtonSaysWhatWentWrongTheFieldsStayAndAltFTriesAgain) {
    const ButtonFaultCase& c = GetParam();
    std::unique_ptr<FakeRig> fake;
    // Without a listener `fake` stays null and the port comes from ClosedPort; the pointer also
    // decides below whether there are received lines to compare.
    if (c.listening) fake = std::make_unique<FakeRig>(c.manner);
    const int port = fake ? fake->Port() : test_support::ClosedPort();
    ASSERT_NE(port, 0);
    StoreOwnData();
    StoreRig(port);
    ASSERT_TRUE(Start(sender_test::kSiteLine));
    // A frequency that is already there shows whether a failed read leaves the field alone.
    TypeInto(Form().Text1, u"7001.0");
    hp.driver.Click(Form().Command5);
    // The window goes on meanwhile.
    Press(platform::keys::kF1 + 1);
    // The key above is F2, which moves the focus to the call field. It is sent before SettleRig,
    // so the import must not block the window's keys.
    EXPECT_TRUE(Form().Text2.HasFocus());
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Command5.Caption(), c.caption);
    EXPECT_EQ(Form().Command5.ToolTipText(), c.toolTip);
    EXPECT_EQ(Form().Command5.BackColor(), sender::kRigFailureBack);
    EXPECT_EQ(Form().Text1.Text(), u"7001.0");
    EXPECT_EQ(Form().Combo3.ListIndex(), 0);
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    // Alt+F still reaches the button and tries again.
    Press('F', platform::kAltMask);
    // The failure captions keep (&F), so the access key survives the change of text.
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Command5.Caption(), c.caption);
    if (fake) {
        // One +f for each attempt: a failed frequency read is neither repeated by itself nor
        // followed by a request for the mode.
        EXPECT_EQ(fake->Lines(), (std::vector<std::string>{"+f", "+f"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RigImportFaults,
    ::testing::Values(ButtonFaultCase{"no_daemon_listening", FakeRig::Manner::Silent, false, u"接続できません(&F)", u"リグに接続できません"},
                      ButtonFaultCase{"a_daemon_that_never_answers", FakeRig::Manner::Silent, true, u"応答なし(&F)", u"リグ応答なし"},
                      ButtonFaultCase{"a_daemon_that_refuses", FakeRig::Manner::Refuses, true, u"RPRT -1(&F)", u"リグエラー (RPRT -1)"}),
    sender_test::NameOfCase());

// A paused daemon must end in the no-answer state and not leave the link busy. The good read then
// has to undo all three marks of the failure: caption, back colour and tool tip.
TEST_F(RigImportTest, AfterAStalledDaemonTheNextGoodReadPutsTheButtonBack) {
    ASSERT_NE(daemon.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(SetRadio("28074000", "USB"));
    StoreOwnData();
    StoreRig(daemon.Port());
    ASSERT_TRUE(Start(sender_test::kSiteLine));
    daemon.Pause();
    hp.driver.Click(Form().Command5);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Command5.Caption(), u"応答なし(&F)");
    EXPECT_EQ(Form().Text1.Text(), u"");
    daemon.Resume();
    hp.driver.Click(Form().Command5);
    ASSERT_TRUE(SettleRig());
    EXPECT_EQ(Form().Command5.Caption(), u"リグから取り込み(&F)");
    EXPECT_EQ(Form().Command5.BackColor(), platform::kSystemButtonFace);
    EXPECT_EQ(Form().Command5.ToolTipText(), sender::kRigImportToolTip);
    EXPECT_EQ(Form().Text1.Text(), u"28,074.0");
    EXPECT_EQ(Form().Combo3.Text(), u"SSB");
}

}  // namespace
