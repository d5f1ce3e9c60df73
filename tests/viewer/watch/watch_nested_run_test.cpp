// A page that completes while an alert lets events run brings its own batch:
// that run may neither clobber the hits being delivered nor lose its own.
// This file also runs in an AddressSanitizer build (viewer_watch_asan_test),
// where a run reading the strings of another one is a reported error.

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "tests/viewer/watch/watch_fixture.h"

namespace {

using viewer::AlertMode;
using watch_test::Spot;
using watch_test::WatchTest;

constexpr std::u16string_view kOuterHit = u"12:30 JA1ABC 7.0250 CW 千代田区 1001";
constexpr std::u16string_view kNestedHit = u"12:31 JA1NST 14.0250 CW 千代田区 1001";

class NestedRunTest : public WatchTest {
protected:
    NestedRunTest() : WatchTest(u"-M") {
        watch.SingleCondition() = viewer::ConditionFromDialog(u"", u"JA1", u"", u"");
        hp.environment.onStart = [this](const auto&) {
            hp.queue.Post([this] { BringToolUp(); });
        };
    }

    void BringToolUp() {
        if (hp.windows.FindWindowByTitle(u"Tolpお知らせツール") != 0) return;
        hp.windows.RegisterWindow(u"TTolpForm", u"Tolpお知らせツール", [this](const platform::WindowMessage& message) {
            if (message.kind == platform::WindowMessage::Kind::CopyData) mails.push_back(message.copyData.bytes);
            return std::optional<std::int64_t>(1);
        });
    }

    // The next time events run, a reload completes with a newer hit.
    void NestedPageCompletes() {
        hp.queue.Post([this] {
            ++nestedRuns;
            watch.RunWatch({Spot(u"JA1NST", u"14025", u"2026/12/20 12:31")});
        });
    }

    static std::string MailBytes(std::u16string_view hit, std::u16string_view title) {
        return common::EncodeCp932(std::u16string(hit) + u"\\MAILTITLE\\QRV!>" + std::u16string(title));
    }

    int nestedRuns = 0;
    std::vector<std::string> mails;
};

TEST_F(NestedRunTest, AMailWaitingForTheToolKeepsItsHitsAndTheNestedRunMailsAfterIt) {
    alert.alertMode = AlertMode::Mail;
    // Queued before the tool's window: the nested run comes while the first
    // mail still waits for the freshly started tool.
    NestedPageCompletes();
    watch.RunWatch({Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(mails, (std::vector<std::string>{MailBytes(kOuterHit, u"JA1ABC 7.0250"),
                                               MailBytes(kNestedHit, u"JA1NST 14.0250")}));
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> " + std::u16string(kOuterHit) + u"\r\n" +
                            u"12-20-2026 21:07JST--> " + std::u16string(kNestedHit) + u"\r\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(watch.LastReport().hitText, kNestedHit);
}

TEST_F(NestedRunTest, ASoundAlertLogsItsOwnHitsAndTheNestedOnesAfterThem) {
    alert.alertMode = AlertMode::Sound;
    NestedPageCompletes();
    watch.RunWatch({Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> " + std::u16string(kOuterHit) + u"\r\n" +
                            u"12-20-2026 21:07JST--> " + std::u16string(kNestedHit) + u"\r\n");
    // The later alert replaces what the hit window shows.
    EXPECT_EQ(hitWindow.Text1.Text(), kNestedHit);
    EXPECT_EQ(hitWindow.Caption(), u"JA1NST 14.0250");
}

TEST_F(NestedRunTest, ADeliveryOfTheLastReportIsNotClobberedByARunInside) {
    alert.alertMode = AlertMode::Sound;
    watch.RunWatch({Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    NestedPageCompletes();
    watch.DeliverAlert(watch.LastReport());
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> " + std::u16string(kOuterHit) + u"\r\n" +
                            u"12-20-2026 21:07JST--> " + std::u16string(kNestedHit) + u"\r\n" +
                            u"12-20-2026 21:07JST--> " + std::u16string(kOuterHit) + u"\r\n");
}

}  // namespace
