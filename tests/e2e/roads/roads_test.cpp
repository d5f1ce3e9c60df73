// The roads of a spot through the whole system, with zelk, quillet and the
// stand-ins as the separate programs a user runs, on one session bus, driven
// by keys and clicks on the X display.

#include <gtest/gtest.h>

#include "stage.h"

namespace {

using e2e::Stage;

class Roads : public Stage {};

TEST_F(Roads, APostedSpotArrivesInZelksGridAsNew) {
    StartSite();
    WriteZelkSettings();
    ASSERT_NO_FATAL_FAILURE(StartZelk());
    // The page after the first only takes the newest serial.
    ASSERT_TRUE(e2e::SiteControl(Base(), "step", "count=1"));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    ASSERT_TRUE(e2e::SiteControl(Base(), "spot", "call=JA1RDA&freq=7026.0&qth=100110&mode=CW&from=JA1ZLK"));
    ASSERT_NO_FATAL_FAILURE(ReloadZelk());
    const auto row = AwaitNewRow();
    KeepScreenshot("roads-new-row.png");
    ASSERT_TRUE(row.has_value());
}

}  // namespace

int main(int argc, char** argv) {
    e2e::RunOnOwnDisplayAndBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
