/*
 * Checks the form model's controls, focus, menus, keys and form lifecycle on the headless
 * platform. Values set by code go through the controls' own setters, while user actions go through
 * headless.driver, and the two differ in when a Click is raised. Handlers write to a log or a
 * counter, and the tests compare the results, so the order of events is checked as well as their
 * number. Each form is built on the shell of a HeadlessPlatform declared before it, which must
 * outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

// Mode list, a check box, an option group of three in a frame and one alone.
class ValuesForm : public Form {
public:
    // The body runs after the member initialisers, so the controls declared further down already
    // exist here. Filling the list after its handler is set is harmless to the tests: AddItem
    // raises no Click.
    explicit ValuesForm(platform::Shell& shell) : Form(shell, u"ValuesForm") {
        for (auto* option : {&Option1_0, &Option1_1, &Option1_2}) {
            // The container decides the option group. Option2 is given none and so stays in a
            // group apart from these three.
            option->SetContainer(&Frame1);
            // The pointer is captured by value because the loop variable is gone when the handler
            // runs. Adding the index to '0' gives one digit, enough for the indexes 0 to 2.
            option->onClick = [this, option] { clicks.push_back(u"Option1(" + std::u16string(1, u'0' + option->Index()) + u")"); };
        }
        Option2.onClick = [this] { clicks.push_back(u"Option2"); };
        Combo3.onClick = [this] { clicks.push_back(u"Combo3 " + Combo3.Text()); };
        Check1.onClick = [this] { clicks.push_back(u"Check1 " + std::u16string(1, u'0' + Check1.Value())); };
        Check1.onMouseUp = [this](int, int, int, int) { clicks.push_back(u"Check1 up " + std::u16string(1, u'0' + Check1.Value())); };
        // List indexes count from 0, so "SSB" is 1, "CW" is 2 and "FM" is 3; the tests below use
        // these numbers.
        for (const char16_t* mode : {u"Mode選択", u"SSB", u"CW", u"FM"}) Combo3.AddItem(mode);
    }
    ComboBox Combo3{*this, u"Combo3"};
    CheckBox Check1{*this, u"Check1", u"Code欄を「道の駅ｺｰﾄﾞ」に変換する"};
    Frame Frame1{*this, u"Frame1"};
    OptionButton Option1_0{*this, u"Option1", u"メールによるお知らせ", 0};
    OptionButton Option1_1{*this, u"Option1", u"サウンドによるお知らせ", 1};
    OptionButton Option1_2{*this, u"Option1", u"Off", 2};
    OptionButton Option2{*this, u"Option2", u"outside the frame"};
    std::vector<std::u16string> clicks;
};

struct ControlValuesTest : ::testing::Test {
    HeadlessPlatform headless;
    ValuesForm form{headless.shell};
};

// A setter given the value already held is silent. The five calls make three Clicks: "CW" once,
// then the check box going from 0 to 1 and from 1 back to 0.
TEST_F(ControlValuesTest, CodeSetValuesFireClickOnlyWhenTheyChange) {
    form.Combo3.SetListIndex(2);
    form.Combo3.SetListIndex(2);
    form.Check1.SetValue(1);
    form.Check1.SetValue(1);
    form.Check1.SetValue(0);
    const std::vector<std::u16string> expected{u"Combo3 CW", u"Check1 1", u"Check1 0"};
    EXPECT_EQ(form.clicks, expected);
}

TEST_F(ControlValuesTest, ComboOutOfRangeIsIgnoredAndMinusOneSelectsNothing) {
    form.Combo3.SetListIndex(1);
    // The list has indexes 0 to 3, so 13 changes nothing and the selection stays at 1. Only -1 is
    // taken as a request to clear it.
    form.Combo3.SetListIndex(13);
    EXPECT_EQ(form.Combo3.ListIndex(), 1);
    form.Combo3.SetListIndex(-1);
    EXPECT_EQ(form.Combo3.ListIndex(), -1);
    EXPECT_EQ(form.Combo3.Text(), u"");
    form.Combo3.SetText(u"FM");  // a list takes a text that is one of its items
    EXPECT_EQ(form.Combo3.ListIndex(), 3);
    // Not an item of the list, so the selection stays on "FM".
    form.Combo3.SetText(u"RTTY");
    EXPECT_EQ(form.Combo3.ListIndex(), 3);
}

TEST_F(ControlValuesTest, RemovingItemsKeepsTheSelectionOnItsItem) {
    form.Combo3.SetListIndex(3);
    // Removing "SSB" shifts "FM" from index 3 to 2, and the selection moves with it. The next call
    // removes index 2, the selected item itself, which leaves nothing selected.
    form.Combo3.RemoveItem(1);
    EXPECT_EQ(form.Combo3.Text(), u"FM");
    form.Combo3.RemoveItem(2);
    EXPECT_EQ(form.Combo3.ListIndex(), -1);
}

// Turning on Option1_2 turns off Option1_1 without a Click for the one that goes off, so the log
// holds only the options that were switched on.
TEST_F(ControlValuesTest, OptionGroupKeepsOneOnPerContainer) {
    form.Option2.SetValue(true);
    form.Option1_1.SetValue(true);
    form.Option1_2.SetValue(true);
    EXPECT_FALSE(form.Option1_0.Value());
    EXPECT_FALSE(form.Option1_1.Value());
    EXPECT_TRUE(form.Option1_2.Value());
    EXPECT_TRUE(form.Option2.Value()) << "another container is another group";
    form.Option1_2.SetValue(true);  // already on: no second Click
    const std::vector<std::u16string> expected{u"Option2", u"Option1(1)", u"Option1(2)"};
    EXPECT_EQ(form.clicks, expected);
}

// Check1 logs 1 in both handlers, so its value has changed before Click, and Click comes before
// MouseUp. Choosing from the list also moves the focus to it.
TEST_F(ControlValuesTest, UserClicksChangeValuesBeforeClickAndMouseUp) {
    form.Show();
    headless.driver.Click(form.Check1);
    headless.driver.Click(form.Option1_0);
    headless.driver.Click(form.Option1_0);  // a click on the chosen option still clicks
    headless.driver.SelectItem(form.Combo3, 1);
    const std::vector<std::u16string> expected{u"Check1 1", u"Check1 up 1", u"Option1(0)", u"Option1(0)", u"Combo3 SSB"};
    EXPECT_EQ(form.clicks, expected);
    EXPECT_TRUE(form.Combo3.HasFocus());
}

TEST_F(ControlValuesTest, DisabledOrHiddenControlsTakeNoClickAndNoFocus) {
    form.Show();
    form.Check1.SetEnabled(false);
    headless.driver.Click(form.Check1);
    // Option1_1 is not hidden itself. It sits in Frame1, and a hidden container is enough to keep
    // its controls from clicks and focus.
    form.Frame1.SetVisible(false);
    headless.driver.Click(form.Option1_1);
    EXPECT_TRUE(form.clicks.empty());
    EXPECT_FALSE(form.Option1_1.CanFocus());
}

TEST(FocusEvents, LostFocusOfTheOldControlComesBeforeGotFocusOfTheNew) {
    HeadlessPlatform headless;
    struct TwoBoxes : Form {
        explicit TwoBoxes(platform::Shell& shell) : Form(shell, u"TwoBoxes") {
            // Puts Text2 after Text1 in the tab order, so that Show focuses Text1 and Tab then
            // leads to Text2.
            Text2.SetTabIndex(1);
            Text1.onLostFocus = [this] { log.push_back("Text1 lost"); };
            Text2.onGotFocus = [this] { log.push_back("Text2 got"); };
            Text2.onLostFocus = [this] { log.push_back("Text2 lost"); };
            Text1.onGotFocus = [this] { log.push_back("Text1 got"); };
        }
        TextBox Text1{*this, u"Text1"};
        TextBox Text2{*this, u"Text2"};
        std::vector<std::string> log;
    } form{headless.shell};
    form.Show();  // the first in tab order gets the focus
    headless.driver.PressKey(form, keys::kTab);
    form.Text1.SetFocus();
    // The first entry comes from Show, the next two from Tab and the last two from SetFocus.
    const std::vector<std::string> expected{"Text1 got", "Text1 lost", "Text2 got", "Text2 lost", "Text1 got"};
    EXPECT_EQ(form.log, expected);
}

TEST(MenuItems, AccessKeysAndPlainCaptions) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    // The key is the letter after a single '&' in upper case, so "&p" gives 'P' while the plain
    // caption keeps its 'p'. A doubled '&' stands for the character itself and gives no key; 0
    // means the caption has none.
    struct Case {
        const char16_t* caption;
        char16_t key;
        const char16_t* plain;
    } cases[] = {
        {u"終了(&X)", u'X', u"終了(X)"},
        {u"Post Info(&p)", u'P', u"Post Info(p)"},
        {u"R&&D", 0, u"R&D"},
        {u"常に手前", 0, u"常に手前"},
        {u"-", 0, u"-"},
    };
    for (const Case& c : cases) {
        MenuItem item{form, u"item", c.caption};
        EXPECT_EQ(item.AccessKey(), c.key) << std::string(item.PlainCaption().begin(), item.PlainCaption().end());
        EXPECT_EQ(item.PlainCaption(), c.plain);
    }
}

TEST(MenuItems, KeyboardReachesNestedItemsAndDisabledMenusStayShut) {
    HeadlessPlatform headless;
    struct MenuForm : Form {
        explicit MenuForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {
            hlwind.onClick = [this] { ++hlwindClicks; };
            Pend.onClick = [this] { ++pendClicks; };
        }
        MenuItem Pend{*this, u"Pend", u"終了(&X)"};
        // Declared before line1 and hlwind, which take its address as their parent menu.
        MenuItem setting{*this, u"setting", u"設定(&M)"};
        MenuItem line1{*this, u"line1", u"-", &setting};
        MenuItem hlwind{*this, u"hlwind", u"Hamlog用Dataウィンドウの表示(&H)", &setting};
        int hlwindClicks = 0;
        int pendClicks = 0;
    } form{headless.shell};
    form.Show();
    headless.driver.PressKey(form, 'M', kAltMask);
    EXPECT_EQ(headless.driver.OpenMenu(), &form.setting);
    // With the menu open the letter works without Alt. Choosing the item also shuts the menu.
    headless.driver.PressKey(form, 'H');
    EXPECT_EQ(form.hlwindClicks, 1);
    EXPECT_EQ(headless.driver.OpenMenu(), nullptr);
    // Shift held along with Alt does not stop the access key. Pend has no submenu, so the key
    // clicks it directly.
    headless.driver.PressKey(form, 'X', kShiftMask | kAltMask);
    EXPECT_EQ(form.pendClicks, 1);
    // Only the parent is disabled; hlwind itself stays enabled, yet it can no longer be reached.
    form.setting.SetEnabled(false);
    headless.driver.ClickMenu(form.hlwind);
    EXPECT_EQ(form.hlwindClicks, 1) << "an item of a disabled menu cannot be clicked";
}

TEST(AccessKeys, AltLetterPressesTheButtonOnceBeforeTheMenuBarSeesIt) {
    HeadlessPlatform headless;
    struct ButtonForm : Form {
        explicit ButtonForm(platform::Shell& shell) : Form(shell, u"QuilletForm") {
            // Lets the form's onKeyDown see each key first, although a control has the focus. That
            // is why "form down" stands before the result of each key in the log.
            SetKeyPreview(true);
            Command1.onClick = [this] { log.push_back("Command1"); };
            Command4.onClick = [this] { log.push_back("Command4"); };
            Check1.onClick = [this] { log.push_back("Check1 " + std::to_string(Check1.Value())); };
            menuW.onClick = [this] { log.push_back("menu"); };
            menuQ.onClick = [this] { log.push_back("menuQ"); };
            menuR.onClick = [this] { log.push_back("menuR"); };
            onKeyDown = [this](int& key, int shift) {
                if (shift == kAltMask) log.push_back("form down " + std::string(1, static_cast<char>(key)));
            };
        }
        TextBox Text1{*this, u"Text1"};
        // Each of these three controls shares its letter with a menu item below: W with menuW, R
        // with menuR and Q with menuQ. The log thus shows which of the two took the key.
        CommandButton Command1{*this, u"Command1", u"書き込み(&W)"};
        CommandButton Command4{*this, u"Command4", u"Hamlog からデータ取り込み(&R)"};
        CheckBox Check1{*this, u"Check1", u"&Q check"};
        MenuItem menuW{*this, u"menuW", u"&Write"};
        MenuItem menuQ{*this, u"menuQ", u"&Quit"};
        MenuItem menuR{*this, u"menuR", u"&Reload"};
        std::vector<std::string> log;
    } form{headless.shell};
    form.Command4.SetEnabled(false);
    form.Show();
    headless.driver.PressKey(form, 'W', kAltMask);
    EXPECT_TRUE(form.Command1.HasFocus());
    headless.driver.PressKey(form, 'R', kAltMask);  // a disabled button leaves the key to the menu
    headless.driver.PressKey(form, 'Q', kAltMask);
    // W and Q go to the button and the check box, and their menu items stay silent. R reaches
    // menuR only because Command4 is disabled.
    const std::vector<std::string> expected{"form down W", "Command1", "form down R", "menuR", "form down Q", "Check1 1"};
    EXPECT_EQ(form.log, expected);
}

TEST(FormLifecycle, QueryUnloadCanCancelAndSeesTheReason) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    std::vector<UnloadReason> reasons;
    bool refuse = true;
    // The variables are captured by reference, so changing refuse later changes the answer of the
    // same handler.
    form.onQueryUnload = [&](bool& cancel, UnloadReason reason) {
        reasons.push_back(reason);
        cancel = refuse;
    };
    int unloads = 0;
    form.onUnload = [&](bool&) { ++unloads; };
    form.Show();
    // The refusal stops the unload before onUnload runs, so unloads is still 0 here and the form
    // stays loaded. The second attempt, made by code, brings it to 1.
    headless.driver.Close(form);
    EXPECT_TRUE(form.IsLoaded());
    refuse = false;
    EXPECT_TRUE(form.Unload());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(headless.shell.IsShown(form));
    const std::vector<UnloadReason> expected{UnloadReason::CloseBox, UnloadReason::Code};
    EXPECT_EQ(reasons, expected);
    EXPECT_EQ(unloads, 1);
}

TEST(FormLifecycle, LoadRunsOnceAndResizeFollowsSizeChanges) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"subWindow_Zelk"};
    int loads = 0, resizes = 0;
    form.onLoad = [&] { ++loads; };
    form.onResize = [&] { ++resizes; };
    // The size set here is reported by the single Resize of the first Show. The second Show raises
    // neither Load nor Resize, as the form is already loaded.
    form.Move(165, 735, 7065, 4680);  // before load: no Resize
    form.Show();
    form.Show();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(resizes, 1);
    form.Move(165, 735, 10000, 7500);
    form.Move(0, 0, 10000, 7500);  // moved, not sized
    EXPECT_EQ(resizes, 2);
    // The inner size is the outer size less 120 across and 405 down, here 9880 by 7095.
    EXPECT_EQ(form.ScaleWidth(), 10000 - 120);
    EXPECT_EQ(form.ScaleHeight(), 7500 - 405);
}

TEST(FormLifecycle, CentresOnItsOwner) {
    HeadlessPlatform headless;
    Form owner{headless.shell, u"frmBrowser"};
    Form dialog{headless.shell, u"MAILcfg"};
    owner.Move(1000, 2000, 8000, 6000);
    dialog.Move(0, 0, 4000, 3000);
    // The owner is handed over here, and CenterOnOwner uses it afterwards. Half of the size
    // difference is added to the owner's corner: 1000 + (8000 - 4000) / 2 = 3000 and 2000 + (6000
    // - 3000) / 2 = 3500.
    dialog.Show(ShowMode::Modeless, &owner);
    dialog.CenterOnOwner();
    EXPECT_EQ(dialog.Left(), 3000);
    EXPECT_EQ(dialog.Top(), 3500);
    // The owner was only moved, never shown, and centring is not a show of its own, so one entry
    // is recorded.
    ASSERT_EQ(headless.shell.Shows().size(), 1u);
    EXPECT_EQ(headless.shell.Shows()[0].owner, u"frmBrowser");
}

TEST(StatusBars, PanelsCountFromOneAndIgnoreOthers) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    StatusBar StatusBar1{form, u"StatusBar1", 5};
    StatusBar1.SetPanelText(1, u"http://example.test/");
    StatusBar1.SetPanelVisible(5, false);
    // The bar has panels 1 to 5, so writes to 6 and 0 are dropped and leave panel 1 as it was.
    // Reading panel 6 gives an empty text instead of failing.
    StatusBar1.SetPanelText(6, u"nowhere");
    StatusBar1.SetPanelText(0, u"nowhere");
    EXPECT_EQ(StatusBar1.PanelAt(1).text, u"http://example.test/");
    EXPECT_FALSE(StatusBar1.PanelAt(5).visible);
    EXPECT_TRUE(StatusBar1.PanelAt(4).visible);
    EXPECT_EQ(StatusBar1.PanelAt(6).text, u"");
}

}  // namespace
