/*
 * Opens the mode table dialog over an owner form and checks its look, its typing rules and what
 * closing it stores. Entries go from the settings into the name table, from there into the ten
 * editable boxes, and back into both when the dialog closes. The logbook level sets how long a
 * typed entry may grow, and the version can bring up a warning on opening.
 */
#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "common/settings_store.h"
#include "viewer/bridge/mode_conv.h"
#include "viewer/bridge/mode_name_table.h"

namespace {

using viewer::ModeConv;

struct ModeConvFixture {
    // The owner is placed first because the dialog centres itself over it, and the table is loaded
    // before Open because the boxes show its entries.
    explicit ModeConvFixture(int level, int version = 0) : folder(test_support::FreshFolder("zelk_bridge_")) {
        owner.Move(1000, 1000, 9000, 7000);
        owner.Show();
        modes.Load(settings);
        dialog.Open(owner, level, version);
        hp.shell.DoEvents();
    }
    platform::headless::HeadlessPlatform hp;
    std::filesystem::path folder;
    // Declared after folder, from which it builds its path; members are initialised in declaration
    // order.
    common::SettingsStore settings{common::FromUtf8(folder.generic_string()), u"Zelk.INI"};
    viewer::ModeNameTable modes;
    platform::Form owner{hp.shell, u"frmBrowser"};
    ModeConv dialog{hp.shell, hp.dialogs, modes, settings};
};

TEST(ModeConv, LimitAndLabelFollowTheLogbookLevel) {
    // At level 4 the version decides the warning: 448 is below the required 449, and 449 itself
    // passes. Level 0 has no warning despite its lower version, because there the version counts
    // as unknown.
    const struct {
        int level;
        int version;
        std::size_t limit;
        std::u16string label;
        std::size_t warnings;
    } cases[] = {
        {0, 0, 3, u"HAMLOGのﾊﾞｰｼﾞｮﾝ不明", 0},
        {4, 448, 3, u"モード名はMax 3文字", 1},
        {4, 449, 3, u"モード名はMax 3文字", 0},
        {5, 501, 20, u"モード名はMax20文字", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ModeConvFixture f(c.level, c.version);
        EXPECT_EQ(f.dialog.Label3.Caption(), c.label);
        EXPECT_EQ(f.dialog.Text1(1).MaxLength(), c.limit);
        EXPECT_EQ(f.dialog.Text1(10).MaxLength(), c.limit);
        ASSERT_EQ(f.hp.dialogs.Messages().size(), c.warnings);
        if (c.warnings == 1) {
            EXPECT_EQ(f.hp.dialogs.Messages()[0].text,
                      u"すみません、お使いのHAMLOGのﾊﾞｰｼﾞｮﾝが古すぎます\r\nVer4.49 以上が必要です");
            EXPECT_EQ(f.hp.dialogs.Messages()[0].buttons, platform::MessageButtons::Ok);
        }
    }
}

TEST(ModeConv, ShowsTheTableWithItsRowsAndIsTopmost) {
    ModeConvFixture f(5, 501);
    EXPECT_EQ(f.dialog.Caption(), u"Mode Conv");
    EXPECT_EQ(f.dialog.Width(), 3810);
    EXPECT_EQ(f.dialog.Height(), 5505);
    EXPECT_EQ(f.dialog.BackColor(), 0x00E0E0E0u);
    EXPECT_EQ(f.dialog.Frame1.Caption(), u"HAMLOG用モード表記変換テーブル");
    EXPECT_EQ(f.dialog.Label2.Caption(), u"HAMLOG上のﾓｰﾄﾞ名");
    EXPECT_EQ(f.dialog.MCcls.Caption(), u"閉じる(&X)");
    EXPECT_TRUE(f.dialog.TopMost());
    EXPECT_TRUE(f.hp.shell.IsShown(f.dialog));
    EXPECT_EQ(f.dialog.Owner(), &f.owner);
    // Centred over the main window.
    EXPECT_EQ(f.dialog.Left(), f.owner.Left() + (f.owner.Width() - 3810) / 2);
    EXPECT_EQ(f.dialog.Top(), f.owner.Top() + (f.owner.Height() - 5505) / 2);
    EXPECT_EQ(f.dialog.Label1(1).Caption(), u"SSB    -");
    EXPECT_EQ(f.dialog.Label1(9).Caption(), u"WiRES  -");
    EXPECT_EQ(f.dialog.Label1(12).Caption(), u"TV Stn -");
    EXPECT_EQ(f.dialog.Text1(5).Text(), u"RTT");
    EXPECT_EQ(f.dialog.Text1(5).Alignment(), platform::TextAlignment::Center);
    EXPECT_TRUE(f.dialog.Text1(5).Font().bold);
    EXPECT_EQ(f.dialog.Text1(5).Font().size, 12);
    for (int n : {11, 12}) {
        EXPECT_EQ(f.dialog.Text1(n).Text(), u"無効");
        EXPECT_FALSE(f.dialog.Text1(n).Enabled());
    }
    // A label is the name filled with blanks to seven characters plus a dash, cut to eight. SSB
    // gets four blanks, ABCDEFG none, and ABCDEFGHIJ leaves no room for the dash.
    EXPECT_EQ(ModeConv::RowLabel(u"ABCDEFGHIJ"), u"ABCDEFGH");
    EXPECT_EQ(ModeConv::RowLabel(u"ABCDEFG"), u"ABCDEFG-");
}

TEST(ModeConv, TypingOverwritesUpperCasesAndIgnoresOtherKeys) {
    // The box starts as RTT. With the caret at 0 and a limit of three, r, t and t replace the
    // letters one for one and the y finds no room. At level 5 the limit is 20, so TY typed at
    // caret 3 gives RTTTY.
    const struct {
        const char* rule;
        int level;
        std::size_t caret;
        std::u16string typed;
        std::u16string result;
    } cases[] = {
        {"lower case is taken upper-cased, the limit stops at three", 4, 0, u"rtty", u"RTT"},
        {"overwrite from the caret", 5, 1, u"X", u"RXT"},
        {"typing at the end appends", 5, 3, u"TY", u"RTTTY"},
        {"only letters, digits and / are taken", 5, 3, u"-_ あ.4/", u"RTT4/"},
        {"Backspace removes the character at the caret", 5, 1, u"\b", u"RT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ModeConvFixture f(c.level, 501);
        platform::TextBox& box = f.dialog.Text1(5);
        f.hp.driver.Focus(box);
        box.SetSelStart(c.caret);
        f.hp.driver.Type(f.dialog, c.typed);
        EXPECT_EQ(box.Text(), c.result);
    }
}

TEST(ModeConv, EnterMovesToTheNextBoxAndFromTheTenthToTheFirst) {
    ModeConvFixture f(5, 501);
    f.hp.driver.Focus(f.dialog.Text1(9));
    f.hp.driver.PressKey(f.dialog, platform::keys::kReturn);
    EXPECT_TRUE(f.dialog.Text1(10).HasFocus());
    // The step from box 10 leads back to 1, past the disabled boxes 11 and 12.
    f.hp.driver.PressKey(f.dialog, platform::keys::kReturn);
    EXPECT_TRUE(f.dialog.Text1(1).HasFocus());
    EXPECT_EQ(f.dialog.Text1(10).Text(), u"ATV");
}

TEST(ModeConv, ClosingStoresEveryEntryAndLeavesTopmost) {
    ModeConvFixture f(5, 501);
    f.hp.driver.Focus(f.dialog.Text1(9));
    f.dialog.Text1(9).SetSelStart(0);
    // The old entry is WIR: C, 4 and F overwrite it and M is appended, within the limit of 20.
    f.hp.driver.Type(f.dialog, u"c4fm");
    f.dialog.Text1(2).SetText(u"");
    f.hp.driver.Close(f.dialog);
    EXPECT_FALSE(f.dialog.IsLoaded());
    EXPECT_FALSE(f.dialog.TopMost());
    EXPECT_EQ(f.modes.Lookup(u"WiRES"), u"C4FM");
    EXPECT_EQ(f.settings.ReadSetting(u"Modecfg", u"Mode9"), u"C4FM");
    EXPECT_EQ(f.settings.ReadSetting(u"Modecfg", u"Mode2"), u"");
    // Unchanged entries are written too.
    EXPECT_EQ(f.settings.ReadSetting(u"Modecfg", u"Mode1"), u"SSB");
    // Row 11 is not stored, and a key without a value reads back as the section name, unlike the
    // emptied row 2.
    EXPECT_EQ(f.settings.ReadSetting(u"Modecfg", u"Mode11"), u"Modecfg");
}

TEST(ModeConv, TheMenuItemClosesItAndALongStoredEntryIsShownAndKept) {
    const auto folder = test_support::FreshFolder("zelk_bridge_");
    ModeConvFixture f(4, 449);
    f.hp.driver.Close(f.dialog);
    // Written after the first close, because closing stores the boxes and would replace the value
    // with RTT. Load then has to bring it into the table before the dialog opens again.
    f.settings.WriteSetting(u"Modecfg", u"Mode5", u"RTTY45");
    f.modes.Load(f.settings);
    f.dialog.Open(f.owner, 4, 449);
    f.hp.shell.DoEvents();
    // The limit of three at level 4 applies to typing and does not cut a stored entry of six
    // characters.
    EXPECT_EQ(f.dialog.Text1(5).Text(), u"RTTY45");
    f.hp.driver.ClickMenu(f.dialog.MCcls);
    EXPECT_FALSE(f.dialog.IsLoaded());
    EXPECT_EQ(f.settings.ReadSetting(u"Modecfg", u"Mode5"), u"RTTY45");
}

}  // namespace
