// The window stand-ins as separate programs on a private session bus, driven
// the way the viewer and the sender drive the real ones: the logbook found by
// its class with its version and level, its field messages and requests (the
// answer nested inside the request), presets, keystrokes and the hang switch;
// the award-progress program and the notification tool. Each stand-in's own
// record file is the evidence of what reached it.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <fstream>
#include <memory>

#include "common/copy_data.h"
#include "common/cp932.h"
#include "peers/logbook/logbook_access.h"
#include "common/text.h"
#include "platform/forms.h"
#include "platform/headless/dialogs.h"
#include "platform/posix/environment.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "session_bus.h"
#include "tools/standins/kit/message_record.h"

namespace {

using platform::WindowHandle;
using platform::WindowMessage;
using standins::RecordLine;
using namespace std::chrono_literals;

constexpr std::u16string_view kSenderTitle = u"Quillet for Zelk/Tolp";

// This test program plays the sender: one window titled as the sender's,
// whose hook keeps the texts it receives (as the sender's receiver reads them).
struct WindowStandinsTest : ::testing::Test {
    // Each test gets its own fixture object, and with it a new temporary directory that is deleted
    // when the object goes. Record names such as logbook.txt can therefore be used again in
    // another test without meeting old content.
    QTemporaryDir folder;
    std::unique_ptr<platform::qt::QtWindowServices> windows;
    std::unique_ptr<platform::qt::QtShell> shell;
    std::unique_ptr<platform::Form> sender;
    // Filled by the hook from SetUp and never emptied during a test, so a test compares its size
    // before and after a call, or compares the whole list.
    std::vector<std::u16string> received;
    std::vector<std::unique_ptr<bus_test::ChildProcess>> children;

    // The order matters: the application object must exist before Qt windows do, the shell is
    // attached to the window services before the form is created on it, and the hook comes last
    // because Own() needs both the shell and the form.
    void SetUp() override {
        qt_test::EnsureApplication();
        windows = std::make_unique<platform::qt::QtWindowServices>();
        ASSERT_TRUE(windows->OnBus());
        shell = std::make_unique<platform::qt::QtShell>();
        windows->Attach(*shell);
        sender = std::make_unique<platform::Form>(*shell, u"frmQuillet");
        sender->SetCaption(std::u16string(kSenderTitle));
        sender->Show();
        // Both paths return an empty optional, so the hook only listens and gives no answer of its
        // own. It captures the fixture, which therefore has to outlive the window services that
        // hold the hook.
        windows->InstallMessageHook(Own(), [this](const WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != WindowMessage::Kind::CopyData) return std::nullopt;
            received.push_back(common::ReadCopyDataText(m.copyData.bytes, static_cast<std::uint32_t>(m.copyData.bytes.size())));
            return std::nullopt;
        });
    }
    void TearDown() override {
        children.clear();
        sender.reset();
        shell.reset();
        windows.reset();
    }

    WindowHandle Own() const { return shell->WindowOf(*sender); }
    std::string PathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)).toStdString(); }

    // A failed ASSERT here leaves only this helper, not the test that called it. Callers therefore
    // still have to check the window handle they get from WaitFor.
    void Start(const char* program, std::vector<std::string> args, const char* log) {
        children.push_back(std::make_unique<bus_test::ChildProcess>(program, std::move(args), PathOf(log)));
        ASSERT_TRUE(children.back()->Started());
    }
    // Waits until `find` gives a window and the record has its start line.
    WindowHandle WaitFor(const std::function<WindowHandle()>& find, const std::string& record) {
        WindowHandle found = 0;
        // The result of the wait is not looked at: after 20 seconds the last value of `found` is
        // returned, so callers test for 0. The search runs again on each pass, and the emptiness
        // check has to stand before lines[0].
        qt_test::WaitUntil([&] {
            found = find();
            const auto lines = standins::ReadRecord(record);
            return found != 0 && !lines.empty() && lines[0].kind == "start";
        }, 20000);
        return found;
    }
    // Extra arguments go behind --record. The record path is the same on each call, so a test that
    // starts the logbook more than once must delete the file in between, or WaitFor would accept
    // the old start line.
    WindowHandle StartLogbook(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--record", PathOf("logbook.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        Start(LOGBOOK_STANDIN_PATH, args, "logbook.log");
        return WaitFor([this] { return windows->FindWindowByClass(peers::logbook::kLogbookWindowClass); }, PathOf("logbook.txt"));
    }
    // Returns the receiver's answer, or nothing when there was none, so an answer of 0 stays
    // distinct from silence. The rule matters for Japanese text: 東京都港区 has 5 characters but 10
    // bytes in CP932, while ASCII text has the same count either way.
    std::optional<std::int64_t> SendText(WindowHandle to, std::uint32_t tag, std::u16string_view text, common::ByteCountRule rule) {
        return windows->SendCopyData(to, platform::ToCopyDataMessage(Own(), common::BuildCopyDataText(tag, text, rule)));
    }
    // Copies whole lines and keeps their sequence. Index n is then the nth line of that kind,
    // while each line's `order` still refers to the full record and can be compared across kinds.
    static std::vector<RecordLine> OfKind(const std::vector<RecordLine>& lines, const std::string& kind) {
        std::vector<RecordLine> kept;
        for (const RecordLine& line : lines) {
            if (line.kind == kind) kept.push_back(line);
        }
        return kept;
    }
};

TEST_F(WindowStandinsTest, FindLogbookReadsTheStandinsVersionAndLevel) {
    struct Case {
        const char* version;
        std::int32_t number;
        peers::logbook::LogbookLevel level;
    };
    // The number is the version's digits run together, as 4.4.8 gives 448. Unknown is also the
    // level of a logbook that was found and whose version was read, as 4.9.0 shows, so it must not
    // be taken to mean that no window exists.
    for (const Case& c : {Case{"4.4.8", 448, peers::logbook::LogbookLevel::Older}, Case{"4.9.0", 490, peers::logbook::LogbookLevel::Unknown},
                          Case{"5.0.1", 501, peers::logbook::LogbookLevel::Newer}}) {
        const WindowHandle window = StartLogbook({"--version", c.version});
        ASSERT_NE(window, 0u) << c.version;
        // A new state for each case keeps the window, number and path of the previous one out of
        // the comparison. It is made without a path, so the executable path checked below must
        // come from the search itself.
        peers::logbook::LogbookState state = peers::logbook::StartLogbookState(*windows);
        EXPECT_EQ(peers::logbook::FindLogbook(state, *windows), c.level) << c.version;
        EXPECT_EQ(state.window, window);
        EXPECT_EQ(state.versionNumber, c.number);
        EXPECT_EQ(QString::fromStdU16String(state.executablePath).toStdString(), std::string(LOGBOOK_STANDIN_PATH));
        children.clear();  // ends it; the next case starts its own
        // The window has to be gone before the next start, or WaitFor could return the handle of
        // the logbook that is just ending.
        ASSERT_TRUE(qt_test::WaitUntil([&] { return windows->FindWindowByClass(peers::logbook::kLogbookWindowClass) == 0; }, 10000));
        // Without this the next WaitFor could be satisfied by the start line of the previous
        // process.
        std::remove(PathOf("logbook.txt").c_str());
    }
}

TEST_F(WindowStandinsTest, FieldMessagesAreShownAndRequestsAnsweredBeforeTheyReturn) {
    // Fields 6 and 7 are preset so that requests 106 and 107 have something to return without any
    // field message. A request's tag is the field number plus 100: text sent under 12 comes back
    // for 112.
    const WindowHandle logbook = StartLogbook({"--field", "6=7.0250", "--field", "7=RTTY"});
    ASSERT_NE(logbook, 0u);
    // A field message: the text goes into the field, the answer is the input window.
    const auto input = SendText(logbook, 196609, u"JA1ZZZ/1", common::ByteCountRule::Characters);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(windows->WindowTitle(static_cast<WindowHandle>(*input)), u"HAMLOG 入力 (stand-in)");
    // Comparing with the first answer shows that a second field message is answered with the same
    // input window.
    EXPECT_EQ(SendText(logbook, 12, u"東京都港区", common::ByteCountRule::Bytes), input);
    // Requests: each answer is in our window before the request returns.
    for (auto [tag, expected] : {std::pair{101u, u"JA1ZZZ/1"}, std::pair{112u, u"東京都港区"}, std::pair{106u, u"7.0250"},
                                 std::pair{107u, u"RTTY"}, std::pair{115u, u""}}) {
        const std::size_t before = received.size();
        SendText(logbook, tag, u"", common::ByteCountRule::Characters);
        ASSERT_EQ(received.size(), before + 1) << tag;
        EXPECT_EQ(received.back(), expected) << tag;
    }
    // The record holds the bytes as they reached the logbook, and its answers.
    const auto lines = standins::ReadRecord(PathOf("logbook.txt"));
    const auto copies = OfKind(lines, "copydata");
    // Two field messages and five requests make 7. Only the requests lead to a text sent back,
    // hence 5 "sent" lines below.
    ASSERT_EQ(copies.size(), 7u);
    // Number(0) is the tag and Number(1) the byte count, here 8 for the eight ASCII characters of
    // JA1ZZZ/1.
    EXPECT_EQ(copies[0].Number(0), 196609);
    EXPECT_EQ(copies[0].Number(1), 8);
    EXPECT_EQ(copies[0].Bytes(), "JA1ZZZ/1");
    EXPECT_EQ(copies[1].Number(1), 10);  // 東京都港区 in CP932
    EXPECT_EQ(copies[1].Bytes(), common::EncodeCp932(u"東京都港区"));
    EXPECT_EQ(copies[2].Number(0), 101);
    EXPECT_EQ(copies[2].Number(1), 0);
    const auto sent = OfKind(lines, "sent");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[1].Bytes(), common::EncodeCp932(u"東京都港区"));
    // Each answer follows its request directly: it was sent while the request waited.
    EXPECT_EQ(sent[0].order, copies[2].order + 1);
}

TEST_F(WindowStandinsTest, KeystrokesReachTheInputWindowBroughtToTheFront) {
    const WindowHandle logbook = StartLogbook();
    ASSERT_NE(logbook, 0u);
    // The field message is sent for its answer: the input window's handle, from which the title
    // needed by BringToFront is read.
    const auto input = SendText(logbook, 6, u"7.0250", common::ByteCountRule::Characters);
    ASSERT_TRUE(input.has_value());
    const std::u16string title = windows->WindowTitle(static_cast<WindowHandle>(*input)).value_or(u"");
    ASSERT_TRUE(windows->BringToFront(title));
    ASSERT_TRUE(windows->SendKeys({{'D', platform::kAltMask}, {platform::keys::kDown, 0}}));
    ASSERT_TRUE(windows->SendKeys({{'T', platform::kAltMask}}));
    // The record is read without waiting, so the test also requires the keys to be recorded by the
    // time SendKeys returns.
    const auto keys = OfKind(standins::ReadRecord(PathOf("logbook.txt")), "key");
    ASSERT_EQ(keys.size(), 3u) << bus_test::ReadFile(PathOf("logbook.txt"));
    // The fields are the key code and the modifier mask: D is 68 and Alt is 4. The Down key is 40
    // with no modifier.
    EXPECT_EQ(keys[0].fields, (std::vector<std::string>{"68", "4"}));
    EXPECT_EQ(keys[1].fields, (std::vector<std::string>{"40", "0"}));
    EXPECT_EQ(keys[2].fields, (std::vector<std::string>{"84", "4"}));
}

TEST_F(WindowStandinsTest, AHungLogbookIsNoAnswer) {
    const WindowHandle logbook = StartLogbook({"--hang", "8"});
    ASSERT_NE(logbook, 0u);
    // Nothing at all is expected here, not an answer of 0; callers can tell a hung logbook from
    // one that answers 0.
    EXPECT_EQ(SendText(logbook, 101, u"", common::ByteCountRule::Characters), std::nullopt);
    EXPECT_TRUE(received.empty());
    // The request did arrive: its line is already in the record when the send gives up, although
    // no text came back.
    const auto copies = OfKind(standins::ReadRecord(PathOf("logbook.txt")), "copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Number(0), 101);
}

TEST_F(WindowStandinsTest, TheStartOfferStartsTheStoredLocationWithItsSwitch) {
    // FindLogbook starts the program itself, so the test cannot pass --record; the variable names
    // the record file instead. It must be set before the search and stay set until the start line
    // has been seen.
    setenv("HAMLOG_STANDIN_RECORD", PathOf("started.txt").c_str(), 1);
    static char name[] = "window_standins_test";
    static char* argv[] = {name, nullptr};
    platform::posix::PosixEnvironment environment(1, argv);
    platform::headless::RecordedDialogs dialogs;
    // The answer has to be queued beforehand, because the question is asked and answered inside
    // the FindLogbook call.
    dialogs.AnswerNextMessage(platform::MessageAnswer::Yes);
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(*windows, common::FromUtf8(LOGBOOK_STANDIN_PATH));
    // The search that starts the program still returns Unknown. The level is read by a later
    // search, once the window is up.
    EXPECT_EQ(peers::logbook::FindLogbook(state, *windows, dialogs, environment), peers::logbook::LogbookLevel::Unknown);
    const WindowHandle started = WaitFor([this] { return windows->FindWindowByClass(peers::logbook::kLogbookWindowClass); }, PathOf("started.txt"));
    unsetenv("HAMLOG_STANDIN_RECORD");
    ASSERT_NE(started, 0u);
    const auto lines = standins::ReadRecord(PathOf("started.txt"));
    // The start line holds the version, 5.0.1 when no --version is given, followed by the switch
    // the program was started with.
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"5.0.1", "-iforZelk"}));
    // The next search finds it; then it is closed as any window is.
    EXPECT_EQ(peers::logbook::FindLogbook(state, *windows), peers::logbook::LogbookLevel::Newer);
    // This process is not in `children`, so TearDown would not end it. The close is only posted,
    // which is why the test then waits for the window to vanish.
    EXPECT_TRUE(windows->PostClose(started));
    EXPECT_TRUE(qt_test::WaitUntil([&] { return windows->FindWindowByClass(peers::logbook::kLogbookWindowClass) == 0; }, 10000));
    EXPECT_EQ(OfKind(standins::ReadRecord(PathOf("started.txt")), "close").size(), 1u);
}

TEST_F(WindowStandinsTest, MeronRecordsTheSpotAnswersAsToldAndSendsKeyedTextsToTheSender) {
    std::ofstream(PathOf("meron-commands.txt")).close();
    Start(MERON_STANDIN_PATH, {"--record", PathOf("meron.txt"), "--commands", PathOf("meron-commands.txt")}, "meron.log");
    const WindowHandle meron = WaitFor([this] { return windows->FindWindowByTitle(u"AJA/JCC/JCG 進捗状況"); }, PathOf("meron.txt"));
    ASSERT_NE(meron, 0u);
    // The comparison with 0 also fails when there is no answer, since an empty optional never
    // equals a number.
    EXPECT_EQ(SendText(meron, 0, u"JA1ZZZ+1001+NOR+7.0250+", common::ByteCountRule::Characters), 0);
    const auto copies = OfKind(standins::ReadRecord(PathOf("meron.txt")), "copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Bytes(), "JA1ZZZ+1001+NOR+7.0250+");
    // Each line becomes one message to the sender. The temporary stream is closed at the end of
    // the statement, so all four lines are in the file before the wait begins.
    std::ofstream(PathOf("meron-commands.txt"), std::ios::app) << "MeronfreqN7025\nMeronCallJA1ZZZ\nMeronCode100110\nMeronModeCW\n";
    // Unlike the logbook's answers, these texts do not arrive inside a call made by the test, so
    // it has to wait for them.
    ASSERT_TRUE(qt_test::WaitUntil([&] { return received.size() >= 4; }, 10000));
    EXPECT_EQ(received, (std::vector<std::u16string>{u"MeronfreqN7025", u"MeronCallJA1ZZZ", u"MeronCode100110", u"MeronModeCW"}));

    children.clear();
    // A separate record file keeps the first process's start line from satisfying the wait for the
    // second.
    Start(MERON_STANDIN_PATH, {"--record", PathOf("meron2.txt"), "--answer", "-1"}, "meron2.log");
    const WindowHandle refusing = WaitFor([this] { return windows->FindWindowByTitle(u"AJA/JCC/JCG 進捗状況"); }, PathOf("meron2.txt"));
    ASSERT_NE(refusing, 0u);
    EXPECT_EQ(SendText(refusing, 0, u"JA1ZZZ++$DX+14.0250+", common::ByteCountRule::Characters), -1);
}

TEST_F(WindowStandinsTest, TheNotificationToolWritesAcceptedMessagesToItsOutboxAndTakesAltX) {
    const std::vector<std::string> args = {"--record", PathOf("tolp.txt"), "--outbox", PathOf("outbox.txt")};
    Start(TOLP_STANDIN_PATH, args, "tolp.log");
    const WindowHandle tool = WaitFor([this] { return windows->FindWindowByTitle(u"Tolpお知らせツール"); }, PathOf("tolp.txt"));
    ASSERT_NE(tool, 0u);
    // A second start sees the first and ends at once.
    bus_test::ChildProcess second(TOLP_STANDIN_PATH, {"--record", PathOf("tolp2.txt")}, PathOf("tolp2.log"));
    EXPECT_EQ(second.WaitForExit(20s), 0);
    const std::u16string message = u"JA1ZZZ 7025 CW 東京都\\MAILTITLE\\QRV!>JA1ZZZ 7025";
    EXPECT_EQ(SendText(tool, 0, message, common::ByteCountRule::Bytes), 1);
    ASSERT_TRUE(windows->BringToFront(u"Tolpお知らせツール"));
    ASSERT_TRUE(windows->SendKeys({{'X', platform::kAltMask}}));
    const auto lines = standins::ReadRecord(PathOf("tolp.txt"));
    const auto copies = OfKind(lines, "copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Number(1), 48);  // CP932 bytes
    // at(0) throws when no key was recorded, so the test fails instead of reading past the end of
    // an empty vector.
    EXPECT_EQ(OfKind(lines, "key").at(0).fields, (std::vector<std::string>{"88", "4"}));
    const std::string outbox = bus_test::ReadFile(PathOf("outbox.txt"));
    EXPECT_NE(outbox.find("Subject: QRV!>JA1ZZZ 7025\n\nJA1ZZZ 7025 CW 東京都\n.\n"), std::string::npos) << outbox;
}

// What reaches a stand-in is exactly the bytes sent: a sender that counts the
// buffer's blank padding and its NUL into the byte count (as the viewer's
// mail once did) has them in the tool's mail and in the logbook's field.
TEST_F(WindowStandinsTest, TheStandinsTakeTheBytesAsSentAndRepairNothing) {
    Start(TOLP_STANDIN_PATH, {"--record", PathOf("tolp.txt"), "--outbox", PathOf("outbox.txt")}, "tolp.log");
    const WindowHandle tool = WaitFor([this] { return windows->FindWindowByTitle(u"Tolpお知らせツール"); }, PathOf("tolp.txt"));
    ASSERT_NE(tool, 0u);
    const common::CopyDataText mail = common::BuildCopyDataText(0, u"JA1ZZZ 7025\\MAILTITLE\\QRV!>JA1ZZZ 7025", common::ByteCountRule::Bytes);
    // The buffer is 256 bytes of blank-padded text and a closing NUL, while the text itself is
    // only 38 bytes long.
    ASSERT_EQ(mail.lpData.size(), 257u);
    // Passes the buffer directly instead of going through ToCopyDataMessage, so all 257 bytes are
    // sent and not just the 38 of text.
    EXPECT_EQ(windows->SendCopyData(tool, {Own(), 0, mail.lpData}), 1);
    const std::string outbox = bus_test::ReadFile(PathOf("outbox.txt"));
    // The subject is the last part of the text, so the 256 - 38 = 218 blanks and the NUL end up
    // behind it. The NUL is added as a char because a string literal would be cut off there.
    const std::string subject = "Subject: QRV!>JA1ZZZ 7025" + std::string(256 - 38, ' ') + '\0' + "\n\nJA1ZZZ 7025\n.\n";
    EXPECT_NE(outbox.find(subject), std::string::npos) << outbox;

    const WindowHandle logbook = StartLogbook();
    ASSERT_NE(logbook, 0u);
    // 10 bytes of text, two blanks and a NUL: 13 bytes that must come back unchanged.
    const std::string padded = common::EncodeCp932(u"東京都港区") + "  " + '\0';
    ASSERT_TRUE(windows->SendCopyData(logbook, {Own(), 12, padded}).has_value());
    SendText(logbook, 112, u"", common::ByteCountRule::Characters);
    const auto sent = OfKind(standins::ReadRecord(PathOf("logbook.txt")), "sent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Bytes(), padded);  // the field holds the text as it came
}

}  // namespace
