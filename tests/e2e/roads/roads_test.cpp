// The roads of a spot through the whole system, with zelk, quillet and the
// stand-ins as the separate programs a user runs, on one session bus, driven
// by keys and clicks on the X display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text.h"
#include "stage.h"
#include "tests/support/transfer_sequence.h"
#include "tools/standins/kit/message_record.h"

namespace {

using e2e::ReadFile;
using e2e::SiteControl;
using e2e::Stage;

class Roads : public Stage {
protected:
    // zelk after its first page and one more: the next page's new spots are new.
    void StartZelkPastItsFirstPages(const std::vector<std::string>& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(StartZelk(arguments));
        ASSERT_TRUE(SiteControl(Base(), "step", "count=1"));
        ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    }

    // What reached the stand-in logbook, from its record: the copy-data
    // texts (tag and bytes) and the keys (code and shift mask).
    std::vector<test_support::ReceivedText> CopyData() {
        std::vector<test_support::ReceivedText> arrived;
        for (const standins::RecordLine& line : standins::ReadRecord(LogbookRecordPath())) {
            if (line.kind == "copydata") arrived.push_back({line.Number(0), line.Bytes()});
        }
        return arrived;
    }
    std::vector<std::vector<std::string>> Keys() {
        std::vector<std::vector<std::string>> keys;
        for (const standins::RecordLine& line : standins::ReadRecord(LogbookRecordPath())) {
            if (line.kind == "key") keys.push_back(line.fields);
        }
        return keys;
    }
};

// Spot → logbook: a row of the live page, double-clicked on the screen, goes
// into the stand-in logbook's input window (a program of its own on the
// bus); its record holds the exact sequence of copy-data texts and keys.
TEST_F(Roads, ADoubleClickedRowOfTheLivePageFillsTheLogbookWithTheExactSequence) {
    StartSite();
    StartLogbook();
    WriteZelkSettings();
    ASSERT_NO_FATAL_FAILURE(StartZelkPastItsFirstPages());
    // Our spot, then another station's after it: ours is the second row, new (green).
    ASSERT_TRUE(SiteControl(Base(), "spot",
                            "call=JA1RDL&freq=7026.0&qth=100110&qthname=" + e2e::FormEncode("札幌市中央区") + "&mode=CW&from=JA1ZLK"));
    ASSERT_TRUE(SiteControl(Base(), "spot", "call=JA1RDX&freq=14025.0&qth=100110&mode=CW&from=JA1ZLL"));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    const auto row = AwaitNewRow();
    ASSERT_TRUE(row.has_value()) << "no new row";

    e2e::DoubleClick(row->x, row->y);
    ASSERT_TRUE(e2e::WaitFor([&] { return Keys().size() >= 2; })) << ReadFile(LogbookRecordPath());
    KeepScreenshot("roads-transfer.png");
    EXPECT_EQ(CopyData(), test_support::TransferSequence({{196609, "JA1RDL"}, {6, "7.0260"}, {12, common::EncodeCp932(u"札幌市中央区")},
                                                          {13, ""}, {7, "CW"}, {8, "100110"}}));
    EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
}

}  // namespace

int main(int argc, char** argv) {
    e2e::RunOnOwnDisplayAndBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
