// Spots from a list page as the site serves it: the page completes in the
// browser, its upper-cased text is parsed into the grid, a row goes to the
// logbook, and the logbook records the copy-data texts it receives. The
// names and modes the viewer compares with are written as the site and the
// roadside-station file write them, in mixed case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/viewer_fixture.h"
#include "bridge_fixture.h"
#include "common/cp932.h"
#include "common/text.h"
#include "tests/support/spot_rows.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/watch/watch.h"

namespace {

using Text = shell_test::RecordedText;

// One list-page row as the site writes it, with the serial, mode and code
// (the code column holds a roadside station's name for spots from one).
std::u16string Row(long long serial, std::u16string_view mode, std::u16string_view code,
                   std::u16string_view place = u"千代田区") {
    return test_support::SpotRow({.serial = serial,
                                  .call = u"ja1zzz",
                                  .code = std::u16string(code),
                                  .place = std::u16string(place),
                                  .mode = std::u16string(mode),
                                  .remarks = u"tnx",
                                  .from = u"jh1xyz"});
}

std::u16string Table(const std::vector<std::u16string>& rows) {
    std::u16string page = u"<TABLE>\n";
    for (const std::u16string& row : rows) page += row;
    return page + u"</TABLE>\n";
}

class LivePageTransfer : public shell_test::ViewerTest {
protected:
    // The viewer starts on the cluster page, whose first fill puts the rows
    // into the grid in page order.
    void StartOn(const std::u16string& page) {
        ServePage(shell_test::kClusterPage, page);
        Store(u"Zelkcfg", u"LastURL", shell_test::kClusterPage);
        ASSERT_TRUE(StartViewer());
        RunLogbook();
    }
    // The texts the logbook received for a double click on the row.
    std::vector<Text> TransferRow(int row) {
        logbookTexts.clear();
        hp.driver.DoubleClickCell(Grid(), row, viewer::kColCall);
        return logbookTexts;
    }
    // The texts the logbook received for Enter on the row.
    std::vector<Text> EnterOnRow(int row) {
        logbookTexts.clear();
        Grid().SetRow(row);
        hp.driver.PressKey(Main(), platform::keys::kReturn);
        return logbookTexts;
    }
    static std::optional<std::string> Field(const std::vector<Text>& texts, std::int64_t tag) {
        std::optional<std::string> last;
        for (const Text& t : texts) {
            if (t.tag == tag && !t.bytes.empty()) last = t.bytes;
        }
        return last;
    }
};

TEST_F(LivePageTransfer, EveryClusterModeReachesTheLogbookAsTheSiteSpellsIt) {
    struct Case {
        std::u16string siteMode;
        std::optional<std::string> logbookMode;  // the default table's entry; nothing: no mode message
    };
    const std::vector<Case> cases = {{u"SSB", "SSB"},  {u"CW", "CW"},     {u"FM", "FM"},     {u"AM", "AM"},
                                     {u"RTTY", "RTT"}, {u"PSK", "PSK"},   {u"SSTV", "SST"},  {u"WS", "WS"},
                                     {u"WiRES", "WIR"}, {u"ATV", "ATV"},  {u"BEACON", {}},   {u"TV Stn", {}}};
    std::vector<std::u16string> rows;
    for (std::size_t i = 0; i < cases.size(); ++i) rows.push_back(Row(100 - static_cast<long long>(i), cases[i].siteMode, u"1001"));
    StartOn(Table(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ASSERT_EQ(Grid().TextMatrix(row, viewer::kColMode), common::UCase(cases[i].siteMode));  // the page's upper case
        const std::vector<Text> sent = TransferRow(row);
        ASSERT_FALSE(sent.empty()) << common::EncodeCp932(cases[i].siteMode);
        EXPECT_EQ(Field(sent, viewer::logbook_tag::kMode), cases[i].logbookMode) << common::EncodeCp932(cases[i].siteMode);
    }
}

TEST_F(LivePageTransfer, AModeCellTheUserTurnedToLowerCaseStillTransfersItsMode) {
    StartOn(Table({Row(100, u"WiRES", u"1001")}));
    hp.driver.ReleaseMouseOver(Grid(), 1, viewer::kColMode, platform::kRightButton);  // copies it in lower case
    ASSERT_EQ(Grid().TextMatrix(1, viewer::kColMode), u"wires");
    EXPECT_EQ(Field(TransferRow(1), viewer::logbook_tag::kMode), "WIR");
}

// A right click changes the letters of one cell; a transfer of the row, by
// double click or by Enter, takes the row as it shows then.
TEST_F(LivePageTransfer, ARowTransfersAsItShowsAfterARightClickChangedACell) {
    StartOn(Table({Row(100, u"CW", u"1001", u"Tokyo Chiyoda")}));
    const struct {
        const char* what;
        int col;
        std::int64_t tag;
        std::optional<std::string> lowered;  // nothing: the field is sent empty
        std::optional<std::string> upper;
    } cases[] = {
        {"a call in lower case is no call", viewer::kColCall, viewer::logbook_tag::kCallLevel5, std::nullopt, "JA1ZZZ"},
        {"the place as the row shows it", viewer::kColQth, viewer::logbook_tag::kLocationName, "tokyo chiyoda",
         "TOKYO CHIYODA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hp.driver.ReleaseMouseOver(Grid(), 1, c.col, platform::kRightButton);
        const std::vector<Text> clicked = TransferRow(1);
        ASSERT_FALSE(clicked.empty());
        EXPECT_EQ(Field(clicked, c.tag), c.lowered);
        const std::vector<Text> entered = EnterOnRow(1);
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(Field(entered, c.tag), c.lowered);
        hp.driver.ReleaseMouseOver(Grid(), 1, c.col, platform::kRightButton);
        EXPECT_EQ(Field(TransferRow(1), c.tag), c.upper);
    }
}

struct StationCase {
    std::u16string nameOnPage;  // as the site writes it in the code column
    std::string code;
    std::u16string remark;
};

// Stations of the whole list: Latin letters in the name, a blank inside it,
// a wave dash as the page's engine decodes it (U+301C; the file's code page
// reads the same bytes as the full-width tilde U+FF5E), and a plain one.
const std::vector<StationCase> kStations = {
    {u"うり坊の郷katamata", "3304", u"道の駅 うり坊の郷katamata,萩市"},
    {u"縄文ロマン 南かやべ", "0104", u"道の駅 縄文ロマン 南かやべ,函館市"},
    {u"つど\u301Cる・プラザ・さわら", "01025", u"道の駅 つど\uFF5Eる・プラザ・さわら,茅部郡森町"},
    {u"なとわ・えさん", "0104", u"道の駅 なとわ・えさん,函館市"},
};

TEST_F(LivePageTransfer, ARoadsideStationsNameBecomesItsCodeAndRemark) {
    Store(u"HAMLOGpos", u"道の駅データ", bridge_test::AllStations());
    std::vector<std::u16string> rows;
    for (std::size_t i = 0; i < kStations.size(); ++i) {
        rows.push_back(Row(100 - static_cast<long long>(i), u"CW", kStations[i].nameOnPage, u"山口県"));
    }
    StartOn(Table(rows));
    for (std::size_t i = 0; i < kStations.size(); ++i) {
        const std::vector<Text> sent = TransferRow(static_cast<int>(i) + 1);
        const std::string name = common::EncodeCp932(kStations[i].nameOnPage);
        EXPECT_EQ(Field(sent, viewer::logbook_tag::kCode), kStations[i].code) << name;
        EXPECT_EQ(Field(sent, viewer::logbook_tag::kRemarks1), common::EncodeCp932(kStations[i].remark)) << name;
    }
}

TEST_F(LivePageTransfer, TheWatchBatchGetsTheCodeOfEveryStationName) {
    Store(u"HAMLOGpos", u"道の駅データ", bridge_test::AllStations());
    // Full pages: the quiet first fill, then the same rows sorted, then three
    // new spots from roadside stations.
    std::vector<std::u16string> rows;
    for (long long serial = 100; serial > 75; --serial) rows.push_back(Row(serial, u"CW", u"1001"));
    StartOn(Table(rows));
    Browse(shell_test::kClusterPage);
    rows.resize(rows.size() - kStations.size());
    for (std::size_t i = 0; i < kStations.size(); ++i) {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i),
                    Row(103 - static_cast<long long>(i), u"CW", kStations[i].nameOnPage));
    }
    ServePage(shell_test::kClusterPage, Table(rows));
    Browse(shell_test::kClusterPage);
    const std::vector<viewer::SpotRecord>& batch = app->Refresh().LastBatch();
    ASSERT_EQ(batch.size(), kStations.size());
    for (std::size_t i = 0; i < kStations.size(); ++i) {
        EXPECT_EQ(common::EncodeCp932(batch[i].locationCode), kStations[i].code) << common::EncodeCp932(kStations[i].nameOnPage);
    }
}

TEST_F(LivePageTransfer, AWatchedPlaceTypedInMixedCaseOrFromTheListFindsTheUpperCasedPage) {
    // The dialog keeps its QTH as typed and the list file's wave dash is the
    // code page's; the page shows "Tokyo" upper-cased and its own wave dash.
    std::vector<std::u16string> rows;
    for (long long serial = 100; serial > 75; --serial) rows.push_back(Row(serial, u"CW", u"1001"));
    StartOn(Table(rows));
    Browse(shell_test::kClusterPage);
    const struct {
        const char* what;
        std::u16string place;
        viewer::WatchCondition condition;
    } cases[] = {
        {"dialog, Latin letters", u"Tokyo Chiyoda", viewer::ConditionFromDialog(u"", u"", u"", u"Tokyo")},
        {"list, wave dash", u"富士見\u301C台", viewer::ConditionFromList(u"", u"", u"", u"富士見\uFF5E台")},
    };
    long long serial = 101;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rows.insert(rows.begin(), Row(serial++, u"CW", u"1001", c.place));
        rows.pop_back();
        ServePage(shell_test::kClusterPage, Table(rows));
        app->SpotWatcher().SingleCondition() = c.condition;
        Browse(shell_test::kClusterPage);
        ASSERT_EQ(app->Refresh().LastBatch().size(), 1u);
        EXPECT_NE(app->SpotWatcher().LastReport().hitText.find(u"JA1ZZZ"), std::u16string::npos);
    }
}

TEST_F(LivePageTransfer, AnAnnouncementRowStaysOneAfterTheUserTurnedItsCellsToLowerCase) {
    StartOn(u"<TABLE>\n" + shell_test::AnnouncementRow(101, u"meeting tonight") + Row(100, u"CW", u"1001") + u"</TABLE>\n");
    ASSERT_EQ(Grid().TextMatrix(1, viewer::kColQth), u"管理者よりのQTCです");
    hp.driver.ReleaseMouseOver(Grid(), 1, viewer::kColQth, platform::kRightButton);
    ASSERT_EQ(Grid().TextMatrix(1, viewer::kColQth), u"管理者よりのqtcです");
    // A double click on it sends nothing and does not look for the logbook.
    EXPECT_TRUE(TransferRow(1).empty());
    EXPECT_EQ(app->State().logbook.window, 0u);
    // A click on it shows the announcement again.
    viewer::AnnaunceWindow& window = app->AnnouncementFeed().Window();
    window.Unload();
    ASSERT_FALSE(hp.shell.IsShown(window));
    hp.driver.ClickCell(Grid(), 1, viewer::kColQth);
    EXPECT_TRUE(hp.shell.IsShown(window));
}

// An announcement record whose time the site wrote with a blank after it.
std::u16string AnnouncementAt(long long serial, std::u16string_view date, std::u16string_view time) {
    return u"<TR><TD><LINESTART>" + common::ToText(serial) + u"</LINESTART><ANNAUNCE><DATE>" + std::u16string(date) +
           u"</DATE><TIME>" + std::u16string(time) +
           u"</TIME></TD><TD colspan=6>meeting tonight</TD><TD><CALLSIGNFROM>ADMIN</CALLSIGNFROM><LINEEND></TD></TR>\n";
}

TEST_F(LivePageTransfer, AClickOnAnOlderAnnouncementComparesTheTimesAsTheGridShowsThem) {
    // Two announcements: the later one (11:00, with a blank after it that the
    // grid trims away) is the last one shown.
    StartOn(u"<TABLE>\n" + AnnouncementAt(102, u"2026/12/20", u"05:00") + AnnouncementAt(101, u"2026/12/20", u"11:00 ") +
            Row(100, u"CW", u"1001") + u"</TABLE>\n");
    ASSERT_EQ(app->AnnouncementFeed().LastShown(), u"12/20 11:00 ");
    ASSERT_EQ(Grid().TextMatrix(2, viewer::kColDateTime), u"12/20 11:00");
    viewer::AnnaunceWindow& window = app->AnnouncementFeed().Window();
    window.Unload();
    // The earlier one's row (05:00) does nothing; the later one's shows it again.
    hp.driver.ClickCell(Grid(), 1, viewer::kColQth);
    EXPECT_FALSE(hp.shell.IsShown(window));
    hp.driver.ClickCell(Grid(), 2, viewer::kColQth);
    EXPECT_TRUE(hp.shell.IsShown(window));
}

}  // namespace
