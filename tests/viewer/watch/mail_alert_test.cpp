#include <gtest/gtest.h>

#include "common/copy_data.h"
#include "common/cp932.h"
#include "tests/viewer/watch/watch_fixture.h"

namespace {

using viewer::AlertMode;
using watch_test::Spot;
using watch_test::WatchTest;

TEST(MailMessage, HitsMarkerSubjectCutTo256Characters) {
    EXPECT_EQ(viewer::MailMessage(u"12:30 JA1ABC 7.0250 CW 千代田区 1001", u"JA1ABC 7.0250"),
              u"12:30 JA1ABC 7.0250 CW 千代田区 1001\\MAILTITLE\\QRV!>JA1ABC 7.0250");
    const std::u16string longHits(250, u'x');
    // The limit covers hits, marker and subject together: 250 characters of hits leave room for
    // six more, the backslash and MAILT.
    EXPECT_EQ(viewer::MailMessage(longHits, u"JA1ABC 7.0250"), longHits + u"\\MAILT");
}

TEST(MailMessage, CopyDataCountsTheBytesOfTheTrimmedMessage) {
    const common::CopyDataText data = viewer::MailCopyData(u"12:30 JA1ABC 7.0250 CW 千代田区 1001", u"JA1ABC 7.0250");
    const std::u16string message = u"12:30 JA1ABC 7.0250 CW 千代田区 1001\\MAILTITLE\\QRV!>JA1ABC 7.0250";
    EXPECT_EQ(data.dwData, 0u);
    EXPECT_EQ(data.cbData, common::Cp932Length(message));
    EXPECT_EQ(data.cbData, message.size() + 4);  // four double-byte characters
    // The buffer keeps its full 256 characters whatever the message length: 256 bytes, four more
    // for the double-byte characters, and the closing NUL. Only cbData tells where the message
    // ends, which is why the read below needs it.
    ASSERT_EQ(data.lpData.size(), 256u + 4u + 1u);
    EXPECT_EQ(data.lpData.back(), '\0');
    EXPECT_EQ(common::ReadCopyDataText(data.lpData, data.cbData), message);
}

// The notification tool as a window on the bus, brought up when it is started.
class MailTest : public WatchTest {
protected:
    MailTest() {
        alert.alertMode = AlertMode::Mail;
        // Only calls matching JA1 are hits, so JA1ABC triggers a mail and JA9AAA does not.
        watch.SingleCondition() = viewer::ConditionFromDialog(u"", u"JA1", u"", u"");
        // The tool's window comes up once the viewer lets events run.
        hp.environment.onStart = [this](const auto&) {
            if (!toolComesUp) return;
            hp.queue.Post([this] { BringToolUp(); });
        };
    }

    void BringToolUp() {
        // A tool started again while its window is up adds no second window of the same title.
        if (hp.windows.FindWindowByTitle(u"Tolpお知らせツール") != 0) return;
        tool = hp.windows.RegisterWindow(u"TTolpForm", u"Tolpお知らせツール", [this](const platform::WindowMessage& message) {
            if (message.kind == platform::WindowMessage::Kind::CopyData) received.push_back(message.copyData);
            if (message.kind == platform::WindowMessage::Kind::Keys) keys.push_back(message.keys);
            // The same answer goes back for copy data and for keys. The default 1 accepts a
            // message, and a test sets -1 to refuse it.
            return std::optional<std::int64_t>(answer);
        });
    }

    bool toolComesUp = true;
    std::int64_t answer = 1;
    platform::WindowHandle tool = 0;
    std::vector<platform::CopyDataMessage> received;
    std::vector<std::vector<platform::KeyStroke>> keys;
};

TEST_F(MailTest, TheToolIsStartedGetsTheMessageAndAltX) {
    watch.RunWatch({Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    ASSERT_EQ(hp.environment.Started().size(), 1u);
    // The tool is expected in the viewer's own folder and is started without arguments.
    EXPECT_EQ(hp.environment.Started()[0].executable, common::JoinFolderAndName(Folder().u16string(), u"Ravazivu.EXE"));
    EXPECT_EQ(hp.environment.Started()[0].arguments, u"");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, hp.shell.WindowOf(mainWindow));
    EXPECT_EQ(received[0].tag, 0u);
    // Exactly the byte count the record gives: the tool reads cbData bytes,
    // so no padding blank and no NUL may travel.
    const std::string message = common::EncodeCp932(u"12:30 JA1ABC 7.0250 CW 千代田区 1001\\MAILTITLE\\QRV!>JA1ABC 7.0250");
    EXPECT_EQ(received[0].bytes, message);
    EXPECT_EQ(received[0].bytes.size(),
              viewer::MailCopyData(u"12:30 JA1ABC 7.0250 CW 千代田区 1001", u"JA1ABC 7.0250").cbData);
    ASSERT_FALSE(hp.windows.FrontRequests().empty());
    EXPECT_EQ(hp.windows.FrontRequests().back().title, u"Tolpお知らせツール");
    ASSERT_EQ(keys.size(), 1u);
    // One single keystroke, Alt+X, follows the accepted message; the window was asked to the front
    // as well.
    EXPECT_EQ(keys[0], (std::vector<platform::KeyStroke>{{'X', platform::kAltMask}}));
    EXPECT_TRUE(mail.MailSent());
    EXPECT_TRUE(Messages().empty());
    // In mail mode the tool takes the place of the viewer's own hit window, which is not even
    // loaded.
    EXPECT_FALSE(hitWindow.IsLoaded());
}

TEST_F(MailTest, ALongMailTravelsAsItsFirst256CharactersInShiftJis) {
    const std::u16string hits(250, u'千');
    EXPECT_TRUE(mail.SendMailAlert(hits, u"JA1ABC 7.0250"));
    ASSERT_EQ(received.size(), 1u);
    // 256 characters, 250 of them double-byte: the subject is cut off.
    EXPECT_EQ(received[0].bytes, common::EncodeCp932(hits + u"\\MAILT"));
    // The cut counts characters, not bytes: 250 double-byte characters make 500 bytes and the six
    // of the marker bring it to 506.
    EXPECT_EQ(received[0].bytes.size(), 506u);
}

TEST_F(MailTest, EveryRunWithHitsMailsAgainButARunMailsOnce) {
    watch.RunWatch({Spot(u"JA1ABC")});
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(received.size(), 2u);
    // Within one run the mark holds back a second hand-over.
    watch.DeliverAlert(watch.LastReport());
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(MailTest, NoToolWindowTellsTheUserAndLeavesTheMarkClear) {
    // The start itself still succeeds here. The alert fails because no window of the tool's title
    // ever turns up.
    toolComesUp = false;
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Tolpお知らせツールが起動していないのでは？"}));
    EXPECT_FALSE(mail.MailSent());
    EXPECT_TRUE(received.empty());
}

TEST_F(MailTest, ARefusedMessageTellsTheUserAndSendsNoKeys) {
    answer = -1;
    watch.RunWatch({Spot(u"JA1ABC")});
    // The message did arrive, so this is the refusal and not a missing window. Without an accepted
    // message no Alt+X may follow, and the mark stays clear.
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Tolpお知らせツールが起動していないのでは？"}));
    EXPECT_FALSE(mail.MailSent());
}

TEST_F(MailTest, AHungToolCountsAsARefusal) {
    watch.RunWatch({Spot(u"JA9AAA")});  // no hit: nothing started
    EXPECT_TRUE(hp.environment.Started().empty());
    // The window is brought up by hand because SetHung needs its handle, which is 0 until the
    // window is registered.
    BringToolUp();
    hp.windows.SetHung(tool, true);
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Tolpお知らせツールが起動していないのでは？"}));
    EXPECT_FALSE(mail.MailSent());
}

class LoggingWatch : public WatchTest {
protected:
    // The "-M" on the command line goes with the hit log that the test below reads.
    LoggingWatch() : WatchTest(u"-M") {
        alert.alertMode = AlertMode::Mail;
        watch.SingleCondition() = viewer::ConditionFromDialog(u"", u"JA1", u"", u"");
    }
};

TEST_F(LoggingWatch, AToolThatCannotStartIsReportedAndTheHitStillLogged) {
    hp.environment.startSucceeds = false;
    watch.RunWatch({Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Tolpお知らせツールが起動していないのでは？"}));
    // The failed alert must not hold back the log line. 21:07 is the time of writing, while 12:30
    // belongs to the spot.
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:30 JA1ABC 7.0250 CW 千代田区 1001\r\n");
}

}  // namespace
