// The poster against the real stand-in site, relay service and message
// board over real HTTP, with this platform's client: posts appear on the
// list page (read with the viewer's own parser), an unchanged spot goes out
// once, deletes take it away, refusals show the site's text, and a server
// that cannot be reached or never answers ends in "書き込みエラーです。"
// within the time-out.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/cp932.h"
#include "common/text.h"
#include "live_site.h"
#include "platform/headless/platform.h"
#include "poster_form.h"
#include "sender/posting/spot_poster.h"
#include "tests/platform/silent_server.h"
#include "viewer/feed/spot_parser.h"

namespace {

using namespace sender::posting;
using posting_test::PosterForm;
using posting_test::SiteSpot;

std::string Utf8(std::u16string_view text) { return common::ToUtf8(text); }

// Each test gets a new form, dialogs and client, but the site behind base_ lives as long as the
// test process and keeps its posts. Tests therefore use call signs of their own and filter the
// list by them. headless_ must stay declared before form_, whose initialiser uses headless_.shell.
class PostingOnStandin : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = posting_test::StandinBase();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty address.
        ASSERT_FALSE(base_.empty()) << "the stand-in site is not running";
        form_.Show();
    }

    SpotPoster MakePoster() {
        // The last argument is the relay service's address; the site and board addresses come with
        // each SpotInput instead. The poster works on *http_, so a test that swaps the client must
        // do it before calling this.
        return SpotPoster(*http_, headless_.dialogs, form_.Controls(), base_ + u"/quillet/quillet.cgi");
    }
    // The typical site spot, for this target and base address.
    static SpotInput Spot(std::u16string target, std::u16string base) {
        SpotInput in = SiteSpot();
        in.targetMode = std::move(target);
        in.baseAddress = std::move(base);
        return in;
    }

    std::u16string Page(std::u16string_view path) { return posting_test::SitePage(*http_, base_ + std::u16string(path)); }
    std::vector<viewer::SpotRecord> ListedSpots(std::u16string_view from, std::u16string_view call) {
        return posting_test::ListedSpots(*http_, base_, from, call);
    }
    std::vector<std::string> Messages() const { return posting_test::MessageTexts(headless_.dialogs); }

    std::u16string base_;
    std::unique_ptr<platform::HttpClient> http_ = posting_test::MakeHttpClient(std::chrono::seconds(20));
    platform::headless::HeadlessPlatform headless_;
    PosterForm form_{headless_.shell};
    bool frequencyLock_ = true;
};

TEST_F(PostingOnStandin, APostShowsOnTheListOnceAndItsDeleteTakesItAway) {
    SpotPoster poster = MakePoster();
    SpotInput in = Spot(u"6", base_ + u"/orvane");
    in.ownCallField = in.ownCall = u"JA3POST";
    in.remarks = u"移動 & test=1";
    ASSERT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::Posted) << testing::PrintToString(Messages());
    EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteSuccessCaption));
    EXPECT_TRUE(form_.Command3.Enabled());

    auto listed = ListedSpots(u"JA3POST", u"JA2XYZ");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Utf8(listed[0].frequency), "7050.0");
    EXPECT_EQ(Utf8(listed[0].mode), "CW");
    EXPECT_EQ(Utf8(listed[0].locationCode), "1001");
    EXPECT_EQ(Utf8(listed[0].remarks), Utf8(u"移動 & TEST=1"));  // the list page as the viewer upper-cases it

    // Alt+W again with nothing changed: nothing goes out.
    EXPECT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::Unchanged);
    EXPECT_EQ(ListedSpots(u"JA3POST", u"JA2XYZ").size(), 1u);

    EXPECT_EQ(poster.DeleteSpot(in, frequencyLock_), DeleteOutcome::Deleted);
    EXPECT_EQ(Utf8(form_.Command3.Caption()), Utf8(kDeleteSuccessCaption));
    EXPECT_TRUE(ListedSpots(u"JA3POST", u"JA2XYZ").empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PostingOnStandin, AWrongPasswordShowsTheSitesErrorText) {
    SpotPoster poster = MakePoster();
    SpotInput in = Spot(u"6", base_ + u"/orvane");
    in.ownCallField = in.ownCall = u"JA3PASS";
    in.password = u"wrong";
    EXPECT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::Refused);
    // The site's own text comes first, then three line breaks and the poster's fixed error line.
    // The whole vector is compared, so a second box would fail the test too.
    EXPECT_EQ(Messages(), std::vector<std::string>{"パスワードが違います。\r\n\r\n\r\n書き込みエラーです。"});
    EXPECT_TRUE(form_.Command1.Enabled());
    EXPECT_TRUE(ListedSpots(u"JA3PASS", u"JA2XYZ").empty());
}

TEST_F(PostingOnStandin, ABoardPostAndItsDeleteReachTheBoard) {
    SpotPoster poster = MakePoster();
    SpotInput in = Spot(u"3", base_ + u"/board/bbs.cgi");
    in.ownCall = u"JA3BBS";
    // "+" and "%" as a form reader would misread them unless encoded.
    in.remarks = u"a&b=c 移動 +1 100% x%41";
    EXPECT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::BoardPosted);
    const std::string line = Utf8(u"7.05 JA2XYZ JCC#1001 a＆b＝c 移動 +1 100% x%41");
    // The post is not waited for: the board shows it a moment later.
    std::string board;
    for (int i = 0; i < 100 && board.find(line) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        board = Utf8(Page(u"/board/bbs.cgi"));
    }
    EXPECT_NE(board.find("JA3BBS"), std::string::npos) << board;
    EXPECT_NE(board.find(line), std::string::npos) << board;

    EXPECT_EQ(poster.DeleteSpot(in, frequencyLock_), DeleteOutcome::BoardDeleteSent);
    for (int i = 0; i < 100 && board.find(line) != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        board = Utf8(Page(u"/board/bbs.cgi"));
    }
    EXPECT_EQ(board.find(line), std::string::npos) << board;
}

TEST_F(PostingOnStandin, TheRelayPrefillsItsPasswordAndTakesTheReport) {
    SpotPoster poster = MakePoster();
    const auto password = poster.PrefillRelayPassword(u"JA1ZLK");
    ASSERT_TRUE(password);
    EXPECT_EQ(Utf8(*password), "relaypw");
    EXPECT_EQ(poster.PrefillRelayPassword(u"JA9NONE"), std::optional<std::u16string>(u""));

    SpotInput in = Spot(u"1", u"");
    in.ownLocation = *password;
    in.frequency = u"14,025.5";
    in.call = u"JA2RLY";
    EXPECT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::Posted) << testing::PrintToString(Messages());
    auto listed = ListedSpots(u"JA1ZLK", u"JA2RLY");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Utf8(listed[0].frequency), "14025.5");

    in.ownLocation = u"nope";
    EXPECT_EQ(poster.PostSpot(in, frequencyLock_), PostOutcome::Refused);
    EXPECT_EQ(Messages(), std::vector<std::string>{"書き込みエラーでした"});
}

TEST_F(PostingOnStandin, AnUnreachableOrSilentServerGivesTheWriteErrorWithinTheTimeOut) {
    // Replaced before any poster is made. With the fixture's 20 second client the silent server
    // would overrun the 4 second limit below.
    http_ = posting_test::MakeHttpClient(std::chrono::milliseconds(1500));
    test_support::SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    // Two different failures: a closed port refuses the connection, while the silent server
    // accepts no end but the client's own time-out.
    const struct {
        std::u16string base;
        const char* what;
    } servers[] = {
        {u"http://127.0.0.1:" + common::ToText(test_support::ClosedPort()) + u"/orvane", "nothing listens"},
        {silent.Url(u"/orvane"), "never answers"},
    };
    // The dialogs keep their messages across both rounds, so the expected count grows by one each
    // time: 1, then 2.
    std::size_t shown = 0;
    for (const auto& server : servers) {
        SpotPoster poster = MakePoster();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(poster.PostSpot(Spot(u"6", server.base), frequencyLock_), PostOutcome::Failed) << server.what;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(4000)) << server.what;
        ASSERT_EQ(headless_.dialogs.Messages().size(), ++shown) << server.what;
        EXPECT_EQ(Utf8(headless_.dialogs.Messages().back().text), "書き込みエラーです。") << server.what;
        // A failed post must leave the write button with its normal caption, not the success one.
        EXPECT_EQ(Utf8(form_.Command1.Caption()), Utf8(kWriteCaption));
    }
}

}  // namespace
