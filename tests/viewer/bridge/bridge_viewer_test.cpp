// The bridge inside a whole viewer on the headless facilities: the grid's
// double click with its stops and checks, and the settings items.

#include <gtest/gtest.h>

#include "../app/viewer_fixture.h"
#include "bridge_fixture.h"
#include "common/cp932.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"

namespace {

using Text = shell_test::RecordedText;

// Each test starts the viewer on a page of three spots, acts through the headless driver as a user
// would, and then checks the texts in logbookTexts, the stored settings and the dialogs. A double
// click on the grid is what sends a row to the logbook. The tests use row 2, serial 11, because
// its fields can be replaced without touching its neighbours.
class BridgeViewerTest : public shell_test::ViewerTest {
protected:
    // LastURL makes the viewer open the cluster page by itself, so the grid already has rows when
    // Start returns. A test that needs another page or setting must put it in place before calling
    // Start.
    void SetUp() override {
        ServePage(shell_test::kClusterPage, shell_test::ListPage({12, 11, 10}));
        Store(u"Zelkcfg", u"LastURL", shell_test::kClusterPage);
    }
    bool Start(std::u16string commandLine = {}) {
        const bool started = StartViewer(std::move(commandLine));
        // The logbook window is registered after the viewer is up, so the start itself cannot find
        // it. The window handle in the state therefore stays 0 until some action searches for it.
        RunLogbook();
        return started;
    }
    // Row 2 of the list with other fields.
    void SetRow2(std::u16string call, std::u16string code, std::u16string qth = u"千代田区") {
        // Fields not named here keep the row's defaults, which is why the expected transfers still
        // hold 7.0250 and CW. The page is loaded again, so the change reaches the grid the way a
        // site update would.
        ShowRow2With({{u"CALLSIGNTO", std::move(call)}, {u"QTH", std::move(code)}, {u"QTHNAME", std::move(qth)}});
    }
    static std::vector<Text> Transfer(const std::vector<Text>& fields) { return test_support::TransferSequence(fields); }
    static std::string Sjis(std::u16string_view text) { return common::EncodeCp932(text); }
    viewer::LogbookBridge& Bridge() { return app->Bridge(); }
};

TEST_F(BridgeViewerTest, DoubleClickSearchesTheLogbookAndFillsItsInputWindow) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->State().logbook.window, 0u);  // not looked for yet
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(app->State().logbook.window, logbookWindow);
    EXPECT_EQ(app->State().logbook.level, peers::logbook::LogbookLevel::Newer);
    EXPECT_EQ(logbookTexts, Transfer({{196609, "JA11"}, {6, "7.0250"}, {12, Sjis(u"千代田区")}, {13, ""}, {7, "CW"},
                                      {8, "1001"}}));
    ASSERT_FALSE(hp.windows.Keystrokes().empty());
    // The fixture's logbook answers copy-data with its own handle as the input window, so the keys
    // are expected with that same window in front.
    EXPECT_EQ(hp.windows.Keystrokes().back().front, logbookWindow);
    EXPECT_EQ(Bridge().LastFill(), viewer::FillOutcome::Finished);
}

TEST_F(BridgeViewerTest, HeaderAndAnnouncementRowsSendNothing) {
    ASSERT_TRUE(Start());
    hp.driver.DoubleClickCell(Grid(), 0, viewer::kColCall);
    // With the announcement text as its place name, row 2 is an announcement, not a spot. Row 0
    // above is the header.
    SetRow2(u"ADMIN", u"", u"管理者よりのQTCです");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(app->State().logbook.window, 0u);  // no search either
    EXPECT_TRUE(logbookTexts.empty());
}

TEST_F(BridgeViewerTest, AMismatchedAreaAsksAndNoStopsTheTransfer) {
    ASSERT_TRUE(Start());
    // The suffix /3 puts the station in area 3 while the code begins with 10, so the two disagree
    // and the question appears. The blanks in the code also have to go: " 10 01 " arrives as 1001.
    SetRow2(u"JA1ZZZ/3", u" 10 01 ");
    hp.dialogs.AnswerNextMessage(platform::MessageAnswer::No);
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, u"QTHcode =10 と、局の（移動）エリア=3 が一致しません\r\nこのまま転送しますか？");
    EXPECT_TRUE(logbookTexts.empty());
    // The answer is queued before the click because the question is asked while the click is being
    // handled. Nothing was sent after No, so the texts below come from this second click alone.
    hp.dialogs.AnswerNextMessage(platform::MessageAnswer::Yes);
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(logbookTexts, Transfer({{196609, "JA1ZZZ/3"}, {6, "7.0250"}, {12, Sjis(u"千代田区")}, {13, ""},
                                      {7, "CW"}, {8, "1001"}}));
}

TEST_F(BridgeViewerTest, ACodeSuchAs1A23IsNotJudgedAndTransfers) {
    ASSERT_TRUE(Start());
    SetRow2(u"JA1ZZZ", u"1A23");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    // Without the code check, the code is the last text of a transfer, so back() finds it.
    EXPECT_EQ(logbookTexts.back(), (Text{8, "1A23"}));
}

TEST_F(BridgeViewerTest, WithTheAwardLinkTheSpotGoesToMeronWithoutALogbookSearch) {
    Store(u"Zelkcfg", u"Meron_Link", u"1");
    ASSERT_TRUE(Start(u"MERON"));
    std::vector<std::string> meron;
    hp.windows.RegisterWindow(u"TMeron", u"AJA/JCC/JCG 進捗状況", [&meron](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
        meron.push_back(m.copyData.bytes);
        return 0;
    });
    SetRow2(u"KH0/JA1ZZZ", u"");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(app->State().logbook.window, 0u);
    EXPECT_TRUE(logbookTexts.empty());
    // One message carries the whole spot: call and frequency joined by plus signs, with $DX in it
    // for this KH0 call whose row has no code.
    EXPECT_EQ(meron, std::vector<std::string>{"KH0/JA1ZZZ++$DX+7.0250+"});
}

TEST_F(BridgeViewerTest, ToggleMeronLinkRenamesTheFrameAndStoresAtOnce) {
    ASSERT_TRUE(Start(u"MERON"));
    hp.driver.ClickMenu(Main().Link_Meron);
    EXPECT_TRUE(Main().Link_Meron.Checked());
    EXPECT_EQ(Main().Frame2.Caption(), viewer::kFrameCaptionMeron);
    // The value is read while the viewer is still running, which shows that the click stores it
    // and not the shutdown.
    EXPECT_EQ(Stored(u"Zelkcfg", u"Meron_Link"), u"1");
    hp.driver.ClickMenu(Main().Link_Meron);
    EXPECT_FALSE(Bridge().Settings().meronLink);
    EXPECT_EQ(Main().Frame2.Caption(), viewer::kFrameCaptionHamlog);
    EXPECT_EQ(Stored(u"Zelkcfg", u"Meron_Link"), u"0");
}

TEST_F(BridgeViewerTest, CodeCheckItemTogglesStoresAndOpensTheCheckAfterACode) {
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().CODECHKonoff);
    EXPECT_TRUE(Main().CODECHKonoff.Checked());
    EXPECT_EQ(Stored(u"HLcodeCHKwindow", u"CodeCheck"), u"1");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    // With the check on, an empty text with tag 19 follows the code and takes its place as the
    // last one.
    EXPECT_EQ(logbookTexts.back(), (Text{19, ""}));
    ASSERT_EQ(hp.windows.Keystrokes().size(), 3u);
    EXPECT_EQ(hp.windows.Keystrokes()[2].keys, (std::vector<platform::KeyStroke>{{'T', platform::kAltMask}}));
    hp.driver.ClickMenu(Main().CODECHKonoff);
    EXPECT_FALSE(Main().CODECHKonoff.Checked());
    EXPECT_EQ(Stored(u"HLcodeCHKwindow", u"CodeCheck"), u"0");
}

// A logbook whose input window does not confirm the keys in time: the fill
// goes on to its end, and the user hears once that its input window may be
// incomplete.
TEST_F(BridgeViewerTest, KeysTheLogbookDidNotConfirmAreToldOnceAfterTheWholeFill) {
    Store(u"HLcodeCHKwindow", u"CodeCheck", u"1");
    // StartViewer is called directly because Start would also run the ordinary logbook, whose
    // window answers as its own input window. Here the answer must be the hung window.
    ASSERT_TRUE(StartViewer());
    const std::u16string path = u"C:\\HAMLOG\\HAMLOGW.EXE";
    hp.windows.SetFileVersion(path, {5, 0, 1, 0});
    const platform::WindowHandle input = hp.windows.RegisterWindow(u"TThinput", u"HAMLOG 入力");
    hp.windows.SetHung(input, true);
    logbookWindow = hp.windows.RegisterWindow(
        u"TThwin", u"Turbo HAMLOG",
        [this, input](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
            logbookTexts.push_back(Text{static_cast<std::int64_t>(m.copyData.tag), m.copyData.bytes});
            return static_cast<std::int64_t>(input);
        },
        path);
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(Bridge().LastFill(), viewer::FillOutcome::KeysNotConfirmed);
    ASSERT_FALSE(logbookTexts.empty());
    EXPECT_EQ(logbookTexts.back(), (Text{19, ""}));
    ASSERT_EQ(hp.windows.Keystrokes().size(), 3u);  // Alt+D, Down, Alt+T
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text,
              u"HAMLOGがキー入力を受け付けたか確認できませんでした。\r\n入力ウィンドウの内容を確かめて下さい。");
    EXPECT_EQ(hp.dialogs.Messages()[0].title, u"Zelk");
}

TEST_F(BridgeViewerTest, RemarksItemsTickOneStoreItAndMoveTheRemark) {
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().toRem2);
    EXPECT_TRUE(Main().toRem2.Checked());
    EXPECT_FALSE(Main().toRem1.Checked());
    EXPECT_EQ(Stored(u"MichiName", u"toRemarks"), u"2");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    // Index 18 is the remark's place in the full sequence, just before the mode at 19. It now has
    // tag 14 where the first test has 13, and it is empty because code 1001 is no station name.
    EXPECT_EQ(logbookTexts[18], (Text{14, ""}));
    hp.driver.ClickMenu(Main().toRem1);
    EXPECT_TRUE(Main().toRem1.Checked());
    EXPECT_FALSE(Main().toRem2.Checked());
    EXPECT_EQ(Stored(u"MichiName", u"toRemarks"), u"1");
}

TEST_F(BridgeViewerTest, ChoosingTheRoadsideFileStoresItAndNamesBecomeCodes) {
    Store(u"HAMLOGpos", u"道の駅データ", u"C:\\DATA\\MICHI.CSV");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Bridge().Roadside().DataFile(), u"");  // no .MCSV: dropped at start
    SetRow2(u"JA1ZZZ", u"八王子滝山", u"八王子市");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    EXPECT_EQ(logbookTexts.back(), (Text{7, "CW"}));  // no file: no code
    // The recorder appends, so the first transfer is cleared before the second is compared as a
    // whole.
    logbookTexts.clear();

    hp.dialogs.AnswerNextFileOpen(bridge_test::SampleStations());
    hp.driver.ClickMenu(Main().setMICHIpos);
    ASSERT_EQ(hp.dialogs.FileOpens().size(), 1u);
    const platform::FileOpenRequest& request = hp.dialogs.FileOpens()[0];
    EXPECT_EQ(request.title, u"道の駅データの場所を指定します");
    EXPECT_EQ(request.filter, u"(*.MCSV)|*.MCSV|");
    EXPECT_TRUE(request.mustExist);
    EXPECT_TRUE(request.hideReadOnly);
    EXPECT_EQ(Stored(u"HAMLOGpos", u"道の駅データ"), bridge_test::SampleStations());
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    // The station name in the code column is looked up in the chosen file: it becomes code 1002,
    // and the remark is built from the station's name and its city.
    EXPECT_EQ(logbookTexts, Transfer({{196609, "JA1ZZZ"}, {6, "7.0250"}, {12, Sjis(u"八王子市")},
                                      {13, Sjis(u"道の駅 八王子滝山,八王子市")}, {7, "CW"}, {8, "1002"}}));
    // Cancel keeps the file.
    hp.driver.ClickMenu(Main().setMICHIpos);
    EXPECT_EQ(Bridge().Roadside().DataFile(), bridge_test::SampleStations());
}

TEST_F(BridgeViewerTest, TheWatchBatchGetsTheStationsCode) {
    // This replaces the page from SetUp before the start, with serials 125 down to 101.
    ServePage(shell_test::kClusterPage, shell_test::ListPage(shell_test::Serials(125, 25)));
    ASSERT_TRUE(Start());  // the quiet first fill
    hp.dialogs.AnswerNextFileOpen(bridge_test::SampleStations());
    hp.driver.ClickMenu(Main().setMICHIpos);
    Browse(shell_test::kClusterPage);  // the same rows: nothing new
    const std::u16string row126 = shell_test::SpotRow(126);
    const std::u16string station = common::Replace(row126, u"<QTH>1001</QTH>", u"<QTH>なとわ・えさん</QTH>");
    // The new page runs from 126 down to 102, so 126 is the one serial the grid has not seen. Its
    // default code 1001 is swapped for a station name.
    ServePage(shell_test::kClusterPage, common::Replace(shell_test::ListPage(shell_test::Serials(126, 25)), row126, station));
    Browse(shell_test::kClusterPage);
    const std::vector<viewer::SpotRecord>& batch = app->Refresh().LastBatch();  // what the watch got
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].locationCode, u"0104");
    EXPECT_EQ(Grid().TextMatrix(1, viewer::kColCode), u"なとわ・えさん");  // the cell keeps the name
}

TEST_F(BridgeViewerTest, ModeItemSearchesOpensTheDialogAndItsTableTransfers) {
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().ModecfgShow);
    // The menu item searches for the logbook itself; no row has been double-clicked yet.
    EXPECT_EQ(app->State().logbook.window, logbookWindow);
    viewer::ModeConv& dialog = Bridge().ModeDialog();
    ASSERT_TRUE(hp.shell.IsShown(dialog));
    EXPECT_EQ(dialog.Label3.Caption(), u"モード名はMax20文字");
    hp.driver.Focus(dialog.Text1(2));
    // The caret goes behind the two letters of CW, so the accepted r is added at the end and
    // stored in upper case as CWR.
    dialog.Text1(2).SetSelStart(2);
    hp.driver.Type(dialog, u"-r");  // "-" is not taken
    hp.driver.Close(dialog);
    EXPECT_EQ(Stored(u"Modecfg", u"Mode2"), u"CWR");
    hp.driver.DoubleClickCell(Grid(), 2, viewer::kColCall);
    // The row still says CW; the transfer sends the edited table entry for it.
    EXPECT_EQ(logbookTexts[19], (Text{7, "CWR"}));
}

TEST_F(BridgeViewerTest, ClosingTheMainWindowClosesAndStoresTheModeDialog) {
    ASSERT_TRUE(Start());
    hp.driver.ClickMenu(Main().ModecfgShow);
    // The dialog is left open with an unsaved entry, so the stored value below must come from
    // closing the main window.
    Bridge().ModeDialog().Text1(7).SetText(u"SSTV");
    hp.driver.Close(Main());
    EXPECT_FALSE(Bridge().ModeDialog().IsLoaded());
    EXPECT_EQ(Stored(u"Modecfg", u"Mode7"), u"SSTV");
}

}  // namespace
