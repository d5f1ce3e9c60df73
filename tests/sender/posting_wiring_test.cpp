// The window's own posting: the buttons and keys reach the poster with the
// right field in each place of the site's request, and a close cancels the
// transfer.

#include <string>

#include "common/text.h"
#include "sender/posting/site_protocol.h"
#include "sender/posting/spot_poster.h"
#include "sender_fixture.h"

namespace {

using sender_test::SenderTest;

class PostingWiringTest : public SenderTest {
protected:
    bool StartWithRealPosting() {
        hp.environment.commandLine = std::u16string(sender_test::kSiteLine);
        app = std::make_unique<sender::SenderApp>(hp.Bundle(), common::BuildVersion{1, 5, 10}, common::BuiltInSenderDeployment());
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }
};

TEST_F(PostingWiringTest, TheFieldsGoIntoTheSiteRequestInTheirPlaces) {
    StoreOwnData(u"JA1ZZZ", u"100110", u"secret1");
    ASSERT_TRUE(StartWithRealPosting());
    hp.http.SetPage(u"http://spot.orvane.test/orvane/zelk.asp", std::u16string(sender::posting::kPostedMarker));
    TypeInto(Form().Text1, u"7.05");
    TypeInto(Form().Text2, u"ja2xyz");
    TypeInto(Form().Text3, u"1001");
    TypeInto(Form().Text4, u"cq");
    hp.driver.SelectItem(Form().Combo2, 5);
    hp.driver.SelectItem(Form().Combo3, 2);
    State().frequencyLock = true;

    Press('W', platform::kAltMask);
    ASSERT_EQ(hp.http.Requests().size(), 1u);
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

    const int cancelsBefore = hp.http.CancelCount();
    Form().Unload();
    EXPECT_GT(hp.http.CancelCount(), cancelsBefore);
}

}  // namespace
