#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

CopyDataMessage Text(WindowHandle from, std::uint64_t tag, std::string bytes) { return CopyDataMessage{from, tag, std::move(bytes)}; }

// Our sender window asks a stand-in logbook for fields; the logbook answers
// each request by sending the value back to our window before the request
// returns, as the real logbook does.
struct NestedSendTest : ::testing::Test {
    HeadlessPlatform headless;
    Form quillet{headless.shell, u"frmQuillet"};
    WindowHandle logbook = 0;
    std::vector<std::string> received;
    std::vector<int> depthsSeen;

    void SetUp() override {
        quillet.SetCaption(u"Quillet for Zelk/Tolp");
        quillet.Show();
        logbook = headless.windows.RegisterWindow(
            u"TThwin", u"Turbo HAMLOG", [this](const WindowMessage& m) -> std::optional<std::int64_t> {
                if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
                const WindowHandle reply = m.copyData.from;
                headless.windows.SendCopyData(reply, Text(logbook, m.copyData.tag, "value of " + std::to_string(m.copyData.tag)));
                return 1;
            }, u"C:\\HAMLOG\\HAMLOGW.EXE");
        const WindowHandle own = headless.shell.WindowOf(quillet);
        ASSERT_NE(own, 0u);
        ASSERT_TRUE(headless.windows.InstallMessageHook(own, [this](const WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
            received.push_back(m.copyData.bytes);
            depthsSeen.push_back(headless.windows.SendDepth());
            return 0;
        }));
    }
};

TEST_F(NestedSendTest, AnswersSentWhileWeWaitAreHandledBeforeTheSendReturns) {
    const WindowHandle own = headless.shell.WindowOf(quillet);
    for (std::uint64_t tag : {100u, 101u}) {
        const std::size_t before = received.size();
        const auto result = headless.windows.SendCopyData(headless.windows.FindWindowByClass(u"TThwin"), Text(own, tag, "request"));
        EXPECT_EQ(result, 1);
        ASSERT_EQ(received.size(), before + 1) << "the answer must be in before the request returns";
    }
    EXPECT_EQ(received, (std::vector<std::string>{"value of 100", "value of 101"}));
    EXPECT_EQ(depthsSeen, (std::vector<int>{2, 2}));
    EXPECT_EQ(headless.windows.SendDepth(), 0);
    ASSERT_EQ(headless.windows.Sent().size(), 4u);
    EXPECT_EQ(headless.windows.Sent()[1].depth, 2);
    EXPECT_EQ(headless.windows.Sent()[0].result, 1);
}

TEST_F(NestedSendTest, WithoutAHookOurWindowAnswersZeroAndAHungPeerGivesNoAnswer) {
    const WindowHandle own = headless.shell.WindowOf(quillet);
    headless.windows.RemoveMessageHook(own);
    EXPECT_EQ(headless.windows.SendCopyData(logbook, Text(own, 100, "request")), 1);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(headless.windows.Sent()[1].result, 0);
    headless.windows.SetHung(logbook, true);
    EXPECT_FALSE(headless.windows.SendCopyData(logbook, Text(own, 100, "request")).has_value());
    EXPECT_FALSE(headless.windows.SendCopyData(0x7777, Text(own, 100, "request")).has_value());
}

TEST_F(NestedSendTest, ACopyDataAboveTheLimitIsRefusedUnreadWithTheAnswerZero) {
    const WindowHandle own = headless.shell.WindowOf(quillet);
    const struct {
        std::size_t size;
        bool read;
    } cases[] = {{kMaxCopyDataBytes, true}, {kMaxCopyDataBytes + 1, false}, {8 * 1024 * 1024, false}, {5, true}};
    for (const auto& c : cases) {
        received.clear();
        EXPECT_EQ(headless.windows.SendCopyData(own, Text(logbook, 0, std::string(c.size, 'Z'))), 0) << c.size;
        EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::None) << c.size;
        EXPECT_EQ(received.size(), c.read ? 1u : 0u) << c.size;
    }
}

TEST_F(NestedSendTest, FindsWindowsByClassAndExactTitleAndReadsTheirFacts) {
    EXPECT_EQ(headless.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), headless.shell.WindowOf(quillet));
    EXPECT_EQ(headless.windows.FindWindowByTitle(u"Quillet for Zelk"), 0u);
    EXPECT_EQ(headless.windows.FindWindowByClass(u"TThwin"), logbook);
    EXPECT_EQ(headless.windows.WindowTitle(logbook), u"Turbo HAMLOG");
    EXPECT_EQ(headless.windows.ModulePathOfWindow(logbook), u"C:\\HAMLOG\\HAMLOGW.EXE");
    quillet.SetCaption(u"renamed");
    EXPECT_EQ(headless.windows.WindowTitle(headless.shell.WindowOf(quillet)), u"renamed");
    headless.windows.UnregisterWindow(logbook);
    EXPECT_FALSE(headless.windows.WindowTitle(logbook).has_value());
}

TEST_F(NestedSendTest, PostedCloseArrivesLaterAsTheCloseBox) {
    std::vector<UnloadReason> reasons;
    quillet.onQueryUnload = [&](bool&, UnloadReason reason) { reasons.push_back(reason); };
    const WindowHandle own = headless.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp");
    EXPECT_TRUE(headless.windows.PostClose(own));
    EXPECT_TRUE(quillet.IsLoaded()) << "posting does not wait";
    headless.shell.DoEvents();
    EXPECT_FALSE(quillet.IsLoaded());
    EXPECT_EQ(reasons, (std::vector<UnloadReason>{UnloadReason::CloseBox}));
    EXPECT_EQ(headless.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), 0u);
    EXPECT_FALSE(headless.windows.PostClose(own));
}

TEST_F(NestedSendTest, KeystrokesGoToTheWindowBroughtToTheFront) {
    std::vector<KeyStroke> typed;
    const WindowHandle input = headless.windows.RegisterWindow(u"TInputForm", u"JA1ZLK 入力", [&](const WindowMessage& m) -> std::optional<std::int64_t> {
        if (m.kind == WindowMessage::Kind::Keys) typed.insert(typed.end(), m.keys.begin(), m.keys.end());
        return std::nullopt;
    });
    quillet.Show();  // ours in front again
    EXPECT_NE(headless.windows.FrontWindow(), input);
    EXPECT_TRUE(headless.windows.BringToFront(u"JA1ZLK 入力"));
    EXPECT_FALSE(headless.windows.BringToFront(u"no such title"));
    const std::vector<KeyStroke> altDDown{{'D', kAltMask}, {keys::kDown, 0}};
    EXPECT_TRUE(headless.windows.SendKeys(altDDown));
    EXPECT_EQ(typed, altDDown) << "taken before the call returns";
    ASSERT_EQ(headless.windows.Keystrokes().size(), 1u);
    EXPECT_EQ(headless.windows.Keystrokes()[0].front, input);
    ASSERT_EQ(headless.windows.FrontRequests().size(), 2u);
    EXPECT_FALSE(headless.windows.FrontRequests()[1].found);
}

TEST_F(NestedSendTest, FailuresTellNoWindowFromNoAnswer) {
    const WindowHandle hung = headless.windows.RegisterWindow(u"TThwin", u"Turbo HAMLOG");
    headless.windows.SetHung(hung, true);
    EXPECT_EQ(headless.windows.SendCopyData(hung, CopyDataMessage{}), std::nullopt);
    EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::NoAnswer);
    EXPECT_FALSE(headless.windows.SendKeys({{'D', kAltMask}}));
    EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::NoAnswer);
    EXPECT_FALSE(headless.windows.BringToFront(u"no such title"));
    EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::NoWindow);
    headless.windows.SetHung(hung, false);
    EXPECT_TRUE(headless.windows.SendCopyData(hung, CopyDataMessage{}));
    EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::None);
    headless.windows.UnregisterWindow(hung);
    EXPECT_EQ(headless.windows.SendCopyData(hung, CopyDataMessage{}), std::nullopt);
    EXPECT_EQ(headless.windows.LastFailure(), WindowFailure::NoWindow);
}

TEST_F(NestedSendTest, WheelTurnsReachTheHookOfOurWindow) {
    std::vector<int> deltas;
    const WindowHandle own = headless.shell.WindowOf(quillet);
    headless.windows.InstallMessageHook(own, [&](const WindowMessage& m) -> std::optional<std::int64_t> {
        if (m.kind == WindowMessage::Kind::MouseWheel) deltas.push_back(m.wheelDelta);
        return std::nullopt;
    });
    headless.driver.TurnWheel(quillet, -120);
    headless.driver.TurnWheel(quillet, 120);
    EXPECT_EQ(deltas, (std::vector<int>{-120, 120}));
}

TEST(WindowBusQueries, VersionAndPlatformComeFromTheTestsTable) {
    HeadlessPlatform headless;
    headless.windows.SetFileVersion(u"C:\\HAMLOG\\HAMLOGW.EXE", FileVersion{5, 25, 0, 10});
    EXPECT_EQ(headless.windows.FileVersionOf(u"C:\\HAMLOG\\HAMLOGW.EXE"), (FileVersion{5, 25, 0, 10}));
    EXPECT_FALSE(headless.windows.FileVersionOf(u"C:\\other.exe").has_value());
    EXPECT_EQ(headless.windows.QueryOsPlatform(), OsPlatform::WindowsNT);
    headless.windows.SetOsPlatform(OsPlatform::Windows9x);
    EXPECT_EQ(headless.windows.QueryOsPlatform(), OsPlatform::Windows9x);
}

}  // namespace
