// The rig client against the real rig daemon (rigctld -m 1, its dummy
// radio) over the platform's own TCP: POSIX sockets on Linux, Winsock under
// Wine (reaching the Linux daemon on loopback). What the client sets is read
// back with rigctl, as a user would; the faults come from a daemon of the
// test's own or from the real one stopped and killed.

#ifdef _WIN32
#include "platform/win32/tcp_stream.h"
#else
#include "platform/posix/tcp_stream.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "peers/rig/rig_link.h"
#include "peers/rig/rig_session.h"
#include "platform/headless/platform.h"
#include "tests/platform/silent_server.h"
#include "tests/support/fake_rig.h"
#include "tests/support/name_of_case.h"
#include "tests/support/rig_daemon.h"

namespace {

using peers::rig::Endpoint;
using peers::rig::Failure;
using peers::rig::Reading;
using test_support::FakeRig;
using test_support::RigDaemon;

#ifdef _WIN32
using SystemTcp = platform::win32::WinsockTcpConnector;
#else
using SystemTcp = platform::posix::PosixTcpConnector;
#endif

Endpoint Loopback(int port) { return Endpoint{u"127.0.0.1", port}; }

class RigSessionOnTheRealDaemon : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(daemon.Port(), 0) << "rigctld did not start"; }
    RigDaemon daemon;
    SystemTcp tcp;
};

struct TuneCase {
    const char* name;
    long long hz;
    const char* mode;
};

class TuneOnTheRealDaemon : public RigSessionOnTheRealDaemon, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneOnTheRealDaemon, TheRadioIsLeftOnTheFrequencyAndModeSet) {
    const TuneCase& c = GetParam();
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(daemon.Port()), c.hz, std::string(c.mode)), std::nullopt);
    EXPECT_EQ(daemon.Frequency(), std::to_string(c.hz));
    EXPECT_EQ(daemon.Mode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, TuneOnTheRealDaemon,
                         ::testing::Values(TuneCase{"cw_on_40m", 7025000, "CW"}, TuneCase{"lsb_on_80m", 3535000, "LSB"},
                                           TuneCase{"usb_on_20m", 14195000, "USB"}, TuneCase{"data_on_15m", 21074000, "PKTUSB"},
                                           TuneCase{"fm_on_2m", 145500000, "FM"}),
                         test_support::NameOfCase());

TEST_F(RigSessionOnTheRealDaemon, TheFrequencyAloneLeavesTheRadiosMode) {
    daemon.Rigctl({"M", "RTTYR", "0"});
    ASSERT_EQ(daemon.Mode(), "RTTYR");
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(daemon.Port()), 10136000, std::nullopt), std::nullopt);
    EXPECT_EQ(daemon.Frequency(), "10136000");
    EXPECT_EQ(daemon.Mode(), "RTTYR");
}

TEST_F(RigSessionOnTheRealDaemon, ReadGivesWhatTheRadioIsSetTo) {
    daemon.Rigctl({"F", "18100000"});
    daemon.Rigctl({"M", "CW", "0"});
    const auto read = peers::rig::Read(tcp, Loopback(daemon.Port()));
    ASSERT_TRUE(std::holds_alternative<Reading>(read));
    EXPECT_EQ(std::get<Reading>(read), (Reading{18100000, "CW"}));
}

TEST(RigSessionFaults, NoDaemonListeningIsNoConnection) {
    SystemTcp tcp;
    const int closed = test_support::ClosedPort();
    ASSERT_NE(closed, 0);
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(closed), 7025000, std::string("CW")), (Failure{Failure::Kind::NoConnection}));
    EXPECT_EQ(std::get<Failure>(peers::rig::Read(tcp, Loopback(closed))), (Failure{Failure::Kind::NoConnection}));
    EXPECT_EQ(peers::rig::Tune(tcp, Endpoint{u"no-such-host.invalid", 4532}, 7025000, std::nullopt),
              (Failure{Failure::Kind::NoConnection}));
}

TEST(RigSessionFaults, ADaemonThatNeverAnswersIsNoAnswerAfterTheFirstCommand) {
    SystemTcp tcp;
    FakeRig silent(FakeRig::Manner::Silent);
    ASSERT_NE(silent.Port(), 0);
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(silent.Port()), 7025000, std::string("CW")), (Failure{Failure::Kind::NoAnswer}));
    EXPECT_EQ(silent.Lines(), std::vector<std::string>{"+F 7025000"});
}

TEST(RigSessionFaults, AnErrorReplyIsRefusedWithItsCodeAndEndsTheExchange) {
    SystemTcp tcp;
    FakeRig refusing(FakeRig::Manner::Refuses);
    ASSERT_NE(refusing.Port(), 0);
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(refusing.Port()), 7025000, std::string("CW")),
              (Failure{Failure::Kind::Refused, -1}));
    // The mode is not sent after a refused frequency.
    EXPECT_EQ(refusing.Lines(), std::vector<std::string>{"+F 7025000"});
    EXPECT_EQ(std::get<Failure>(peers::rig::Read(tcp, Loopback(refusing.Port()))), (Failure{Failure::Kind::Refused, -1}));
    EXPECT_EQ(peers::rig::FailureText(Failure{Failure::Kind::Refused, -1}), u"リグエラー (RPRT -1)");
}

TEST(RigSessionFaults, AConnectionDroppedBeforeItsFirstReplyIsMadeOnceMore) {
    SystemTcp tcp;
    FakeRig dropping(FakeRig::Manner::DropsFirst);
    ASSERT_NE(dropping.Port(), 0);
    EXPECT_EQ(peers::rig::Tune(tcp, Loopback(dropping.Port()), 7025000, std::string("CW")), std::nullopt);
    EXPECT_EQ(dropping.Lines(), (std::vector<std::string>{"+F 7025000", "+F 7025000", "+M CW 0"}));
}

TEST_F(RigSessionOnTheRealDaemon, TunesInQuickSuccessionAllGoThrough) {
    // The daemon drops a fresh connection now and then when connections
    // follow each other closely; a session keeps its one.
    peers::rig::RigSession session(tcp);
    int failed = 0;
    for (int i = 0; i < 100; ++i) failed += session.Tune(Loopback(daemon.Port()), 7000000 + i * 1000, std::nullopt) ? 1 : 0;
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(daemon.Frequency(), "7099000");
    const auto read = session.Read(Loopback(daemon.Port()));
    ASSERT_TRUE(std::holds_alternative<Reading>(read));
    EXPECT_EQ(std::get<Reading>(read).hz, 7099000);
}

TEST(RigSessionFaults, ASessionConnectsAnewAfterAStallAndForAnotherPlace) {
    SystemTcp tcp;
    FakeRig silent(FakeRig::Manner::Silent);
    FakeRig holding(FakeRig::Manner::Holds);
    ASSERT_NE(silent.Port(), 0);
    ASSERT_NE(holding.Port(), 0);
    holding.Release();
    peers::rig::RigSession session(tcp);
    EXPECT_EQ(session.Tune(Loopback(silent.Port()), 7001000, std::nullopt), (Failure{Failure::Kind::NoAnswer}));
    // A late answer on the stalled connection cannot be taken for the next
    // one's: the next tune has a connection of its own.
    EXPECT_EQ(session.Tune(Loopback(silent.Port()), 7002000, std::nullopt), (Failure{Failure::Kind::NoAnswer}));
    ASSERT_TRUE(silent.AwaitLines(2));
    EXPECT_EQ(silent.Lines(), (std::vector<std::string>{"+F 7001000", "+F 7002000"}));
    EXPECT_EQ(silent.Connections(), 2);
    // Another place, then the same one again: one connection there.
    EXPECT_EQ(session.Tune(Loopback(holding.Port()), 7003000, std::nullopt), std::nullopt);
    EXPECT_EQ(session.Tune(Loopback(holding.Port()), 7004000, std::nullopt), std::nullopt);
    EXPECT_EQ(holding.Lines(), (std::vector<std::string>{"+F 7003000", "+F 7004000"}));
    EXPECT_EQ(holding.Connections(), 1);
}

#ifndef _WIN32
TEST_F(RigSessionOnTheRealDaemon, ADaemonKilledBetweenConnectAndReplyIsNoAnswer) {
    daemon.Pause();
    std::optional<Failure> failure;
    std::thread tune([&] { failure = peers::rig::Tune(tcp, Loopback(daemon.Port()), 7025000, std::string("CW")); });
    // The connection stands (the system took it for the stopped daemon), the
    // command is on its way, and then the daemon goes.
    for (int wait = 0; wait < 1000 && !daemon.Connected(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(daemon.Connected());
    daemon.Kill();
    tune.join();
    EXPECT_EQ(failure, (Failure{Failure::Kind::NoAnswer}));
}
#endif

// The link: exchanges on its worker, outcomes on the window's thread.
class DeliveryForm : public platform::Form {
public:
    explicit DeliveryForm(platform::Shell& shell) : Form(shell, u"DeliveryForm") {}
    platform::Timer Timer1{*this, u"Timer1"};
};

class RigLinkOnTheRealDaemon : public RigSessionOnTheRealDaemon {
protected:
    void SetUp() override {
        RigSessionOnTheRealDaemon::SetUp();
        form.Show();
    }
    // Lets the window's time pass until the link has handed over everything.
    bool Settle() {
        for (int step = 0; step < 400; ++step) {
            if (!link.Busy()) return true;
            hp.driver.Wait(peers::rig::kDeliveryIntervalMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !link.Busy();
    }

    platform::headless::HeadlessPlatform hp;
    DeliveryForm form{hp.shell};
    peers::rig::RigLink link{tcp, form.Timer1};
};

TEST_F(RigLinkOnTheRealDaemon, TheOutcomeComesOnTheWindowsThreadFromItsTimer) {
    const std::thread::id window = std::this_thread::get_id();
    std::vector<std::thread::id> handedOn;
    link.Tune(Loopback(daemon.Port()), 7003000, std::string("CW"),
              [&](const std::optional<Failure>& failure) {
                  EXPECT_EQ(failure, std::nullopt);
                  handedOn.push_back(std::this_thread::get_id());
              });
    EXPECT_TRUE(handedOn.empty());  // nothing is waited for at the call
    EXPECT_EQ(form.Timer1.Interval(), peers::rig::kDeliveryIntervalMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(handedOn, std::vector<std::thread::id>{window});
    EXPECT_EQ(daemon.Frequency(), "7003000");
    // Idle again: the timer no longer ticks.
    EXPECT_EQ(form.Timer1.Interval(), 0);
}

TEST(RigLinkOrder, TheNewestTuneReplacesOneThatHasNotStarted) {
    SystemTcp tcp;
    platform::headless::HeadlessPlatform hp;
    DeliveryForm form{hp.shell};
    form.Show();
    peers::rig::RigLink link{tcp, form.Timer1};
    FakeRig holding(FakeRig::Manner::Holds);
    ASSERT_NE(holding.Port(), 0);
    std::vector<long long> done;
    const auto tune = [&](long long hz) {
        link.Tune(Loopback(holding.Port()), hz, std::nullopt, [&done, hz](const std::optional<Failure>& failure) {
            EXPECT_EQ(failure, std::nullopt);
            done.push_back(hz);
        });
    };
    tune(7001000);
    ASSERT_TRUE(holding.AwaitLines(1));  // the first is under way, held
    tune(7002000);
    tune(7003000);
    holding.Release();
    for (int step = 0; step < 400 && link.Busy(); ++step) {
        hp.driver.Wait(peers::rig::kDeliveryIntervalMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, (std::vector<long long>{7001000, 7003000}));
    EXPECT_EQ(holding.Lines(), (std::vector<std::string>{"+F 7001000", "+F 7003000"}));
}

}  // namespace
