#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "common/cp932.h"
#include "platform/picture.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

using platform::kAltMask;
using platform::kCtrlMask;
using platform::kShiftMask;

class KeysTest : public ViewerTest {
protected:
    void SetUp() override {
        ServePage(kClusterPage, ListPage({12, 11, 10}));
        Store(u"Zelkcfg", u"LastURL", kClusterPage);
        ASSERT_TRUE(StartViewer());
    }
    std::filesystem::path ScreenshotPath() const { return Folder() / std::filesystem::path(u"Zelk画面.bmp"); }

    static std::vector<RecordedText> Transfer(const std::vector<RecordedText>& fields) {
        return test_support::TransferSequence(fields);
    }
};

struct FocusKeyCase {
    friend void PrintTo(const FocusKeyCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    int keyCode;
    int shift;
    const char* expectedFocus;  // "grid", "browser" or "unchanged"
};

class FocusKeyTest : public KeysTest, public ::testing::WithParamInterface<FocusKeyCase> {};

const FocusKeyCase kFocusKeys[] = {
    {"alt_g_focuses_the_grid", 'G', kAltMask, "grid"},
    {"shift_alt_g_does_nothing", 'G', kShiftMask | kAltMask, "unchanged"},
    {"ctrl_alt_g_does_nothing", 'G', kCtrlMask | kAltMask, "unchanged"},
    {"plain_g_does_nothing", 'G', 0, "unchanged"},
    {"alt_o_focuses_the_browser", 'O', kAltMask, "browser"},
    {"shift_alt_o_does_nothing", 'O', kShiftMask | kAltMask, "unchanged"},
};

TEST_P(FocusKeyTest, FocusMovesOnlyWithAltAlone) {
    const FocusKeyCase& c = GetParam();
    // Start from the other control, so a move either way shows.
    platform::Control& start = c.keyCode == 'G' ? static_cast<platform::Control&>(Main().brwWebBrowser)
                                                : static_cast<platform::Control&>(Grid());
    hp.driver.Focus(start);
    ASSERT_TRUE(start.HasFocus());
    hp.driver.PressKey(Main(), c.keyCode, c.shift);
    const std::string expected = c.expectedFocus;
    const platform::Control* focus = expected == "grid"      ? static_cast<platform::Control*>(&Grid())
                                     : expected == "browser" ? static_cast<platform::Control*>(&Main().brwWebBrowser)
                                                             : &start;
    EXPECT_EQ(Main().ActiveControl(), focus);
}

INSTANTIATE_TEST_SUITE_P(FocusKeys, FocusKeyTest, ::testing::ValuesIn(kFocusKeys),
                         NameOfCase());

TEST_F(KeysTest, EnterTransfersTheSelectedRowToTheLogbookOfTheLastSearch) {
    RunLogbook();
    peers::logbook::FindLogbook(app->State().logbook, hp.windows);  // as a double click or the mode item did
    Grid().SetRow(2);
    hp.driver.Focus(Main().brwWebBrowser);
    hp.driver.PressKey(Main(), platform::keys::kReturn);
    const std::vector<RecordedText> row2 = Transfer({{196609, "JA11"}, {6, "7.0250"},
                                                     {12, common::EncodeCp932(u"千代田区")}, {13, ""}, {7, "CW"}, {8, "1001"}});
    EXPECT_EQ(logbookTexts, row2);
    logbookTexts.clear();
    hp.driver.PressKey(Main(), platform::keys::kReturn, kShiftMask);
    EXPECT_EQ(logbookTexts, row2);
}

TEST_F(KeysTest, EnterRunsNoSearchOfItsOwn) {
    RunLogbook();
    Grid().SetRow(2);
    hp.driver.PressKey(Main(), platform::keys::kReturn);
    EXPECT_TRUE(hp.windows.Sent().empty());
    EXPECT_EQ(app->State().logbook.window, 0u);
}

TEST_F(KeysTest, EnterOnAnEmptyRowSendsTheEmptyCells) {
    RunLogbook();
    peers::logbook::FindLogbook(app->State().logbook, hp.windows);
    Grid().SetRow(20);
    hp.driver.PressKey(Main(), platform::keys::kReturn);
    EXPECT_EQ(logbookTexts, Transfer({{196609, ""}, {6, ""}, {12, ""}, {13, ""}}));
}

TEST_F(KeysTest, AltPSavesTheCapturedPictureOnceAndEmptiesTheClipboard) {
    const platform::Picture capture{2, 1, {0x00FF0000u, 0x000000FFu}};
    hp.clipboard.picture = capture;
    hp.driver.PressKey(Main(), 'P', kAltMask);
    ASSERT_TRUE(std::filesystem::exists(ScreenshotPath()));
    std::ifstream file(ScreenshotPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, platform::EncodeBitmapFile(capture));
    EXPECT_FALSE(hp.clipboard.picture.has_value());
    EXPECT_EQ(hp.clipboard.clears, 1);

    // The second Alt+P finds no picture: no file is written, nothing is emptied.
    file.close();
    std::filesystem::remove(ScreenshotPath());
    hp.driver.PressKey(Main(), 'P', kAltMask);
    EXPECT_FALSE(std::filesystem::exists(ScreenshotPath()));
    EXPECT_EQ(hp.clipboard.clears, 1);
}

TEST_F(KeysTest, AltPThatCannotSaveKeepsTheCaptureOnTheClipboard) {
    hp.clipboard.picture = platform::Picture{1, 1, {0x00123456u}};
    hp.environment.programFolder = (Folder() / "no such folder").u16string();
    hp.driver.PressKey(Main(), 'P', kAltMask);
    EXPECT_TRUE(hp.clipboard.picture.has_value());
    EXPECT_EQ(hp.clipboard.clears, 0);
}

TEST_F(KeysTest, AltPWithoutAPictureKeepsTheClipboardText) {
    hp.clipboard.text = u"JA1ZLK";
    hp.driver.PressKey(Main(), 'P', kAltMask);
    EXPECT_EQ(hp.clipboard.text, u"JA1ZLK");
    EXPECT_EQ(hp.clipboard.clears, 0);
    EXPECT_FALSE(std::filesystem::exists(ScreenshotPath()));
}

TEST_F(KeysTest, AltPAlsoReachesThePostInfoMenuItem) {
    hp.driver.PressKey(Main(), 'P', kAltMask);
    // No sender runs, so the item starts one.
    EXPECT_EQ(hp.environment.Started().size(), 1u);
}

TEST_F(KeysTest, ShiftCtrlAltZIsNoEmergencyExit) {
    hp.driver.PressKey(Main(), 'Z', kShiftMask | kCtrlMask | kAltMask);
    EXPECT_FALSE(hp.shell.Ended());
    EXPECT_TRUE(Main().IsLoaded());
}

}  // namespace
}  // namespace shell_test
