// The window's own posting: the buttons and keys reach the poster with the
// right field in each place of the site's request, a close cancels the
// transfer, and the relay service the root is given is the one it uses.

#include <string>

#include "common/text.h"
#include "sender/posting/site_protocol.h"
#include "sender/posting/spot_poster.h"
#include "sender/sender_diagnostics.h"
#include "sender_fixture.h"

namespace {

using sender_test::SenderTest;

class PostingWiringTest : public SenderTest {
protected:
    // Builds the app on the fixture's bundle, so that presses reach the poster and its requests
    // can be read from hp.http. The command line has to be in the environment before the start.
    // The result is that of Start alone; the events it left waiting are run before the test goes
    // on.
    bool StartWithRealPosting(std::u16string_view commandLine = sender_test::kSiteLine,
                              common::SenderDeployment deployment = common::BuiltInSenderDeployment()) {
        hp.environment.commandLine = std::u16string(commandLine);
        app = std::make_unique<sender::SenderApp>(hp.Bundle(), common::BuildVersion{1, 5, 10}, std::move(deployment));
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }
};

TEST_F(PostingWiringTest, TheFieldsGoIntoTheSiteRequestInTheirPlaces) {
    StoreOwnData(u"JA1ZZZ", u"100110", u"secret1");
    ASSERT_TRUE(StartWithRealPosting());
    // The page has to be in place before the key press: the marker in its text is what brings the
    // success caption.
    hp.http.SetPage(u"http://spot.orvane.test/orvane/zelk.asp", std::u16string(sender::posting::kPostedMarker));
    // The submit sends this as kHz, 7.05 x 1000 = 7050.0, and the call below in capitals.
    TypeInto(Form().Text1, u"7.05");
    TypeInto(Form().Text2, u"ja2xyz");
    TypeInto(Form().Text3, u"1001");
    TypeInto(Form().Text4, u"cq");
    hp.driver.SelectItem(Form().Combo2, 5);
    hp.driver.SelectItem(Form().Combo3, 2);
    // Set by hand, so that the check after the press shows the post releasing it.
    State().frequencyLock = true;

    Press('W', platform::kAltMask);
    ASSERT_EQ(hp.http.Requests().size(), 1u);
    // The whole address is compared, so a value in the wrong place fails too: item 5 of Combo2
    // goes out as OperationMode, item 2 of Combo3 as Mode, Text3 as QTH and Text4 as Comments.
    EXPECT_EQ(common::ToUtf8(hp.http.Requests()[0].url),
              "http://spot.orvane.test/orvane/zelk.asp?CallSignFrom=JA1ZZZ&QTHFrom=100110&CallSignTo=JA2XYZ"
              "&Freq=7050.0&OperationMode=5&Mode=2&QTH=1001&Comments=cq&Password=secret1&Menu=SUBMIT");
    EXPECT_FALSE(State().frequencyLock);
    EXPECT_EQ(common::ToUtf8(Form().Command1.Caption()), common::ToUtf8(sender::posting::kWriteSuccessCaption));
    EXPECT_TRUE(hp.dialogs.Messages().empty());

    // Timer1 runs the poster's reset.
    hp.shell.AdvanceClock(sender::posting::kPostedResetMs);
    EXPECT_EQ(common::ToUtf8(Form().Command1.Caption()), common::ToUtf8(sender::posting::kWriteCaption));
    EXPECT_TRUE(Form().Command1.Enabled());

    hp.http.SetPage(u"http://spot.orvane.test/orvane/zelk.asp", u"record deleted");
    Press('D', platform::kAltMask);
    ASSERT_EQ(hp.http.Requests().size(), 2u);
    // Unlike the submit, the delete carries the frequency as typed, 7.05 and not 7050.0.
    EXPECT_EQ(common::ToUtf8(hp.http.Requests()[1].url),
              "http://spot.orvane.test/orvane/zelk.asp?CallSignFrom=JA1ZZZ&QTHFrom=100110&CallSignTo=JA2XYZ"
              "&Freq=7.05&OperationMode=5&Mode=2&QTH=1001&Comments=cq&Password=secret1&Menu=DELETE");
    EXPECT_EQ(common::ToUtf8(Form().Command3.Caption()), common::ToUtf8(sender::posting::kDeleteSuccessCaption));
}

TEST_F(PostingWiringTest, AFailedPostShowsTheWriteErrorAndACloseCancelsTheTransfer) {
    StoreOwnData(u"JA1ZZZ", u"100110", u"secret1");
    ASSERT_TRUE(StartWithRealPosting());
    TypeInto(Form().Text1, u"7050");
    TypeInto(Form().Text2, u"ja2xyz");
    hp.driver.SelectItem(Form().Combo3, 2);
    // Nothing answers: the write error, and the buttons back to normal.
    hp.driver.Click(Form().Command1);
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(common::ToUtf8(hp.dialogs.Messages()[0].text), "書き込みエラーです。");
    EXPECT_TRUE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());

    // Earlier steps may have cancelled too, so growth over this count is asked for, not a fixed
    // number.
    const int cancelsBefore = hp.http.CancelCount();
    Form().Unload();
    EXPECT_GT(hp.http.CancelCount(), cancelsBefore);
}

TEST_F(PostingWiringTest, TheRelayServiceGivenToTheRootIsWhereTheRelayTargetGoesAndWhatTheReportNames) {
    StoreOwnData(u"JA1ZZZ", u"100110", u"secret1");
    const std::u16string relay = u"http://relay.stand-in.test/quillet/quillet.cgi";
    // Needed before the start, which already fetches this page; the VALUE of its password input
    // ends up in Text8.
    hp.http.SetPage(relay, u"<P>JA1ZZZ</P><INPUT TYPE=\"text\" NAME=\"password\" VALUE=\"r3lay\" SIZE=8>");
    ASSERT_TRUE(StartWithRealPosting(u"http://spot.orvane.test/orvane=1=0",
                                     common::SenderDeployment{u"http://relay.stand-in.test"}));
    // The start fetched the relay's form page for the password.
    ASSERT_EQ(hp.http.Requests().size(), 1u);
    EXPECT_EQ(common::ToUtf8(hp.http.Requests()[0].url), common::ToUtf8(relay));
    EXPECT_EQ(common::ToUtf8(Form().Text8.Text()), "r3lay");
    Press(sender::kDiagnosticsKey);
    const std::u16string report = app->Diagnostics().Window().Text1.Text();
    // InStr gives 0 when nothing is found. The line end is part of the search, so a longer address
    // that merely begins with the relay's does not pass.
    EXPECT_NE(common::InStr(report, u"投稿アドレス: " + relay + u"\r\n"), 0u) << common::ToUtf8(report);
}

}  // namespace
