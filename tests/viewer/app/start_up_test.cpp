/*
 * Starts the viewer on headless platform objects and checks what start-up makes of the settings
 * file, the command line and the start page. Tests that depend on a stored value or a served page
 * set it up before the start, because that is when it is read. Parameterised groups cover window
 * placement, command line switches, and the visibility and colours of the Last-N frame. The others
 * work the running window through menus, keys, wheel and drag, then look at window state, recorded
 * page loads and the settings written back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "viewer/bridge/logbook_bridge.h"
#include "viewer/main_window/page_rules.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

using viewer::CommandLineMode;

TEST_F(ViewerTest, FirstStartWithoutSettingsFileUsesDefaultsAndWritesTheSiteAddresses) {
    // An existing file would turn the defaults checked below into stored values.
    ASSERT_FALSE(std::filesystem::exists(Folder() / "Zelk.INI"));
    ASSERT_TRUE(StartViewer());

    EXPECT_EQ(Main().Left(), 0);
    EXPECT_EQ(Main().Top(), 0);
    EXPECT_EQ(Main().Width(), 7875);
    EXPECT_EQ(Main().Height(), 5640);
    // With no LastQty stored the count is 10, and the tick sits on the matching menu item.
    EXPECT_EQ(app->LastN().N(), 10);
    EXPECT_TRUE(Main().fwLast10.Checked());
    EXPECT_FALSE(Main().fwLast05.Checked());
    ASSERT_FALSE(hp.web.Loads().empty());
    EXPECT_EQ(hp.web.Loads().front(), kSite);
    EXPECT_TRUE(hp.shell.IsShown(Main()));

    // Start-up writes both addresses to the file even though it found neither there.
    EXPECT_EQ(Stored(u"Zelkcfg", u"Zelkurl"), kDeployment.siteUrl);
    EXPECT_EQ(Stored(u"Zelkcfg", u"OrvanespotURL"), kDeployment.postUrl);
    // Defaults of the other start-up reads.
    EXPECT_TRUE(Main().hlwind.Checked());
    EXPECT_FALSE(Main().CODECHKonoff.Checked());
    EXPECT_TRUE(Main().beepoff.Checked());
    EXPECT_FALSE(Main().sndon.Checked());
    EXPECT_TRUE(Main().toRem1.Checked());
    EXPECT_FALSE(Main().alwsfrnt.Checked());
    EXPECT_FALSE(Main().TopMost());
    EXPECT_EQ(app->State().commandLineMode, CommandLineMode::None);
    EXPECT_EQ(app->WatchConfig().alertMode, viewer::AlertMode::Off);
    EXPECT_EQ(app->WatchConfig().cdTrack, u"1");
    EXPECT_EQ(app->Bridge().ModeNames().Entry(5), u"RTT");
    EXPECT_EQ(app->Bridge().ModeNames().Entry(9), u"WIR");
    // The list counts from 0, so the last of 13 entries is number 12.
    EXPECT_EQ(Main().Combo3.ListCount(), 13);
    EXPECT_EQ(Main().Combo3.List(12), u"TV Stn");
}

TEST_F(ViewerTest, SecondInstanceEndsBeforeReadingOrShowingAnything) {
    // The name must be registered before the start, which looks for it first and gives up when it
    // is there.
    hp.environment.runningInstances.insert(std::u16string(viewer::kViewerIdentity.instanceName));
    EXPECT_FALSE(StartViewer());
    EXPECT_FALSE(Main().IsLoaded());
    EXPECT_TRUE(hp.shell.Shows().empty());
    EXPECT_TRUE(hp.web.Loads().empty());
    // A normal start writes the site addresses, so the absent file shows that this one ended
    // before that step.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Zelk.INI"));
}

struct PlacementCase {
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // An empty optional means the key is not stored at all, which differs from a stored value that
    // is no number. Mind the order: top comes first here, while the expected values begin with
    // left, so 1500, 3000 in a row turns into 3000, 1500.
    std::optional<std::u16string> top, left, width, height;
    int expectedLeft, expectedTop, expectedWidth, expectedHeight;
};

class PlacementTest : public ViewerTest, public ::testing::WithParamInterface<PlacementCase> {};

// The headless screen is 15360 × 11520 twips.
const PlacementCase kPlacementCases[] = {
    {"stored_placement_used", u"1500", u"3000", u"9000", u"6000", 3000, 1500, 9000, 6000},
    {"top_beyond_screen_becomes_zero", u"20000", u"3000", u"9000", u"6000", 3000, 0, 9000, 6000},
    {"negative_left_gives_default_size", u"1500", u"-32000", u"9000", u"6000", 0, 1500, 7875, 5640},
    {"left_beyond_screen_gives_default_size", u"1500", u"16000", u"9000", u"6000", 0, 1500, 7875, 5640},
    {"width_alone_missing", u"1500", u"3000", std::nullopt, u"6000", 3000, 1500, 7755, 6000},
    {"height_missing_keeps_designed_height", u"1500", u"3000", u"9000", std::nullopt, 3000, 1500, 9000, 5655},
    {"top_missing_gives_defaults", std::nullopt, u"3000", u"9000", u"6000", 0, 0, 7875, 5640},
    {"top_no_number_keeps_designed_top", u"abc", u"3000", u"9000", u"6000", 3000, 0, 9000, 6000},
};

// A top beyond the screen resets only itself: 20000 exceeds 11520 and becomes 0, while left and
// size stay. A left outside the screen becomes 0 and also brings the default size 7875 × 5640, yet
// a usable top of 1500 is kept. A missing top discards the whole stored placement. A missing width
// or height replaces just that one value, with 7755 or 5655.
TEST_P(PlacementTest, MainWindowOpensWhereTheStoredPlacementAllows) {
    const PlacementCase& c = GetParam();
    // Keys are written only when the case has a value, so the missing-key path is really taken.
    if (c.top) Store(u"WWWPOS", u"WWWPOSTop", *c.top);
    if (c.left) Store(u"WWWPOS", u"WWWPOSLeft", *c.left);
    if (c.width) Store(u"WWWPOS", u"WWWPOSWidth", *c.width);
    if (c.height) Store(u"WWWPOS", u"WWWPOSHeight", *c.height);
    ASSERT_TRUE(StartViewer());
    EXPECT_EQ(Main().Left(), c.expectedLeft);
    EXPECT_EQ(Main().Top(), c.expectedTop);
    EXPECT_EQ(Main().Width(), c.expectedWidth);
    EXPECT_EQ(Main().Height(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         NameOfCase());

struct CommandLineCase {
    friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char16_t* commandLine;
    CommandLineMode mode;
    // Expected visibility of the Meron link item and of its separator line; it does not say that
    // the link is on.
    bool meronOffered;
};

class CommandLineTest : public ViewerTest, public ::testing::WithParamInterface<CommandLineCase> {};

// The switch is -M with its hyphen: MERON alone contains an M but leaves the mode at None. When
// both -L and -M are given, list mode wins. The Meron word is independent of the mode, so the last
// case yields both results.
const CommandLineCase kCommandLineCases[] = {
    {"none", u"", CommandLineMode::None, false},
    {"lower_case_l_is_list_mode", u"-l", CommandLineMode::ListMode, false},
    {"l_and_m_together_give_list_mode", u"-L -M", CommandLineMode::ListMode, false},
    {"m_alone_gives_hit_log", u"-m", CommandLineMode::HitLog, false},
    {"meron_shows_the_link_item", u"MERON", CommandLineMode::None, true},
    {"meron_in_lower_case_with_m", u"-M meron", CommandLineMode::HitLog, true},
};

TEST_P(CommandLineTest, SwitchesAreFoundInUpperCaseAnywhere) {
    const CommandLineCase& c = GetParam();
    ASSERT_TRUE(StartViewer(c.commandLine));
    EXPECT_EQ(app->State().commandLineMode, c.mode);
    EXPECT_EQ(Main().Link_Meron.Visible(), c.meronOffered);
    EXPECT_EQ(Main().Line_Meron.Visible(), c.meronOffered);
    EXPECT_FALSE(app->Bridge().Settings().meronLink);  // nothing stored: the link is off
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineTest, ::testing::ValuesIn(kCommandLineCases),
                         NameOfCase());

TEST_F(ViewerTest, StoredMeronLinkTakesEffectOnlyWithTheMeronSwitch) {
    // The stored 1 is not enough: without MERON on the command line the link stays off, the item
    // unticked and the frame keeps its Hamlog caption.
    Store(u"Zelkcfg", u"Meron_Link", u"1");
    ASSERT_TRUE(StartViewer(u"-L"));
    EXPECT_FALSE(app->Bridge().Settings().meronLink);
    EXPECT_FALSE(Main().Link_Meron.Checked());
    EXPECT_EQ(Main().Frame2.Caption(), viewer::kFrameCaptionHamlog);
}

TEST_F(ViewerTest, StoredMeronLinkWithTheSwitchTicksTheItemAndNamesMeronInTheFrame) {
    Store(u"Zelkcfg", u"Meron_Link", u"1");
    // Both conditions hold now, the stored 1 and the switch, so setting, tick and caption change
    // together.
    ASSERT_TRUE(StartViewer(u"MERON"));
    EXPECT_TRUE(app->Bridge().Settings().meronLink);
    EXPECT_TRUE(Main().Link_Meron.Checked());
    EXPECT_EQ(Main().Frame2.Caption(), viewer::kFrameCaptionMeron);
}

TEST_F(ViewerTest, PostingAddressWithoutTheSiteHostIsReplacedAndWrittenBack) {
    Store(u"Zelkcfg", u"OrvanespotURL", u"http://elsewhere.test/orvane");
    ASSERT_TRUE(StartViewer());
    // The address in use and the one in the file are both replaced, so the next start finds a
    // valid one.
    EXPECT_EQ(app->State().postUrl, kDeployment.postUrl);
    EXPECT_EQ(Stored(u"Zelkcfg", u"OrvanespotURL"), kDeployment.postUrl);
}

TEST_F(ViewerTest, PostingAddressOnTheSiteHostIsKeptInAnyLetterCase) {
    // The site's host need only occur within the address, so a host with a further name in front
    // passes. The stored spelling is kept; upper case serves the comparison alone.
    Store(u"Zelkcfg", u"OrvanespotURL", u"http://POST2.ORVANE.TEST/orvane");
    ASSERT_TRUE(StartViewer());
    EXPECT_EQ(app->State().postUrl, u"http://POST2.ORVANE.TEST/orvane");
}

TEST_F(ViewerTest, StoredSettingsAreReadAtStartUp) {
    Store(u"Zelkcfg", u"LastQty", u"25");
    Store(u"Zelkcfg", u"LastURL", kEnglishPage);
    Store(u"HLwindow", u"HLwindowon", u"0");
    Store(u"HLcodeCHKwindow", u"CodeCheck", u"1");
    // The path is kept because it names the logbook program; another file name would be dropped.
    Store(u"HAMLOGpos", u"HAMLOGの場所", u"C:\\HAMLOG\\HAMLOGW.EXE");
    Store(u"WWWBeep", u"WWWBeepon", u"2");
    Store(u"MichiName", u"toRemarks", u"2");
    // This flag is stored as the word True, whereas the frame and code check flags use 1 and 0.
    Store(u"WWWPOS", u"WWWWinpos", u"True");
    Store(u"MailConfig", u"ListChk", u"1");
    Store(u"MailConfig", u"Chkout", u"Mail");
    Store(u"WAVPOS", u"CDTrack", u"");
    Store(u"Modecfg", u"Mode1", u"USB");
    // Must be served before the start, since LastURL makes this the first page the viewer loads.
    ServePage(kEnglishPage, ListPage({3, 2, 1}));
    ASSERT_TRUE(StartViewer());

    EXPECT_EQ(app->LastN().N(), 25);
    EXPECT_TRUE(Main().fwLast25.Checked());
    EXPECT_FALSE(Main().hlwind.Checked());
    EXPECT_TRUE(Main().CODECHKonoff.Checked());
    EXPECT_EQ(app->State().logbook.executablePath, u"C:\\HAMLOG\\HAMLOGW.EXE");
    EXPECT_TRUE(Main().sndon.Checked());
    // Sound on and sound off are two items for one setting, so a stored 2 ticks one and clears the
    // other.
    EXPECT_FALSE(Main().beepoff.Checked());
    EXPECT_TRUE(Main().toRem2.Checked());
    EXPECT_TRUE(Main().alwsfrnt.Checked());
    EXPECT_TRUE(Main().TopMost());
    EXPECT_EQ(app->WatchConfig().listChk, 1);
    EXPECT_EQ(app->WatchConfig().alertMode, viewer::AlertMode::Mail);
    EXPECT_EQ(app->WatchConfig().cdTrack, u"1");  // empty reads as track 1
    EXPECT_EQ(app->Bridge().ModeNames().Entry(1), u"USB");
    // Only Mode1 was stored; the other entries keep their defaults.
    EXPECT_EQ(app->Bridge().ModeNames().Entry(2), u"CW");
    EXPECT_EQ(hp.web.Loads().front(), kEnglishPage);
    EXPECT_TRUE(app->LastN().State().englishPage);
}

TEST_F(ViewerTest, LogbookPathWithoutTheLogbookProgramIsDropped) {
    Store(u"HAMLOGpos", u"HAMLOGの場所", u"C:\\HAMLOG\\OTHER.EXE");
    Store(u"HAMLOGpos", u"道の駅データ", u"C:\\data\\michi.csv");
    ASSERT_TRUE(StartViewer());
    EXPECT_EQ(app->State().logbook.executablePath, u"");
    // The roadside data file reads as empty too, although a path was stored for it.
    EXPECT_EQ(app->Bridge().Roadside().DataFile(), u"");
}

TEST_F(ViewerTest, CopyDataSentToTheMainWindowPassesThroughItsHookUnanswered) {
    ASSERT_TRUE(StartViewer());
    const platform::WindowHandle main = hp.shell.WindowOf(Main());
    // Without the hook in place, the 0 below would say nothing about how the hook treats the
    // message.
    ASSERT_TRUE(hp.windows.HasHook(main));
    platform::CopyDataMessage message;
    message.tag = 103;
    message.bytes = "7025";
    // The viewer's hook only scrolls the grid: the default handling answers.
    EXPECT_EQ(hp.windows.SendCopyData(main, message), 0);
    EXPECT_TRUE(Main().IsLoaded());
}

TEST_F(ViewerTest, AlwaysOnTopCommandTogglesAndStoresTheSetting) {
    ASSERT_TRUE(StartViewer());
    hp.driver.ClickMenu(Main().alwsfrnt);
    EXPECT_TRUE(Main().alwsfrnt.Checked());
    EXPECT_TRUE(hp.windows.IsTopMost(hp.shell.WindowOf(Main())));
    // The same text is read at the next start, so True and False must keep this spelling.
    EXPECT_EQ(Stored(u"WWWPOS", u"WWWWinpos"), u"True");
    hp.driver.ClickMenu(Main().alwsfrnt);
    EXPECT_FALSE(Main().TopMost());
    EXPECT_EQ(Stored(u"WWWPOS", u"WWWWinpos"), u"False");
}

TEST_F(ViewerTest, MinimiseToWaitMinimisesOnce) {
    ASSERT_TRUE(StartViewer());
    hp.driver.ClickMenu(Main().minwait);
    EXPECT_EQ(Main().WindowState(), platform::WindowState::Minimized);
    // The command sets the state rather than toggling it: a second click does not restore the
    // window.
    hp.driver.ClickMenu(Main().minwait);
    EXPECT_EQ(Main().WindowState(), platform::WindowState::Minimized);
}

TEST_F(ViewerTest, DraggingOverTheWindowMakesItTopmostUntilTheAlwaysOnTopCommand) {
    ASSERT_TRUE(StartViewer());
    Main().DispatchDragOver();
    EXPECT_TRUE(Main().TopMost());
    // The drag raises the window without touching the item, so tick and actual state differ from
    // here on.
    EXPECT_FALSE(Main().alwsfrnt.Checked());
    // Two clicks are needed. The item is still unticked, so the first click ticks it and leaves
    // the window topmost; the second clears the tick and lowers the window.
    hp.driver.ClickMenu(Main().alwsfrnt);
    hp.driver.ClickMenu(Main().alwsfrnt);
    EXPECT_FALSE(Main().TopMost());
}

TEST_F(ViewerTest, MenuBarHoldsTheItemsInOrderWithTheirCaptions) {
    ASSERT_TRUE(StartViewer());
    std::vector<std::u16string> bar;
    // A null parent gives the items of the menu bar itself; passing an item gives the entries of
    // its submenu.
    for (const platform::MenuItem* item : Main().MenuChildren(nullptr)) bar.push_back(item->Caption());
    const std::vector<std::u16string> expectedBar = {u"終了(&X)", u"設定(&M)", u"手動 リロード(&R)", u"TOP頁へ(&Z)",
                                                     u"戻る(&B)", u"進む(&N)", u"お知らせサービス", u"検索(&S)",
                                                     u"Post Info(&P)", u"コーヒーブレイク", u"Ｈｅｌｐ(&H)"};
    EXPECT_EQ(bar, expectedBar);

    std::vector<std::u16string> settingsMenu;
    // Separators are entries as well and appear with the caption "-", so their positions are
    // checked along with the items.
    for (const platform::MenuItem* item : Main().MenuChildren(&Main().setting)) settingsMenu.push_back(item->Caption());
    const std::vector<std::u16string> expectedSettings = {
        u"Turbo HAMLOGの場所指定", u"HAMLOGモード表記設定", u"HAMLOGへの転送時ｺｰﾄﾞﾁｪｯｸを開く",
        u"道の駅データの場所指定", u"道の駅データはRem1へ", u"道の駅データはRem2へ", u"-", u"配置", u"更新時に音", u"-",
        u"サウンド設定", u"サウンド試聴", u"サウンド停止", u"-", u"Hamlog用Dataウィンドウの表示(&H)", u"-",
        u"転送ｳｨﾝﾄﾞｳ=Last 5", u"転送ｳｨﾝﾄﾞｳ=Last 10", u"転送ｳｨﾝﾄﾞｳ=Last 15", u"転送ｳｨﾝﾄﾞｳ=Last 20",
        u"転送ｳｨﾝﾄﾞｳ=Last 25", u"-", u"待ち受け設定", u"リグ連携設定(rigctld)", u"-", u"Meronとの連携"};
    EXPECT_EQ(settingsMenu, expectedSettings);
    // The Meron entry is in the list above although it is hidden without the switch: MenuChildren
    // returns invisible items too.
    EXPECT_FALSE(Main().Link_Meron.Visible());

    std::vector<std::u16string> placement;
    for (const platform::MenuItem* item : Main().MenuChildren(&Main().Winpos)) placement.push_back(item->Caption());
    EXPECT_EQ(placement, (std::vector<std::u16string>{u"常に手前", u"最小化で待機"}));
    std::vector<std::u16string> sound;
    for (const platform::MenuItem* item : Main().MenuChildren(&Main().beeponoff)) sound.push_back(item->Caption());
    EXPECT_EQ(sound, (std::vector<std::u16string>{u"鳴らさない", u"鳴らす(サウンド）"}));

    std::vector<std::u16string> help;
    for (const platform::MenuItem* item : Main().MenuChildren(&Main().HLPMNU)) help.push_back(item->Caption());
    // The three of the design, then the diagnostics report.
    EXPECT_EQ(help, (std::vector<std::u16string>{u"Orvane使用ｶﾞｲﾄﾞﾗｲﾝ", u"Zelkバージョン", u"Ｚｅｌｋ-Ｈｅｌｐ", u"診断情報"}));
}

struct FrameAtStartCase {
    friend void PrintTo(const FrameAtStartCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::optional<std::u16string> hlWindowOn;  // nothing: the key is missing
    // A pointer, so building the table takes only the page's address and the text is read when the
    // test runs.
    const std::u16string* startPage;
    bool shown;  // before and after the start page completes
};

class FrameAtStartTest : public ViewerTest, public ::testing::WithParamInterface<FrameAtStartCase> {};

const FrameAtStartCase kFrameAtStartCases[] = {
    {"switched_on_cluster_page", u"1", &kClusterPage, true},
    {"missing_setting_cluster_page", std::nullopt, &kClusterPage, true},
    {"switched_off_cluster_page", u"0", &kClusterPage, false},
    {"switched_on_index_page", u"1", &kIndexPage, false},
    {"switched_off_index_page", u"0", &kIndexPage, false},
};

// The frame needs both the setting and a cluster page as start page. The same value is expected
// before and after the page completes, so the frame must not appear briefly and vanish, or come up
// late.
TEST_P(FrameAtStartTest, FrameShowsOnlyWhereTheStartPageWouldShowIt) {
    const FrameAtStartCase& c = GetParam();
    if (c.hlWindowOn) Store(u"HLwindow", u"HLwindowon", *c.hlWindowOn);
    ServePage(*c.startPage, ListPage({3, 2, 1}));
    Store(u"Zelkcfg", u"LastURL", *c.startPage);
    // The app is built and started directly, which leaves a point before DoEvents where the window
    // is shown but its page is still pending.
    app = std::make_unique<viewer::ViewerApp>(hp.Bundle(), kDeployment);
    ASSERT_TRUE(app->Start());
    // The window is up; the start page has not completed yet.
    ASSERT_TRUE(hp.shell.IsShown(Main()));
    EXPECT_EQ(Main().Frame2.Visible(), c.shown);
    hp.shell.DoEvents();
    // One load in all: showing the frame at start must not fetch the page a second time.
    ASSERT_EQ(hp.web.Loads().size(), 1u);
    EXPECT_EQ(Main().Frame2.Visible(), c.shown);
    // The tick mirrors the setting alone. On the index page with the setting at 1 the item is
    // ticked while the frame stays hidden. A missing key counts as 1.
    EXPECT_EQ(Main().hlwind.Checked(), c.hlWindowOn.value_or(u"1") == u"1");
}

INSTANTIATE_TEST_SUITE_P(FrameAtStart, FrameAtStartTest, ::testing::ValuesIn(kFrameAtStartCases), NameOfCase());

TEST_F(ViewerTest, FirstAltMThenHAfterStartingWithTheFrameOffShowsIt) {
    Store(u"HLwindow", u"HLwindowon", u"0");
    ServePage(kClusterPage, ListPage({3, 2, 1}));
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    ASSERT_FALSE(Main().Frame2.Visible());
    // Counted before the keys are pressed, so only the reload caused by showing the frame is
    // measured.
    const std::size_t loads = hp.web.Loads().size();
    // Alt+M opens the settings menu by the access key in its caption, and H then picks the frame
    // item inside it. That the very first use works matters here, since the frame has not been
    // shown since the start.
    hp.driver.PressKey(Main(), 'M', platform::kAltMask);
    hp.driver.PressKey(Main(), 'H');
    EXPECT_TRUE(Main().Frame2.Visible());
    EXPECT_TRUE(Main().hlwind.Checked());
    EXPECT_EQ(Stored(u"HLwindow", u"HLwindowon"), u"1");
    EXPECT_EQ(hp.web.Loads().size(), loads + 1);  // the page reloads into the grid
}

struct FrameColourCase {
    friend void PrintTo(const FrameColourCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // Whether showing the window also activates it; without activation no control receives the
    // focus.
    bool windowActivated;
    platform::Color back;
    platform::Color caption;
};

class FrameColourAtStartTest : public ViewerTest, public ::testing::WithParamInterface<FrameColourCase> {};

// Started while the user works elsewhere, no control has the focus: the
// frame is at rest. Activated, the grid (first in tab order) has the focus.
const FrameColourCase kFrameColourCases[] = {
    {"not_activated_grid_without_focus", false, platform::RgbColor(0xE9, 0xE9, 0xE9), platform::RgbColor(0x00, 0x00, 0xFF)},
    {"activated_grid_with_focus", true, platform::RgbColor(0x00, 0x00, 0xBD), platform::kSystemWindowBackground},
};

TEST_P(FrameColourAtStartTest, FrameColoursFollowTheGridsFocusFromTheStart) {
    const FrameColourCase& c = GetParam();
    // Has to be set before the start, because the window is shown during it.
    hp.shell.SetActivateOnShow(c.windowActivated);
    ServePage(kClusterPage, ListPage({3, 2, 1}));
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    // Confirms the focus first, so a wrong colour below points to the colouring and not to the
    // activation.
    ASSERT_EQ(Grid().HasFocus(), c.windowActivated);
    EXPECT_EQ(Main().Frame2.BackColor(), c.back);
    EXPECT_EQ(Main().Frame2.ForeColor(), c.caption);

    // From there on the colours follow the focus.
    hp.driver.Click(Main().Frame2);
    // Clicking the frame gives the focused colour in both cases, including the one that started at
    // rest.
    EXPECT_EQ(Main().Frame2.BackColor(), platform::RgbColor(0x00, 0x00, 0xBD));
    // Moving the focus to the browser brings back the resting colours, the same pair as in the
    // case without activation.
    hp.driver.Focus(Main().brwWebBrowser);
    EXPECT_EQ(Main().Frame2.BackColor(), platform::RgbColor(0xE9, 0xE9, 0xE9));
    EXPECT_EQ(Main().Frame2.ForeColor(), platform::RgbColor(0x00, 0x00, 0xFF));
}

INSTANTIATE_TEST_SUITE_P(FrameColourAtStart, FrameColourAtStartTest, ::testing::ValuesIn(kFrameColourCases), NameOfCase());

TEST_F(ViewerTest, WheelThroughTheMainWindowsHookScrollsTheGridWhileItHasTheFocus) {
    ServePage(kClusterPage, ListPage(Serials(60, 25)));
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    // The wheel is turned over the main window, whose hook passes it to the grid only while the
    // grid has the focus.
    hp.driver.Focus(Grid());
    ASSERT_EQ(Grid().TopRow(), 1);
    // A turn toward the user (negative delta) shows the next row.
    hp.driver.TurnWheel(Main(), -120);
    EXPECT_EQ(Grid().TopRow(), 2);
    hp.driver.TurnWheel(Main(), -120);
    EXPECT_EQ(Grid().TopRow(), 3);
    hp.driver.TurnWheel(Main(), 120);
    EXPECT_EQ(Grid().TopRow(), 2);
    hp.driver.TurnWheel(Main(), 120);
    hp.driver.TurnWheel(Main(), 120);  // already at the first row: ignored
    EXPECT_EQ(Grid().TopRow(), 1);

    // Without the focus the grid stays where it is.
    hp.driver.Focus(Main().brwWebBrowser);
    // The same turn that moved the grid from row 1 to 2 above has no effect once the browser has
    // the focus.
    hp.driver.TurnWheel(Main(), -120);
    EXPECT_EQ(Grid().TopRow(), 1);
}

TEST_F(ViewerTest, AltMThenHTogglesTheLastNFrame) {
    ServePage(kClusterPage, ListPage({3, 2, 1}));
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    // The frame starts visible here, as no HLwindowon is stored, so the same keys hide it this
    // time.
    ASSERT_TRUE(Main().Frame2.Visible());
    hp.driver.PressKey(Main(), 'M', platform::kAltMask);
    hp.driver.PressKey(Main(), 'H');
    EXPECT_FALSE(Main().Frame2.Visible());
    // The choice is saved at the toggle itself, without waiting for the viewer to close, and a
    // start that reads 0 leaves the frame hidden.
    EXPECT_EQ(Stored(u"HLwindow", u"HLwindowon"), u"0");
}

}  // namespace
}  // namespace shell_test
