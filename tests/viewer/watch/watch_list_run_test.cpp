#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/viewer/watch/watch_fixture.h"
#include "viewer/watch/watch_list.h"

namespace {

using viewer::AlertMode;
using watch_test::Spot;
using watch_test::WatchTest;

class ListRunTest : public WatchTest {
protected:
    // listChk switches the watch to the list, and -M turns the hit log on.
    ListRunTest() : WatchTest(u"-M") { alert.listChk = 1; }
};

TEST_F(ListRunTest, EveryRecordAddsItsHitsInFileOrderDeliveredOnce) {
    // JA1ABC on 50100 meets the first record by frequency, the second by call and place name, and
    // the third by call alone; 430 meets neither spot. One spot therefore gives three hits, and
    // the repeats are kept.
    WriteWatchList(u"50,,,\r\n,ja1,,千代田\r\n,JA1,,\r\n430,,,\r\n");
    // This condition would take the 7025 spot, so the absence of JA2XYZ from the hits shows that a
    // list run does not use it.
    watch.SingleCondition() = viewer::ConditionFromDialog(u"7", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC", u"50100", u"2026/12/20 12:31"), Spot(u"JA2XYZ", u"7025", u"2026/12/20 12:30")});
    EXPECT_EQ(watch.LastReport().hitText,
              u"12:31 JA1ABC 50.1000 CW 千代田区 1001\r\n12:31 JA1ABC 50.1000 CW 千代田区 1001\r\n"
              u"12:31 JA1ABC 50.1000 CW 千代田区 1001");
    // One delivery: one log line.
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:31 JA1ABC 50.1000 CW 千代田区 1001 , 12:31 JA1ABC 50.1000 CW 千代田区 "
                        u"1001 , 12:31 JA1ABC 50.1000 CW 千代田区 1001\r\n");
    // A list run empties the single condition.
    EXPECT_EQ(watch.SingleCondition(), viewer::WatchCondition{});
}

TEST_F(ListRunTest, AMissingListIsReportedAtEveryRunAndNothingDelivered) {
    alert.alertMode = AlertMode::Sound;
    watch.RunWatch({Spot(u"JA1ABC")});
    // The second run has to report again, so the failure must not be remembered as already told.
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"MachiList Error", u"MachiList Error"}));
    EXPECT_FALSE(hitWindow.IsLoaded());
    EXPECT_FALSE(HitLog());
}

TEST_F(ListRunTest, AListCutInsideARecordDeliversNothing) {
    // The first record is whole and would match, but the second has two of its four fields, and
    // that rejects the entire list.
    WriteWatchList(u"ALL,,,\r\n7,JA1\r\n");
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"MachiList Error"}));
    EXPECT_FALSE(HitLog());
    // The mark is cleared: the next run reads the mended file.
    WriteWatchList(u"ALL,,,\r\n");
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_TRUE(HitLog());
}

TEST_F(ListRunTest, AListAboveItsSizeLimitIsRefusedUnread) {
    // One record, padded with blanks to the limit.
    std::string list = "ALL,,,\r\n";
    list.append(viewer::kMaxWatchListBytes - list.size(), ' ');
    const auto write = [this](const std::string& bytes) {
        std::ofstream(Folder() / "MachiList.txt", std::ios::binary) << bytes;
    };
    write(list);
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:34 JA1ABC 7025 CW 千代田区 1001\r\n");
    // One byte more: MachiList Error, nothing delivered.
    write(list + " ");
    watch.RunWatch({Spot(u"JA1XYZ")});
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"MachiList Error"}));
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:34 JA1ABC 7025 CW 千代田区 1001\r\n");
}

TEST_F(ListRunTest, ARunStartedWhileEventsRunInsideAListRunWaitsForItsEnd) {
    WriteWatchList(u"ALL,,,\r\n");
    alert.alertMode = AlertMode::Sound;
    int nested = 0;
    // A page that completes while the alert lets events run brings a batch too.
    hp.queue.Post([&] {
        ++nested;
        watch.RunWatch({Spot(u"JA7NEST")});
    });
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(nested, 1);
    // The nested batch is matched once the first run has delivered: both
    // hits logged, in order, and the hit window shows the later one.
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:34 JA1ABC 7025 CW 千代田区 1001\r\n"
                        u"12-20-2026 21:07JST--> 12:34 JA7NEST 7025 CW 千代田区 1001\r\n");
    EXPECT_EQ(hitWindow.Text1.Text(), u"12:34 JA7NEST 7025 CW 千代田区 1001");
}

}  // namespace
