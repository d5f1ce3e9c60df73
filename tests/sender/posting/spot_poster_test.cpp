// PostSpot, DeleteSpot, ResetButtons and PrefillRelayPassword on the
// headless shell with scripted answers: what is sent, what is shown, and
// how the buttons and Timer1 go.

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "common/text.h"
#include "platform/headless/platform.h"
#include "poster_form.h"
#include "sender/posting/spot_poster.h"

namespace {

using namespace sender::posting;
using platform::HttpFailure;
using posting_test::PosterForm;
using posting_test::SiteSpot;

// Answers are scripted under this base alone, although site requests add "/zelk.asp" and a query
// to it. The scripted client therefore also uses an answer for longer addresses that start with
// the one it was set for.
constexpr std::u16string_view kBase = u"http://spot.test/orvane";
constexpr std::u16string_view kRelay = u"http://relay.test/quillet/quillet.cgi";
constexpr std::u16string_view kPosted = u"<P>投稿を書き込みました。 ありがとうございました。</P>";

std::string Utf8(std::u16string_view text) { return common::ToUtf8(text); }

class SpotPosterTest : public ::testing::Test {
protected:
    // The command line's target and base address for the runs that follow.
    void Use(std::u16string target, std::u16string base = std::u16string(kBase)) {
        // The values are only stored here and reach the poster through Targeted, so a change
        // applies from the next Post or Delete on.
        target_ = std::move(target);
        base_ = std::move(base);
    }
    void SetUp() override { form_.Show(); }

    // The input is taken by value, so a test can reuse its own spot with another target.
    SpotInput Targeted(SpotInput in) const {
        in.targetMode = target_;
        in.baseAddress = base_;
        return in;
    }
    // Post and Delete pass the same flag by reference. A test that wants to see the second call
    // clear it must set it to true again first.
    PostOutcome Post(const SpotInput& in) { return poster_->PostSpot(Targeted(in), frequencyLock_); }
    DeleteOutcome Delete(const SpotInput& in) { return poster_->DeleteSpot(Targeted(in), frequencyLock_); }

    // The message boxes shown since the last ClearMessages().
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        const auto& boxes = headless_.dialogs.Messages();
        // Starting at messagesSeen_ hides the older boxes without removing them from the dialogs.
        for (std::size_t i = messagesSeen_; i < boxes.size(); ++i) texts.push_back(Utf8(boxes[i].text));
        return texts;
    }
    void ClearMessages() { messagesSeen_ = headless_.dialogs.Messages().size(); }
    std::string LastUrl() const {
        return headless_.http.Requests().empty() ? std::string() : Utf8(headless_.http.Requests().back().url);
    }
    // This reads one value, still percent-encoded, from the newest request. The leading "&" keeps
    // "Mode" from matching inside "OperationMode", but it also means that the first key, which
    // follows "?", is reported as absent.
    std::string Query(const std::string& key) const {
        const std::string url = LastUrl();
        const std::size_t at = url.find("&" + key + "=");
        // A missing key gets a text of its own so that it differs from a key sent with an empty
        // value.
        if (at == std::string::npos) return "<absent>";
        // The two extra characters are the "&" and the "=" around the key: for "Mode" the value
        // starts six characters after the match.
        const std::size_t start = at + key.size() + 2;
        const std::size_t end = url.find('&', start);
        return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    // The form and the poster use the parts of this object, so it has to stay declared before
    // them.
    platform::headless::HeadlessPlatform headless_;
    PosterForm form_{headless_.shell};
    std::unique_ptr<SpotPoster> poster_ =
        std::make_unique<SpotPoster>(headless_.http, headless_.dialogs, form_.Controls(), std::u16string(kRelay));
    std::u16string target_ = u"6";
    std::u16string base_ = std::u16string(kBase);
    bool frequencyLock_ = true;
    std::size_t messagesSeen_ = 0;
};

TEST_F(SpotPosterTest, SitePostSuccessGreensTheWriteButtonEnablesDeleteAndTimer1ResetsAfter3Seconds) {
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Posted);
    EXPECT_EQ(LastUrl(), "http://spot.test/orvane/zelk.asp?CallSignFrom=JA1ZLK&QTHFrom=100110&CallSignTo=JA2XYZ"
                         "&Freq=7050.0&OperationMode=5&Mode=2&QTH=1001&Comments=cq%20test&Password=orvane-pw&Menu=SUBMIT");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteSuccessCaption));
    EXPECT_EQ(form_.Command1.BackColor(), kSuccessGreen);
    EXPECT_FALSE(form_.Command1.Enabled());
    EXPECT_TRUE(form_.Command3.Enabled());
    EXPECT_EQ(form_.Timer1.Interval(), 3000);
    EXPECT_FALSE(frequencyLock_);
    // The frequency is remembered as it was sent, "7050.0", and the two codes as their texts. A
    // later post is compared with these values.
    EXPECT_EQ(poster_->LastPostedSpot(), (LastPosted{u"JA2XYZ", u"1001", u"7050.0", u"2", u"5", u"cq test"}));

    // The poster only sets and starts the timer. The owner of the form has to connect it to
    // ResetButtons, which this test does by hand.
    form_.Timer1.onTimer = [this] { poster_->ResetButtons(); };
    // One millisecond before the end nothing may have changed, which pins the interval to exactly
    // three seconds.
    headless_.shell.AdvanceClock(2999);
    EXPECT_FALSE(form_.Command1.Enabled());
    headless_.shell.AdvanceClock(1);
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteCaption));
    EXPECT_EQ(form_.Command1.BackColor(), platform::kSystemButtonFace);
    EXPECT_TRUE(form_.Command1.Enabled());
    EXPECT_TRUE(form_.Command3.Enabled());  // ResetButtons leaves it as it is
    EXPECT_FALSE(form_.Timer1.Running());
    // ResetButtons also sets the interval back to 0, so the next success has to set it again.
    EXPECT_EQ(form_.Timer1.Interval(), 0);
}

TEST_F(SpotPosterTest, AnUnchangedSpotIsSentOnceButTheSecondRunStillDisablesDelete) {
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    ASSERT_EQ(Post(SiteSpot()), PostOutcome::Posted);
    ASSERT_TRUE(form_.Command3.Enabled());
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Unchanged);
    EXPECT_EQ(headless_.http.Requests().size(), 1u);
    // Delete is disabled at the start of a site run, before the comparison with the last spot, and
    // an unchanged spot ends the run before anything enables it again.
    EXPECT_FALSE(form_.Command3.Enabled());
    EXPECT_TRUE(Messages().empty());
    // A change in one compared field, here the remarks, is enough to make it a new spot.
    SpotInput changed = SiteSpot();
    changed.remarks = u"qsy";
    EXPECT_EQ(Post(changed), PostOutcome::Posted);
    EXPECT_EQ(headless_.http.Requests().size(), 2u);
}

TEST_F(SpotPosterTest, SiteFieldsAreCutAndMissingOnesGiveInformationMissing) {
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    SpotInput in = SiteSpot();
    // Only the first 20 characters of the remarks go to the site. The longer text is cut silently
    // and is no reason to refuse the spot.
    in.remarks = u"123456789012345678901";  // 21 characters
    // A style code of 0 means none and is sent as an empty value. A mode code of 0 is different:
    // it makes the spot incomplete, as the table below shows.
    in.styleCode = 0;
    in.modeCode = 51;
    EXPECT_EQ(Post(in), PostOutcome::Posted);
    EXPECT_EQ(Query("Comments"), "12345678901234567890");
    EXPECT_EQ(Query("OperationMode"), "");
    EXPECT_EQ(Query("Mode"), "51");

    const struct {
        void (*blank)(SpotInput&);
        const char* what;
    } missing[] = {
        {[](SpotInput& s) { s.modeCode = 0; }, "mode"},
        {[](SpotInput& s) { s.ownLocation.clear(); }, "own location"},
        {[](SpotInput& s) { s.ownCallField.clear(); }, "own call field"},
        {[](SpotInput& s) { s.call.clear(); }, "call"},
    };
    for (const auto& m : missing) {
        ClearMessages();
        // The button is enabled by hand before each case, so that finding it disabled afterwards
        // proves that this run did it.
        form_.Command3.SetEnabled(true);
        SpotInput incomplete = SiteSpot();
        m.blank(incomplete);
        EXPECT_EQ(Post(incomplete), PostOutcome::Incomplete) << m.what;
        EXPECT_EQ(Messages(), std::vector<std::string>{"情報不足です"}) << m.what;
        EXPECT_FALSE(form_.Command3.Enabled()) << m.what;
    }
    // The one request is the complete spot from the start of the test; none of the incomplete ones
    // added to it.
    EXPECT_EQ(headless_.http.Requests().size(), 1u);
}

TEST_F(SpotPosterTest, TheFrontPartsChecksEndTheRunBeforeAnythingIsSent) {
    SpotInput noFrequency = SiteSpot();
    // CleanFrequency removes the blanks and the comma, which leaves an empty text.
    noFrequency.frequency = u" , ";
    EXPECT_EQ(Post(noFrequency), PostOutcome::NoFrequency);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Freq ?"});

    ClearMessages();
    SpotInput noOwnCall = SiteSpot();
    noOwnCall.ownCall.clear();
    frequencyLock_ = true;
    // A missing own call ends the run without any message, and the flag set just before is still
    // true. This check therefore comes before the step that clears the flag.
    EXPECT_EQ(Post(noOwnCall), PostOutcome::NoOwnCall);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(frequencyLock_);

    SpotInput tooLong = SiteSpot();
    // The remarks alone would fit into 200 characters. The limit applies to the whole SpotLine,
    // with the frequency, the call and the award code in front.
    tooLong.remarks = std::u16string(190, u'x');  // "7050 JA2XYZ JCC#1001 " comes first
    EXPECT_EQ(Post(tooLong), PostOutcome::TooLong);
    EXPECT_EQ(Messages(), std::vector<std::string>{"文字数オーバーです （Max200文字）"});
    EXPECT_TRUE(headless_.http.Requests().empty());
}

TEST_F(SpotPosterTest, AFrequencyThatIsNoNumberTakesTheFailurePath) {
    // The form is put into the state that follows a successful post, so that each part of the
    // reset on the failure path can be seen.
    form_.Command1.SetCaption(std::u16string(kWriteSuccessCaption));
    form_.Command1.SetBackColor(kSuccessGreen);
    form_.Command3.SetEnabled(true);
    form_.Timer1.SetInterval(3000);
    form_.Timer1.SetEnabled(true);
    SpotInput in = SiteSpot();
    in.frequency = u"7.0.5";
    EXPECT_EQ(Post(in), PostOutcome::Failed);
    EXPECT_EQ(Messages(), std::vector<std::string>{"書き込みエラーです。"});
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteCaption));
    EXPECT_EQ(form_.Command1.BackColor(), platform::kSystemButtonFace);
    EXPECT_FALSE(form_.Command3.Enabled());
    // With the timer stopped, the ResetButtons run that was pending will not happen, so the
    // failure path itself must restore the caption and colour.
    EXPECT_FALSE(form_.Timer1.Running());
    EXPECT_FALSE(frequencyLock_);
    EXPECT_TRUE(headless_.http.Requests().empty());
}

TEST_F(SpotPosterTest, RefusalsShowTheSitesTextAndLeaveTheButtonsAndLastPostedAlone) {
    const struct {
        std::u16string_view page;
        std::vector<std::string> messages;
    } cases[] = {
        {u"<ERROR>パスワードが違います。<BR></ERROR>", {"パスワードが違います。\r\n\r\n\r\n書き込みエラーです。"}},
        {u"<html><body>busy</body></html>", {}},
    };
    for (const auto& c : cases) {
        ClearMessages();
        headless_.http.SetPage(std::u16string(kBase), c.page);
        // Both answers count as refusals because neither holds the success sentence. They differ
        // only in what is shown: a page without an error text or an input form gives no box at
        // all.
        EXPECT_EQ(Post(SiteSpot()), PostOutcome::Refused);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(form_.Command1.Enabled());
        EXPECT_FALSE(form_.Command3.Enabled());
        // The last posted spot is stored only after a success. If a refusal stored it, the second
        // case would end as Unchanged instead of reaching the site.
        EXPECT_EQ(poster_->LastPostedSpot(), LastPosted{});
    }
    // A refused spot is no "last posted" one: the same spot goes out again.
    EXPECT_EQ(headless_.http.Requests().size(), 2u);
}

TEST_F(SpotPosterTest, AHugeRefusalShowsABoxOfReadableLengthThatEndsInTheWriteError) {
    // About a megabyte between the markers, in lines.
    std::u16string page = u"<ERROR>投稿できません。<BR>";
    // Each round adds 24 characters, so the page reaches about 1.4 million, far more than a
    // message box may hold.
    for (int i = 0; i < 60000; ++i) page += u"reason of many words<BR>";
    page += u"</ERROR>";
    headless_.http.SetPage(std::u16string(kBase), page);
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Refused);
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    // The text is converted back first because the limit counts UTF-16 units. In UTF-8 each
    // Japanese character here takes three bytes, and the byte count would be too high.
    EXPECT_LE(common::FromUtf8(shown[0]).size(), platform::kMaxMessageChars + 4);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // box begins with the first lines of the refusal.
    EXPECT_EQ(shown[0].rfind("投稿できません。\r\nREASON OF MANY WORDS\r\n", 0), 0u) << shown[0].substr(0, 200);
    const std::string ending = "\r\n…\r\n書き込みエラーです。";
    // The cut is made in the site's text, marked by the ellipsis, so that the closing line with
    // the write error is still shown.
    EXPECT_EQ(shown[0].substr(shown[0].size() - ending.size()), ending);
    EXPECT_TRUE(form_.Command1.Enabled());
}

TEST_F(SpotPosterTest, AFetchThatFailsShowsTheWriteErrorAndOneTheCloseCancelsShowsNothing) {
    headless_.http.SetAnswer(std::u16string(kBase), HttpFailure::TimedOut);
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Failed);
    EXPECT_EQ(Messages(), std::vector<std::string>{"書き込みエラーです。"});

    ClearMessages();
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    // The callback runs while the request is waiting, as when the window is closed in the middle
    // of a post. Although a success page is scripted, the cancelled fetch counts as failed.
    headless_.http.onWait = [this] { headless_.http.Cancel(); };
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Failed);
    // A cancelled fetch gives the same outcome as a timeout but no box, so the two can be told
    // apart only by what is shown.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteCaption));
    EXPECT_EQ(poster_->LastPostedSpot(), LastPosted{});
}

TEST_F(SpotPosterTest, NoSecondRunStartsInsideTheFirst) {
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    std::vector<PostOutcome> nested;
    std::vector<DeleteOutcome> nestedDeletes;
    bool disabledMeanwhile = false;
    // The callback stands for key presses handled while the first post waits for its answer. The
    // nested calls must return before they send anything, since a nested request would wait as
    // well and run this callback again.
    headless_.http.onWait = [&] {
        // Delete is already disabled during the wait, before the outcome of the post is known.
        disabledMeanwhile = !form_.Command3.Enabled();
        nested.push_back(Post(SiteSpot()));
        nestedDeletes.push_back(Delete(SiteSpot()));
    };
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Posted);
    // One entry in each list also shows that the callback ran exactly once.
    EXPECT_EQ(nested, std::vector<PostOutcome>{PostOutcome::AlreadyRunning});
    EXPECT_EQ(nestedDeletes, std::vector<DeleteOutcome>{DeleteOutcome::AlreadyRunning});
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(headless_.http.Requests().size(), 1u);
}

TEST_F(SpotPosterTest, DeleteSendsTheFieldsAsTypedAndGreensTheDeleteButtonFor2Seconds) {
    headless_.http.SetPage(std::u16string(kBase), kPosted);
    SpotInput in = SiteSpot();
    // The post cleans this to "7050", but the delete request only trims it and keeps the comma,
    // which appears as "7%2C050" in the address below.
    in.frequency = u" 7,050 ";
    ASSERT_EQ(Post(in), PostOutcome::Posted);
    // The answer is upper-cased before it is searched, so the mixed case of this sentence does not
    // matter.
    headless_.http.SetPage(std::u16string(kBase), u"<P>Record deleted</P>");
    frequencyLock_ = true;
    EXPECT_EQ(Delete(in), DeleteOutcome::Deleted);
    EXPECT_EQ(LastUrl(), "http://spot.test/orvane/zelk.asp?CallSignFrom=JA1ZLK&QTHFrom=100110&CallSignTo=JA2XYZ"
                         "&Freq=7%2C050&OperationMode=5&Mode=2&QTH=1001&Comments=cq%20test&Password=orvane-pw&Menu=DELETE");
    EXPECT_EQ(Utf8(form_.Command3.Caption()), Utf8(kDeleteSuccessCaption));
    EXPECT_EQ(form_.Command3.BackColor(), kSuccessGreen);
    EXPECT_FALSE(form_.Command3.Enabled());
    // The delete button uses the same Timer1 as the write button, with two seconds instead of
    // three.
    EXPECT_EQ(form_.Timer1.Interval(), 2000);
    EXPECT_FALSE(frequencyLock_);

    headless_.http.SetAnswer(std::u16string(kBase), HttpFailure::NoAnswer);
    form_.Command3.SetEnabled(true);
    // A fetch that fails during a delete is silent, unlike one during a post, and leaves the
    // delete button enabled so that the user can try again.
    EXPECT_EQ(Delete(in), DeleteOutcome::NotDeleted);
    EXPECT_TRUE(form_.Command3.Enabled());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SpotPosterTest, DeleteBeforeAnyPostSendsEmptyStyleAndModeTexts) {
    headless_.http.SetPage(std::u16string(kBase), u"<ERROR>取り消す投稿がありません。</ERROR>");
    EXPECT_EQ(Delete(SiteSpot()), DeleteOutcome::NotDeleted);
    // The spot itself has a style and a mode, yet both are sent empty. DeleteSpot takes these two
    // texts from an earlier post and not from its input, and here there was none.
    EXPECT_EQ(Query("OperationMode"), "");
    EXPECT_EQ(Query("Mode"), "");
    // The answer holds an <ERROR> text, but only PostSpot shows such texts; a refused delete gives
    // no box.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SpotPosterTest, BoardTargetsPostTheirBodiesWithoutWaitingAndEnableDelete) {
    for (std::u16string target : {u"3", u"4", u"5", u"10"}) {
        headless_.http.ClearRequests();
        Use(target, u"http://board.test/bbs.cgi");
        // The button is switched off for each target so that the check after the post cannot pass
        // on the state left by the round before.
        form_.Command3.SetEnabled(false);
        SpotInput in = SiteSpot();
        in.code = u"01001A";
        // The SpotLine first makes "&" and "=" full-width, which gives %81%95 and %81%81 in the
        // body. Plus and percent keep their form and are only escaped.
        in.remarks = u"a&b=c+1%";
        EXPECT_EQ(Post(in), PostOutcome::BoardPosted);
        EXPECT_TRUE(form_.Command3.Enabled());
        EXPECT_EQ(Delete(in), DeleteOutcome::BoardDeleteSent);
        using Request = platform::headless::ScriptedHttpClient::Request;
        // SpotLine "7.05 JA2XYZ JCG#01001A a＆b＝c+1%", as a form value.
        const std::vector<Request> expected = {
            {true, u"http://board.test/bbs.cgi", "n=JA1ZLK&m=7.05%20JA2XYZ%20JCG%2301001A%20a%81%95b%81%81c%2B1%25",
             "application/x-www-form-urlencoded"},
            {true, u"http://board.test/bbs.cgi", "u=ok", "application/x-www-form-urlencoded"},
        };
        // No answer is scripted for the board's address. Both outcomes say that a body was sent,
        // not that the board accepted it.
        EXPECT_EQ(headless_.http.Requests(), expected) << Utf8(target);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SpotPosterTest, TargetTwoAndUnknownTargetsSendNothing) {
    for (std::u16string target : {u"2", u"7", u""}) {
        Use(target);
        EXPECT_EQ(Post(SiteSpot()), PostOutcome::NothingSent) << Utf8(target);
        EXPECT_EQ(Delete(SiteSpot()), DeleteOutcome::NothingSent) << Utf8(target);
    }
    Use(u"2");
    SpotInput in = SiteSpot();
    in.frequency = u"7.0.5";
    // The frequency is checked as a number for target "2" as well, so a malformed one still ends
    // in the write error although a good one would send nothing.
    EXPECT_EQ(Post(in), PostOutcome::Failed);
    EXPECT_EQ(Messages(), std::vector<std::string>{"書き込みエラーです。"});
    EXPECT_TRUE(headless_.http.Requests().empty());
}

TEST_F(SpotPosterTest, RelayPostSendsTheSplitFrequencyAndWholeRemarks) {
    Use(u"1");
    headless_.http.SetPage(std::u16string(kRelay), u"<P>Your report has been sent. Thank you.</P>");
    SpotInput in = SiteSpot();
    // The comma is removed before the split, so the parts are "7050" and "5"; the 2 between them
    // is not sent.
    in.frequency = u"7,050.25";
    // The relay password is read from the own-location field and trimmed.
    in.ownLocation = u" relaypw ";
    // These 32 characters go out whole: the cut to 20 applies to the site's request only.
    in.remarks = u"remarks longer than twenty chars";
    EXPECT_EQ(Post(in), PostOutcome::Posted);
    EXPECT_EQ(LastUrl(), "http://relay.test/quillet/quillet.cgi?call=JA2XYZ&freq1=7050&freq3=5"
                         "&rmks=remarks%20longer%20than%20twenty%20chars&from=JA1ZLK&password=relaypw&submit");
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteSuccessCaption));
    EXPECT_EQ(form_.Command1.BackColor(), kSuccessGreen);
    EXPECT_FALSE(form_.Command1.Enabled());
    // A relay post cannot be taken back, so Delete stays disabled after the success, and a direct
    // call to DeleteSpot sends nothing.
    EXPECT_FALSE(form_.Command3.Enabled());
    EXPECT_EQ(form_.Timer1.Interval(), 3000);
    // No LastPosted for the relay: the same report goes out again.
    EXPECT_EQ(Post(in), PostOutcome::Posted);
    EXPECT_EQ(headless_.http.Requests().size(), 2u);
    EXPECT_EQ(Delete(in), DeleteOutcome::NothingSent);
    EXPECT_EQ(headless_.http.Requests().size(), 2u);
}

TEST_F(SpotPosterTest, RelayChecksThePasswordFirstThenTheFrequency) {
    Use(u"1");
    SpotInput in = SiteSpot();
    // Both fields are wrong here, so the outcome shows which check runs first.
    in.ownLocation = u"  ";
    in.frequency = u"";
    EXPECT_EQ(Post(in), PostOutcome::NoPassword);
    in.ownLocation = u"pw";
    // The text is not empty, but it has nothing before the point. The relay needs whole kilohertz,
    // so this counts as no frequency.
    in.frequency = u".5";
    EXPECT_EQ(Post(in), PostOutcome::NoFrequency);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Password?", "Freq ?"}));
    EXPECT_TRUE(headless_.http.Requests().empty());
}

TEST_F(SpotPosterTest, RelayAnswersWithoutTheMarkerShowTheRelayErrorAndFailuresTheWriteError) {
    Use(u"1");
    // The page contains "report" and "sent" but not the full phrase of the success answer, so
    // loose matching of single words would fail here.
    headless_.http.SetPage(std::u16string(kRelay), u"<P>Report not sent: wrong call or password.</P>");
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Refused);
    // The relay post disabled the button before its fetch, so a refusal has to enable it again
    // itself.
    EXPECT_TRUE(form_.Command1.Enabled());
    EXPECT_EQ(form_.Command1.BackColor(), platform::kSystemButtonFace);
    headless_.http.SetAnswer(std::u16string(kRelay), HttpFailure::NoAnswer);
    EXPECT_EQ(Post(SiteSpot()), PostOutcome::Failed);
    // The two texts are nearly alike but tell different things: the first is for an answer that
    // refused the report, the second for a fetch that failed.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"書き込みエラーでした", "書き込みエラーです。"}));
}

TEST_F(SpotPosterTest, AFailedFetchEnablesTheWriteButtonAgainWithTheReset) {
    // The relay disables the write button before it fetches; the site's
    // button is disabled for the 3 seconds after a success, and Alt+W posts
    // meanwhile. Either way the failure path stops Timer1, so nothing else
    // would enable the button again.
    const struct {
        std::u16string target;
        std::u16string address;
        const char* what;
    } cases[] = {
        {u"1", std::u16string(kRelay), "relay"},
        {u"6", std::u16string(kBase), "site, within the 3 seconds after a success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessages();
        Use(c.target);
        headless_.http.SetPage(std::u16string(kBase), kPosted);
        // Only the site case needs a success first, since that is what leaves its write button
        // disabled.
        if (c.target == u"6") {
            ASSERT_EQ(Post(SiteSpot()), PostOutcome::Posted);
            ASSERT_FALSE(form_.Command1.Enabled());
        }
        // This replaces the success page set above, because for the site both use the same
        // address.
        headless_.http.SetAnswer(c.address, HttpFailure::TimedOut);
        SpotInput changed = SiteSpot();
        // Without a change the site post would end as Unchanged and never reach the failing fetch.
        changed.remarks = u"qsy";
        EXPECT_EQ(Post(changed), PostOutcome::Failed);
        EXPECT_EQ(Messages(), std::vector<std::string>{"書き込みエラーです。"});
        EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteCaption));
        EXPECT_EQ(form_.Command1.BackColor(), platform::kSystemButtonFace);
        EXPECT_FALSE(form_.Timer1.Running());
        EXPECT_TRUE(form_.Command1.Enabled());
        EXPECT_FALSE(form_.Command3.Enabled());
    }
}

TEST_F(SpotPosterTest, PrefillReadsTheRelayPageOrFailsTheStart) {
    Use(u"1");
    headless_.http.SetPage(std::u16string(kRelay),
                           u"<P>Logged in as JA1ZLK</P>Password <INPUT TYPE=password NAME=\"password\" VALUE=\"pw12\" SIZE=8>");
    EXPECT_EQ(poster_->PrefillRelayPassword(u"JA1ZLK"), std::optional<std::u16string>(u"pw12"));
    // A page that loads but does not name the call gives an empty password, which is still a
    // value, so only the field stays empty.
    EXPECT_EQ(poster_->PrefillRelayPassword(u"JA9AAA"), std::optional<std::u16string>(u""));
    // The page is fetched from the plain relay address, without the query that a report carries.
    EXPECT_EQ(LastUrl(), Utf8(kRelay));
    headless_.http.SetAnswer(std::u16string(kRelay), HttpFailure::NoAnswer);
    // No value at all means that the page could not be read. A caller has to keep this apart from
    // the empty password above.
    EXPECT_EQ(poster_->PrefillRelayPassword(u"JA1ZLK"), std::nullopt);
}

}  // namespace
