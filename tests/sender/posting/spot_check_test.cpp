// A spot checked before it leaves: the band table against its data file
// (each band's edges on both sides), the call-sign rule, and the question in
// PostSpot: after the spot's own checks, before any request, No by default,
// and a No that sends nothing and leaves the write button as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/headless/platform.h"
#include "poster_form.h"
#include "sender/posting/spot_check.h"
#include "sender/posting/spot_poster.h"

namespace {

using namespace sender::posting;
using posting_test::PosterForm;
using posting_test::SiteSpot;

// The edges stay as text so that one row can serve both as a number, through Khz, and as the
// frequency text given to DoubtAboutSpot.
struct CsvBand {
    std::string low, high, name;
};

// The rows of data/ja_amateur_bands.csv, as the file has them.
std::vector<CsvBand> BandsOfTheDataFile() {
    // A file that does not open gives no rows and no error here. The row count asserted in
    // TheCompiledTableIsTheDataFile is what turns that into a failure.
    std::ifstream file(ZELK_BAND_CSV);
    std::vector<CsvBand> rows;
    std::string line;
    std::getline(file, line);  // the header
    while (std::getline(file, line)) {
        // getline stops at the line feed only, so a file with CR LF endings can leave a carriage
        // return on the line. It would end up in the band name and break the comparison with the
        // table.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // This follows the removal of the carriage return, so that a line holding nothing else is
        // also skipped.
        if (line.empty()) continue;
        std::stringstream fields(line);
        CsvBand band;
        std::getline(fields, band.low, ',');
        std::getline(fields, band.high, ',');
        std::getline(fields, band.name, ',');
        rows.push_back(band);
    }
    return rows;
}

// The optional is dereferenced unchecked: the text must be a number, which the edges in the data
// file have to be.
double Khz(const std::string& text) { return *common::ToDouble(common::FromUtf8(text)); }

TEST(SpotCheckBands, TheCompiledTableIsTheDataFile) {
    const std::vector<CsvBand> rows = BandsOfTheDataFile();
    // The fixed count must be changed together with the data file when a band is added or removed.
    ASSERT_EQ(rows.size(), 31u) << ZELK_BAND_CSV;
    const auto bands = JapaneseAmateurBands();
    // Equal sizes are asserted before the loop because it uses one index for both lists. The order
    // of the rows therefore matters as well as their content.
    ASSERT_EQ(bands.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The doubles are compared exactly, without a tolerance, so the table must hold the very
        // value the text in the file converts to.
        EXPECT_EQ(bands[i].lowKhz, Khz(rows[i].low)) << rows[i].name;
        EXPECT_EQ(bands[i].highKhz, Khz(rows[i].high)) << rows[i].name;
        EXPECT_EQ(common::ToUtf8(bands[i].name), rows[i].name);
    }
}

TEST(SpotCheckBands, EachBandsEdgesAreInsideAndATenthOfAKilohertzBeyondThemIsOutside) {
    for (const CsvBand& band : BandsOfTheDataFile()) {
        SCOPED_TRACE(band.name + " " + band.low + "-" + band.high);
        const double low = Khz(band.low), high = Khz(band.high);
        EXPECT_TRUE(InJapaneseAmateurBand(low));
        EXPECT_TRUE(InJapaneseAmateurBand(high));
        EXPECT_TRUE(InJapaneseAmateurBand((low + high) / 2));
        // This holds only while neighbouring bands lie more than a tenth of a kilohertz apart. A
        // closer neighbour would contain the value just outside this band.
        EXPECT_FALSE(InJapaneseAmateurBand(low - 0.1));
        EXPECT_FALSE(InJapaneseAmateurBand(high + 0.1));
        // The same through the question, with the frequency as the request carries it.
        EXPECT_EQ(DoubtAboutSpot(common::FromUtf8(band.low), u"JA1ABC"), std::nullopt);
        EXPECT_EQ(DoubtAboutSpot(common::FromUtf8(band.high), u"JA1ABC"), std::nullopt);
        // The call sign passes its own rule, so a doubt here can only come from the frequency.
        EXPECT_NE(DoubtAboutSpot(common::FormatNumber(high + 0.1, u"0.0"), u"JA1ABC"), std::nullopt);
    }
}

// Blanks around the call are ignored but one inside it is not: " JA1ABC " passes and "JA1 ABC"
// fails. Letters may be in either case, while full-width letters and digits are refused. "JAABC"
// fails only because it has no digit, and the same rule makes "NOCALL" doubtful in the tests
// below.
TEST(SpotCheckCalls, ACallSignHoldsADigitAndOnlyLettersDigitsAndSlashes) {
    struct Case {
        const char16_t* call;
        bool callSign;
    };
    for (const Case& c : std::vector<Case>{{u"JA1ABC", true},
                                           {u"JA1ABC/1", true},
                                           {u"JR3QHA/P", true},
                                           {u"7J1AAA", true},
                                           {u"ja1abc", true},
                                           {u" JA1ABC ", true},
                                           {u"8J1A", true},
                                           {u"JAABC", false},
                                           {u"JA1-ABC", false},
                                           {u"JA1 ABC", false},
                                           {u"ＪＡ１ＡＢＣ", false},
                                           {u"JA1ABC.", false},
                                           {u"", false},
                                           {u"   ", false}}) {
        EXPECT_EQ(CouldBeCallSign(c.call), c.callSign) << common::ToUtf8(c.call);
    }
}

TEST(SpotCheckQuestion, TheQuestionNamesWhatLooksWrong) {
    const auto frequency = DoubtAboutSpot(u"7300.0", u"JA1ABC");
    ASSERT_TRUE(frequency);
    // InStr gives 0 when the text is not found, so a comparison with 0 asks whether a part of the
    // question is present or absent.
    EXPECT_NE(common::InStr(*frequency, u"7300.0 kHz"), 0u);
    EXPECT_NE(common::InStr(*frequency, u"このまま送信しますか？"), 0u);
    // With a good call sign the question must not mention the call at all; the next case checks
    // the reverse for the frequency.
    EXPECT_EQ(common::InStr(*frequency, u"コールサイン"), 0u);
    const auto call = DoubtAboutSpot(u"7050.0", u"JAABC");
    ASSERT_TRUE(call);
    EXPECT_NE(common::InStr(*call, u"「JAABC」"), 0u);
    EXPECT_EQ(common::InStr(*call, u"kHz"), 0u);
    // Both doubts go into one question, so the user answers once. 1300 is the lowest value
    // SiteFrequency leaves as kilohertz, and it lies in no band of the table.
    const auto both = DoubtAboutSpot(u"1300", u"ABC");
    ASSERT_TRUE(both);
    EXPECT_NE(common::InStr(*both, u"1300 kHz"), 0u);
    EXPECT_NE(common::InStr(*both, u"「ABC」"), 0u);
}

constexpr std::u16string_view kBase = u"http://spot.test/orvane";
constexpr std::u16string_view kRelay = u"http://relay.test/quillet/quillet.cgi";
// PostSpot takes the site's answer as a success because of this sentence; an answer without it is
// a refusal.
constexpr std::u16string_view kPosted = u"<P>投稿を書き込みました。</P>";
constexpr std::u16string_view kRelaySent = u"<P>Your report has been sent.</P>";

class SpotCheckInPostSpot : public ::testing::Test {
protected:
    void SetUp() override {
        form_.Show();
        hp_.http.SetPage(std::u16string(kBase), kPosted);
        hp_.http.SetPage(std::u16string(kRelay), kRelaySent);
    }
    PostOutcome Post(SpotInput in, std::u16string target) {
        in.targetMode = std::move(target);
        // The comparison reads in.targetMode because target has just been moved from. No page is
        // scripted for the board's address, since a board post does not wait for an answer.
        in.baseAddress = in.targetMode == u"3" ? u"http://board.test/bbs.cgi" : std::u16string(kBase);
        return poster_.PostSpot(in, frequencyLock_);
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& box : hp_.dialogs.Messages()) texts.push_back(box.text);
        return texts;
    }
    // This searches every box shown since the fixture was made, so it fits a check at the end of a
    // test, not one about a single post.
    bool Asked() const {
        for (const auto& box : hp_.dialogs.Messages()) {
            if (common::InStr(box.text, u"このまま送信しますか？") != 0) return true;
        }
        return false;
    }
    // This is the state of the write button before any post: enabled, with its first caption and
    // colour, and with no reset pending on Timer1.
    void ExpectWriteButtonReady() const {
        EXPECT_TRUE(form_.Command1.Enabled());
        EXPECT_EQ(form_.Command1.Caption(), kWriteCaption);
        EXPECT_EQ(form_.Command1.BackColor(), platform::kSystemButtonFace);
        EXPECT_FALSE(form_.Timer1.Running());
    }

    // The platform is declared first because the form and the poster are built from its parts.
    // Members are destroyed in reverse order, so it also outlives them.
    platform::headless::HeadlessPlatform hp_;
    PosterForm form_{hp_.shell};
    SpotPoster poster_{hp_.http, hp_.dialogs, form_.Controls(), std::u16string(kRelay)};
    // It starts as true so that a test can see PostSpot clear it.
    bool frequencyLock_ = true;
};

TEST_F(SpotCheckInPostSpot, ADoubtfulSitePostAsksWithNoAsDefaultAndNoSendsNothing) {
    SpotInput spot = SiteSpot();
    spot.frequency = u"7.3";  // 7300.0 kHz, above the 7 MHz band
    // The answer has to be queued before the post, because the box is answered while PostSpot is
    // still running.
    hp_.dialogs.AnswerNextMessage(platform::MessageAnswer::No);
    EXPECT_EQ(Post(spot, u"6"), PostOutcome::NotConfirmed);
    ASSERT_EQ(hp_.dialogs.Messages().size(), 1u);
    const platform::MessageBoxRequest& box = hp_.dialogs.Messages()[0];
    EXPECT_EQ(box.buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(box.defaultNo);
    EXPECT_EQ(box.title, kMessageTitle);
    EXPECT_EQ(box.owner, &form_);
    EXPECT_NE(common::InStr(box.text, u"7300.0 kHz"), 0u);
    EXPECT_TRUE(hp_.http.Requests().empty());
    ExpectWriteButtonReady();
    // The flag is cleared although nothing was sent, so the question comes after that step in
    // PostSpot.
    EXPECT_FALSE(frequencyLock_);
    // A spot answered with No is not remembered. Otherwise the next post of the same spot would
    // end as Unchanged and the user could not change their mind.
    EXPECT_EQ(poster_.LastPostedSpot(), LastPosted{});

    // Yes sends it as it is; the same spot again is unchanged and not asked about.
    hp_.dialogs.AnswerNextMessage(platform::MessageAnswer::Yes);
    EXPECT_EQ(Post(spot, u"6"), PostOutcome::Posted);
    ASSERT_EQ(hp_.http.Requests().size(), 1u);
    EXPECT_NE(common::InStr(hp_.http.Requests()[0].url, u"&Freq=7300.0&"), 0u);
    // The comparison with the last posted spot comes before the question, so no third box appears
    // even though the frequency is still out of band.
    EXPECT_EQ(Post(spot, u"6"), PostOutcome::Unchanged);
    EXPECT_EQ(hp_.dialogs.Messages().size(), 2u);
}

TEST_F(SpotCheckInPostSpot, ASpotThatLooksRightIsNotAsked) {
    // The first three are below 1300 and are checked after conversion, for example 1.9125 as
    // 1912.5 kHz. The last two are already kilohertz and are checked as typed.
    for (const char16_t* frequency : {u"7.05", u"1.9125", u"0.1357", u"430000", u"4630"}) {
        SpotInput spot = SiteSpot();
        spot.frequency = frequency;
        spot.remarks = frequency;  // each a new spot
        EXPECT_EQ(Post(spot, u"6"), PostOutcome::Posted) << common::ToUtf8(frequency);
    }
    EXPECT_TRUE(hp_.dialogs.Messages().empty());
}

TEST_F(SpotCheckInPostSpot, ADoubtfulRelayPostAsksBeforeTheButtonsChange) {
    SpotInput spot = SiteSpot();
    // The relay gets no megahertz conversion. "7.05" is split into "7" and "5", and the question
    // shows these two parts joined again, which is what the relay would receive.
    spot.frequency = u"7.05";  // the relay's field is kHz: 7.5 kHz
    // For target "1" the own-location field carries the relay password, and without one the run
    // would end before the question.
    spot.ownLocation = u"relaypw";
    hp_.dialogs.AnswerNextMessage(platform::MessageAnswer::No);
    EXPECT_EQ(Post(spot, u"1"), PostOutcome::NotConfirmed);
    ASSERT_EQ(hp_.dialogs.Messages().size(), 1u);
    EXPECT_NE(common::InStr(hp_.dialogs.Messages()[0].text, u"7.5 kHz"), 0u);
    EXPECT_TRUE(hp_.http.Requests().empty());
    // A relay post disables the write button before it fetches. Asking later than that would leave
    // the button disabled after a No.
    ExpectWriteButtonReady();

    spot.frequency = u"7050.5";
    // The slash is allowed in a call sign and the question mark is not, so only the call is in
    // doubt here.
    spot.call = u"JA1/ABC?";
    hp_.dialogs.AnswerNextMessage(platform::MessageAnswer::Yes);
    EXPECT_EQ(Post(spot, u"1"), PostOutcome::Posted);
    EXPECT_EQ(hp_.http.Requests().size(), 1u);
    EXPECT_NE(common::InStr(hp_.dialogs.Messages()[1].text, u"「JA1/ABC?」"), 0u);
}

TEST_F(SpotCheckInPostSpot, MessageBoardsAreNotAsked) {
    SpotInput spot = SiteSpot();
    // Both the frequency and the call would raise a doubt for the site, so a board post without
    // any box shows that the check is skipped for this target.
    spot.frequency = u"7.3";
    spot.call = u"NOCALL";
    EXPECT_EQ(Post(spot, u"3"), PostOutcome::BoardPosted);
    EXPECT_TRUE(hp_.dialogs.Messages().empty());
}

// The spot's own checks come first and are unchanged: a spot they refuse is
// never asked about.
TEST_F(SpotCheckInPostSpot, TheSpotsOwnChecksComeFirst) {
    struct Case {
        const char* name;
        std::u16string target;
        std::function<void(SpotInput&)> make;
        const char16_t* shown;  // the one message
    };
    // Each change breaks one field of a spot that is doubtful anyway. For "too_long" the 200
    // characters of remarks alone reach the limit, and the call and frequency before them take the
    // line past it.
    const std::vector<Case> cases = {
        {"no_mode", u"6", [](SpotInput& in) { in.modeCode = 0; }, u"情報不足です"},
        {"no_own_location", u"6", [](SpotInput& in) { in.ownLocation = u""; }, u"情報不足です"},
        {"frequency_form", u"6", [](SpotInput& in) { in.frequency = u"7.3.0"; }, u"書き込みエラーです。"},
        {"no_frequency", u"6", [](SpotInput& in) { in.frequency = u" "; }, u"Freq ?"},
        {"too_long", u"6", [](SpotInput& in) { in.remarks = std::u16string(200, u'x'); }, u"文字数オーバーです （Max200文字）"},
        {"relay_without_password", u"1", [](SpotInput& in) { in.ownLocation = u""; }, u"Password?"},
        {"relay_too_long", u"1", [](SpotInput& in) { in.ownLocation = u"pw"; in.remarks = std::u16string(200, u'x'); },
         u"文字数オーバーです （Max200文字）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new poster for each case starts without a last posted spot. The dialogs and the HTTP
        // client are shared by all cases, so their counts are taken before each post and compared
        // afterwards.
        SpotPoster poster{hp_.http, hp_.dialogs, form_.Controls(), std::u16string(kRelay)};
        const std::size_t before = hp_.dialogs.Messages().size();
        const std::size_t requests = hp_.http.Requests().size();
        SpotInput spot = SiteSpot();
        spot.call = u"NOCALL";  // doubtful, and the frequency too
        spot.frequency = u"7.3";
        // The change runs after the doubtful values are set, because two of the cases replace the
        // frequency again.
        c.make(spot);
        spot.targetMode = c.target;
        spot.baseAddress = std::u16string(kBase);
        poster.PostSpot(spot, frequencyLock_);
        // Exactly one new box means that the refusal was shown and that no question came before or
        // after it.
        ASSERT_EQ(hp_.dialogs.Messages().size(), before + 1);
        EXPECT_EQ(hp_.dialogs.Messages().back().text, c.shown);
        EXPECT_EQ(hp_.http.Requests().size(), requests);
    }
    EXPECT_FALSE(Asked());
}

}  // namespace
