/*
 * Checks that a form written against the platform layer can be driven from keystroke to grid row
 * without a real display. The sample form filters a call sign as it is typed, writes it with a
 * second text and a mode into a grid, then locks its button until a timer fires. The test works
 * through the headless driver and reads the results from the controls and from the recorded
 * message boxes. Its steps build on each other: texts, the selected mode, grid rows and elapsed
 * time carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

// A small spot-entry window, written as the programs' forms are: named
// controls, behaviour in handlers, facilities from the Platform bundle.
class frmSample : public Form {
public:
    // The controls are already built when this body runs, so it only sets their properties and
    // attaches handlers. The handlers capture this and the facilities are held by reference, so
    // the bundle must outlive the form.
    explicit frmSample(Platform& facilities) : Form(facilities.shell, u"frmSample"), p_(facilities) {
        SetCaption(u"Sample");
        SetKeyPreview(true);
        Text1.SetMaxLength(10);
        Text2.SetTabIndex(1);
        Combo3.SetTabIndex(2);
        Command1.SetTabIndex(3);
        MSFlexGrid1.SetFixedCols(0);
        MSFlexGrid1.SetColWidth(2, 0);  // the serial is never shown
        // Entry 0 is a prompt and not a mode, which is why Command1_Click refuses any index below
        // 1.
        for (const char16_t* mode : {u"Mode選択", u"SSB", u"CW", u"FM"}) Combo3.AddItem(mode);

        onLoad = [this] { Combo3.SetListIndex(0); };
        SetBorderStyle(FormBorder::FixedToolWindow);
        onKeyDown = [this](int& key, int) {
            if (key == keys::kEscape) Text1.SetText(u"");
        };
        // Works on each character before it enters the box; setting it to 0 drops it. A dropped
        // blank therefore takes none of the 10 places: "ja1 zlk/portable" ends as "JA1ZLK/POR".
        Text1.onKeyPress = [](char16_t& ch) {
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
            if (ch == u' ') ch = 0;
        };
        // The timer is part of the condition because typing the next call during the lock would
        // otherwise enable the button too early.
        Text1.onChange = [this] { Command1.SetEnabled(!Text1.Text().empty() && !Timer1.Enabled()); };
        Command1.onClick = [this] { Command1_Click(); };
        Timer1.SetEnabled(false);
        // Switches itself off first, so each write gives one lock period and not a repeating tick.
        Timer1.onTimer = [this] {
            Timer1.SetEnabled(false);
            Command1.SetEnabled(true);
        };
        Pend.onClick = [this] {
            const MessageBoxRequest ask{u"終了しますか？", u"Sample", MessageButtons::YesNo, MessageIcon::Question, this};
            if (p_.dialogs.ShowMessage(ask) == MessageAnswer::Yes) Unload();
        };
    }

    // Writes one entry, or only shows a message when no mode is chosen. The serial is raised after
    // that check, so a refused click uses up no number.
    void Command1_Click() {
        if (Combo3.ListIndex() < 1) {
            p_.dialogs.ShowMessage(MessageBoxRequest{u"モードを選択してください", u"Sample", MessageButtons::Ok, MessageIcon::Exclamation, this});
            return;
        }
        const long long serial = ++serial_;
        // Redrawing stays off while the row is added, filled and sorted, so the whole write costs
        // a single repaint, which the test counts.
        MSFlexGrid1.SetRedraw(false);
        MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
        // Row 0 is the heading, so the first entry lands in row 1. Later ones are added at the
        // bottom and reach the top only through the sort on the serial: 2 goes above 1.
        const int row = MSFlexGrid1.Rows() - 1;
        MSFlexGrid1.SetTextMatrix(row, 0, Text1.Text() + u" " + Text2.Text());
        MSFlexGrid1.SetTextMatrix(row, 1, Combo3.Text());
        MSFlexGrid1.SetTextMatrix(row, 2, common::ToText(serial));
        MSFlexGrid1.Sort(2, GridSort::GenericDescending);  // newest first
        MSFlexGrid1.SetRow(1);
        MSFlexGrid1.SetRedraw(true);
        MSFlexGrid1.Refresh();
        // Locks the button for three seconds against a second write; Timer1's handler opens it
        // again.
        Command1.SetEnabled(false);
        Timer1.SetInterval(3000);
        Timer1.SetEnabled(true);
    }

    TextBox Text1{*this, u"Text1"};
    TextBox Text2{*this, u"Text2"};
    ComboBox Combo3{*this, u"Combo3"};
    CommandButton Command1{*this, u"Command1", u"書込(&W)"};
    Grid MSFlexGrid1{*this, u"MSFlexGrid1", 1, 3};
    Timer Timer1{*this, u"Timer1"};
    MenuItem Pend{*this, u"Pend", u"終了(&X)"};

private:
    Platform& p_;
    long long serial_ = 0;
};

TEST(SampleForm, DrivenEndToEndThroughTheHeadlessShell) {
    HeadlessPlatform headless;
    Platform facilities = headless.Bundle();
    frmSample form{facilities};
    auto& drive = headless.driver;
    form.Show();
    ASSERT_TRUE(form.Text1.HasFocus());
    EXPECT_EQ(form.Combo3.Text(), u"Mode選択");

    drive.Type(form, u"ja1 zlk/portable");  // blanks dropped, upper-cased, cut at 10
    EXPECT_EQ(form.Text1.Text(), u"JA1ZLK/POR");
    drive.PressKey(form, keys::kTab);
    drive.Type(form, u"7025");
    drive.Click(form.Command1);
    ASSERT_EQ(headless.dialogs.Messages().size(), 1u);
    EXPECT_EQ(headless.dialogs.Messages()[0].text, u"モードを選択してください");
    EXPECT_EQ(form.MSFlexGrid1.Rows(), 1);

    drive.SelectItem(form.Combo3, 2);
    // Taken after the mode is selected, so that only the write itself can account for the one
    // extra repaint.
    const std::size_t paints = form.MSFlexGrid1.RepaintCount();
    drive.PressKey(form, 'W', kAltMask);  // the button's access key
    EXPECT_EQ(form.MSFlexGrid1.RepaintCount(), paints + 1);
    EXPECT_EQ(form.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(form.MSFlexGrid1.TextMatrix(1, 0), u"JA1ZLK/POR 7025");
    EXPECT_EQ(form.MSFlexGrid1.TextMatrix(1, 1), u"CW");
    EXPECT_FALSE(form.Command1.Enabled());

    drive.Click(form.Command1);  // disabled: nothing
    EXPECT_EQ(form.MSFlexGrid1.Rows(), 2);
    // Stops one millisecond short of the 3000 the timer was given, then adds that one, which pins
    // the unlocking to the exact moment.
    drive.Wait(2999);
    EXPECT_FALSE(form.Command1.Enabled());
    drive.Wait(1);
    EXPECT_TRUE(form.Command1.Enabled());

    drive.Focus(form.Text1);
    drive.PressKey(form, keys::kEscape);
    EXPECT_EQ(form.Text1.Text(), u"");
    // Only the call is typed anew; the second box still holds "7025" and the mode is still CW, so
    // this write is accepted and gives "JR1XYZ 7025".
    drive.Type(form, u"jr1xyz");
    drive.Click(form.Command1);
    EXPECT_EQ(form.MSFlexGrid1.TextMatrix(1, 0), u"JR1XYZ 7025") << "the newest row sorts to the top";
    EXPECT_EQ(form.MSFlexGrid1.TextMatrix(2, 0), u"JA1ZLK/POR 7025");

    drive.PressKey(form, 'X', kAltMask);  // answered No: stays
    EXPECT_TRUE(form.IsLoaded());
    // The answer must be queued beforehand, because the question is asked and answered inside the
    // key press.
    headless.dialogs.AnswerNextMessage(MessageAnswer::Yes);
    drive.PressKey(form, 'X', kAltMask);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(headless.dialogs.Messages().back().text, u"終了しますか？");
    EXPECT_EQ(headless.windows.FindWindowByTitle(u"Sample"), 0u);
}

}  // namespace
