// The window services across processes on one (private) session bus: this
// test program's window and real peer programs find, ask, answer, close,
// front and type into each other. The peers' own record files are the
// evidence of what reached them.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/forms.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "session_bus.h"

namespace {

using platform::CopyDataMessage;
using platform::WindowHandle;
using platform::WindowMessage;
using namespace std::chrono_literals;

// This test program as one of the bus's programs: a shell, the window
// services and one window with a hook that keeps what it receives.
struct WindowBusTest : ::testing::Test {
    QTemporaryDir folder;
    std::unique_ptr<platform::qt::QtWindowServices> windows;
    std::unique_ptr<platform::qt::QtShell> shell;
    std::unique_ptr<platform::Form> own;
    std::vector<CopyDataMessage> received;
    int sendsInProgress = 0;
    std::vector<int> receivedDuringSend;

    void SetUp() override {
        qt_test::EnsureApplication();
        windows = std::make_unique<platform::qt::QtWindowServices>();
        ASSERT_TRUE(windows->OnBus()) << "no session bus";
        windows->SetWindowClass(u"BusTestClass");
        shell = std::make_unique<platform::qt::QtShell>();
        windows->Attach(*shell);
        own = std::make_unique<platform::Form>(*shell, u"frmOwn");
        own->SetCaption(u"Bus test window");
        own->Show();
        ASSERT_TRUE(windows->InstallMessageHook(OwnHandle(), [this](const WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
            received.push_back(m.copyData);
            receivedDuringSend.push_back(sendsInProgress);
            return 42;
        }));
    }
    void TearDown() override {
        own.reset();
        shell.reset();
        windows.reset();
    }

    WindowHandle OwnHandle() const { return shell->WindowOf(*own); }
    std::string Record(const QString& name) const { return folder.filePath(name).toStdString(); }

    std::unique_ptr<bus_test::ChildProcess> StartPeer(const QString& title, const QString& record, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--class", "PeerClass", "--title", title.toStdString(), "--record", Record(record)};
        args.insert(args.end(), extra.begin(), extra.end());
        auto peer = std::make_unique<bus_test::ChildProcess>(WINDOW_PEER_PATH, args, Record(record + ".log"));
        EXPECT_TRUE(peer->Started());
        return peer;
    }
    // The peer's window once it is on the bus and ready.
    WindowHandle WaitForWindow(const std::u16string& title, const QString& record) {
        WindowHandle found = 0;
        qt_test::WaitUntil([&] {
            found = windows->FindWindowByTitle(title);
            return found != 0 && bus_test::ReadFile(Record(record)).find("ready") != std::string::npos;
        }, 20000);
        return found;
    }
    std::optional<std::int64_t> Send(WindowHandle to, std::uint64_t tag, std::string bytes) {
        ++sendsInProgress;
        const auto result = windows->SendCopyData(to, CopyDataMessage{OwnHandle(), tag, std::move(bytes)});
        --sendsInProgress;
        return result;
    }
};

TEST_F(WindowBusTest, FindsAnotherProgramsWindowByClassAndExactTitleAndReadsItsFacts) {
    auto peer = StartPeer("Turbo 入力", "peer.txt", {"--version", "4.10.0"});
    const WindowHandle window = WaitForWindow(u"Turbo 入力", "peer.txt");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window >> 32, static_cast<WindowHandle>(peer->Pid()));
    EXPECT_EQ(windows->FindWindowByClass(u"PeerClass"), window);
    EXPECT_EQ(windows->FindWindowByClass(u"BusTestClass"), OwnHandle());
    EXPECT_EQ(windows->FindWindowByClass(u"NoSuchClass"), 0u);
    EXPECT_EQ(windows->FindWindowByTitle(u"Turbo"), 0u);  // exact titles only
    EXPECT_EQ(windows->WindowTitle(window), u"Turbo 入力");
    const auto path = windows->ModulePathOfWindow(window);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(QString::fromStdU16String(*path).toStdString(), std::string(WINDOW_PEER_PATH));
    // Linux has no version resources: the version the peer registered.
    EXPECT_EQ(windows->FileVersionOf(*path), (platform::FileVersion{4, 10, 0, 0}));
    EXPECT_EQ(windows->FileVersionOf(u"/nonexistent/HAMLOGW.EXE"), std::nullopt);
    EXPECT_FALSE(windows->IsMinimized(window));
}

TEST_F(WindowBusTest, ASendWaitsWhileTheAnswerThePeerSendsBackArrivesNested) {
    auto peer = StartPeer("Echo peer", "echo.txt", {"--echo"});
    const WindowHandle window = WaitForWindow(u"Echo peer", "echo.txt");
    ASSERT_NE(window, 0u);
    for (std::uint64_t tag : {106u, 112u}) {
        const std::size_t before = received.size();
        EXPECT_EQ(Send(window, tag, std::string("\x93\x8C\x8B\x9E  \0", 7)), static_cast<std::int64_t>(tag * 2));
        ASSERT_EQ(received.size(), before + 1) << "the answer must be in before the send returns";
        EXPECT_EQ(received.back().tag, tag + 1000);
        EXPECT_EQ(received.back().from, window);
        EXPECT_EQ(received.back().bytes, std::string("echo:\x93\x8C\x8B\x9E  \0", 12));
        EXPECT_EQ(receivedDuringSend.back(), 1);
        EXPECT_EQ(windows->LastFailure(), platform::WindowFailure::None);
    }
    // The peer's record: what it got, byte for byte, and our hook's answer to its send.
    const std::string record = bus_test::ReadFile(Record("echo.txt"));
    EXPECT_NE(record.find("copydata 106 7 938C8B9E202000\nechoed 42\n"), std::string::npos) << record;
    EXPECT_NE(record.find("copydata 112 7 938C8B9E202000\nechoed 42\n"), std::string::npos) << record;
}

TEST_F(WindowBusTest, PostCloseEndsThePeerAndAVanishedPeerGivesNoAnswerAtOnce) {
    auto peer = StartPeer("Closing peer", "close.txt");
    const WindowHandle window = WaitForWindow(u"Closing peer", "close.txt");
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(windows->PostClose(window));
    EXPECT_EQ(peer->WaitForExit(10s), 0);
    EXPECT_NE(bus_test::ReadFile(Record("close.txt")).find("close\n"), std::string::npos);
    EXPECT_EQ(windows->FindWindowByTitle(u"Closing peer"), 0u);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Send(window, 100, ""), std::nullopt);
    EXPECT_LT(clock.elapsed(), 2000) << "a vanished peer must not cost the send time-out";
    EXPECT_EQ(windows->LastFailure(), platform::WindowFailure::NoWindow);
    EXPECT_FALSE(windows->PostClose(window));
    EXPECT_EQ(windows->WindowTitle(window), std::nullopt);
}

TEST_F(WindowBusTest, KeystrokesGoToTheWindowBroughtToTheFront) {
    auto peer = StartPeer("Keys peer", "keys.txt");
    const WindowHandle window = WaitForWindow(u"Keys peer", "keys.txt");
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(windows->BringToFront(u"No such window"));
    ASSERT_TRUE(windows->BringToFront(u"Keys peer"));
    ASSERT_TRUE(windows->SendKeys({{'D', platform::kAltMask}, {platform::keys::kDown, 0}}));
    const std::string record = bus_test::ReadFile(Record("keys.txt"));
    // Sent keystrokes are processed before SendKeys returns.
    EXPECT_NE(record.find("key 68 4\nkey 40 0\n"), std::string::npos) << record;
    // Minimise and topmost reach the peer's window too.
    EXPECT_TRUE(windows->Minimize(window));
    EXPECT_TRUE(qt_test::WaitUntil([&] { return windows->IsMinimized(window); }, 5000));
    EXPECT_TRUE(windows->SetTopMost(window, true));
}

TEST_F(WindowBusTest, AWindowHeldByItsHandleIsBroughtToTheFrontAndTypedIntoWithoutASearch) {
    auto peer = StartPeer("Handle peer", "handle.txt");
    const WindowHandle window = WaitForWindow(u"Handle peer", "handle.txt");
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(windows->BringWindowToFront(0));
    EXPECT_EQ(windows->LastFailure(), platform::WindowFailure::NoWindow);
    ASSERT_TRUE(windows->BringWindowToFront(window));
    // It is the front window for the whole bus: the keys typed into the front
    // window reach it, as do the keys sent to it by its handle.
    ASSERT_TRUE(windows->SendKeys({{'D', platform::kAltMask}}));
    ASSERT_TRUE(windows->SendKeysTo(window, {{platform::keys::kDown, 0}}));
    const std::string record = bus_test::ReadFile(Record("handle.txt"));
    EXPECT_NE(record.find("key 68 4\nkey 40 0\n"), std::string::npos) << record;
    // Once the window is gone neither reaches anything, and neither waits for an answer.
    EXPECT_TRUE(windows->PostClose(window));
    EXPECT_EQ(peer->WaitForExit(10s), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(windows->BringWindowToFront(window));
    EXPECT_FALSE(windows->SendKeysTo(window, {{platform::keys::kDown, 0}}));
    EXPECT_EQ(windows->LastFailure(), platform::WindowFailure::NoWindow);
    EXPECT_LT(clock.elapsed(), 2000) << "a vanished window must not cost the send time-out";
}

TEST_F(WindowBusTest, AHungPeerTimesOutWhileOurWindowKeepsAnsweringOthers) {
    auto hung = StartPeer("Hung peer", "hung.txt", {"--hang", "7"});
    auto pinger = StartPeer("Ping peer", "ping.txt", {"--ping", "Bus test window"});
    const WindowHandle window = WaitForWindow(u"Hung peer", "hung.txt");
    ASSERT_NE(window, 0u);
    ASSERT_NE(WaitForWindow(u"Ping peer", "ping.txt"), 0u);
    received.clear();
    receivedDuringSend.clear();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Send(window, 101, "request"), std::nullopt);
    const qint64 waited = clock.elapsed();
    EXPECT_EQ(windows->LastFailure(), platform::WindowFailure::NoAnswer);
    // It waited for the time-out (the bus's timers may end it up to 5 % early), not for the peer.
    EXPECT_GE(waited, platform::kSendTimeoutMs * 9 / 10);
    EXPECT_LT(waited, platform::kSendTimeoutMs + 2500);
    // The other program's pings were answered while we waited, nested.
    int nested = 0;
    for (int during : receivedDuringSend) nested += during;
    EXPECT_GE(nested, 5) << "pings answered during the wait";
    EXPECT_NE(bus_test::ReadFile(Record("ping.txt")).find("ping 42\n"), std::string::npos);
    // The hung program is still found and its title read, as on Windows.
    EXPECT_EQ(windows->FindWindowByTitle(u"Hung peer"), window);
    EXPECT_EQ(windows->WindowTitle(window), u"Hung peer");
    EXPECT_NE(bus_test::ReadFile(Record("hung.txt")).find("copydata 101 7 72657175657374\n"), std::string::npos);
}

// A hostile program's burst of texts that arrives while our window is busy
// (a long fetch, a long decode) waits on the bus: here some 78 MB, more than
// the bus connection takes in before it waits for us to catch up. Once the
// window has caught up it has had every text and still hears the next one.
TEST_F(WindowBusTest, AFloodWhileOurWindowIsBusyLeavesItAnsweringOnTheBus) {
    constexpr int kBurst = 1300;
    const std::string flood = Record("flood.txt");
    const std::string go = Record("go");
    int flooded = 0;
    std::vector<std::size_t> asked;
    ASSERT_TRUE(windows->InstallMessageHook(OwnHandle(), [&](const WindowMessage& m) -> std::optional<std::int64_t> {
        if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
        if (m.copyData.tag != 7) {
            asked.push_back(m.copyData.bytes.size());
            return 42;
        }
        if (flooded++ == 0) {
            // Busy until the bus holds the whole burst, and a while longer
            // so that our connection has taken in what it can.
            while (bus_test::ReadFile(flood).find("flooded") == std::string::npos) std::this_thread::sleep_for(20ms);
            std::this_thread::sleep_for(1s);
        }
        return 1;
    }));
    bus_test::ChildProcess flooder(COPY_DATA_FLOOD_PATH,
                                   {"--title", "Bus test window", "--record", flood, "--burst", std::to_string(kBurst), "--size", "60000",
                                    "--go", go, "--ask", "5"},
                                   Record("flood.log"));
    ASSERT_TRUE(flooder.Started());
    qt_test::WaitUntil([&] { return flooded == kBurst; }, 20000);
    EXPECT_EQ(flooded, kBurst) << "texts of the burst that reached the window";
    std::ofstream(go).put('\n');
    // The text asked after the burst gets our hook's answer within the send time-out.
    qt_test::WaitUntil([&] { return bus_test::ReadFile(flood).find("answer 5 ") != std::string::npos; }, platform::kSendTimeoutMs + 5000);
    EXPECT_NE(bus_test::ReadFile(flood).find("answer 5 42\n"), std::string::npos) << bus_test::ReadFile(flood);
    EXPECT_EQ(asked, std::vector<std::size_t>{5});
    EXPECT_EQ(flooder.WaitForExit(10s), 0);
}

// Texts above the limit are refused unread with the answer 0 of a window
// that does not handle them, on the bus's side of our window: the hook sees
// the ordinary texts around them only.
TEST_F(WindowBusTest, ACopyDataAboveTheLimitIsRefusedUnreadAndTheNextOneAnswered) {
    std::vector<std::size_t> seen;
    ASSERT_TRUE(windows->InstallMessageHook(OwnHandle(), [&](const WindowMessage& m) -> std::optional<std::int64_t> {
        if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
        seen.push_back(m.copyData.bytes.size());
        return 42;
    }));
    const std::string record = Record("huge.txt");
    const std::string limit = std::to_string(platform::kMaxCopyDataBytes);
    const std::string above = std::to_string(platform::kMaxCopyDataBytes + 1);
    bus_test::ChildProcess peer(COPY_DATA_FLOOD_PATH,
                                {"--title", "Bus test window", "--record", record, "--ask", above, "--ask", "8388608", "--ask", limit, "--ask", "5"},
                                Record("huge.log"));
    ASSERT_TRUE(peer.Started());
    qt_test::WaitUntil([&] { return bus_test::ReadFile(record).find("answer 5 ") != std::string::npos; }, 30000);
    EXPECT_EQ(bus_test::ReadFile(record),
              "found\nanswer " + above + " 0\nanswer 8388608 0\nanswer " + limit + " 42\nanswer 5 42\n");
    EXPECT_EQ(seen, (std::vector<std::size_t>{platform::kMaxCopyDataBytes, 5}));
    EXPECT_EQ(peer.WaitForExit(10s), 0);
}

}  // namespace
