// The Qt shell's renderers with real Qt input: keys through the model's key
// chain, text boxes, buttons, menus, timers, status panels, twips and fonts.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "sample_form.h"

namespace {

using qt_test::ActionTitled;

using platform::qt::FromQString;
using platform::qt::ToQString;

// Each test gets its own shell and a freshly shown form with the focus asked for Text1, so no
// handler or text carries over from one test to the next. window_ and text_ point at widgets
// reached through the shell and are not owned here, so they must not be used once TearDown has
// begun.
class QtRenderers : public ::testing::Test {
protected:
    // The application has to exist before any widget is made, and the form is built on a reference
    // to the shell. A failed ASSERT here keeps the test body from running with null widgets.
    void SetUp() override {
        qt_test::EnsureApplication();
        shell_ = std::make_unique<platform::qt::QtShell>();
        form_ = std::make_unique<qt_test::SampleForm>(*shell_);
        form_->Show();
        // The cast is unchecked and relies on the shell making its windows as QMainWindow. A null
        // pointer stays null through it, so the assertion below still catches a missing window.
        window_ = static_cast<QMainWindow*>(shell_->WindowWidget(*form_));
        ASSERT_NE(window_, nullptr);
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        text_ = qobject_cast<QLineEdit*>(shell_->ControlWidget(form_->Text1));
        ASSERT_NE(text_, nullptr);
        form_->Text1.SetFocus();
        // The outcome of the wait is not checked. The tests send their keys straight to the
        // widget, so they do not depend on the display making this window the active one.
        qt_test::WaitUntil([this] { return text_->hasFocus(); }, 5000);
    }
    void TearDown() override {
        // The form goes first because it was built on a reference to the shell, and Settle runs
        // while the shell still exists.
        form_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    // Declared before form_, so the form is also destroyed first when the fixture's members are
    // destroyed without TearDown having reset them.
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<qt_test::SampleForm> form_;
    QMainWindow* window_ = nullptr;
    QLineEdit* text_ = nullptr;
};

// With key preview on, the form's handler sees each event before the text box's. Key down carries
// the key code, which is the capital letter even for a typed "a", while key press carries the
// character itself.
TEST_F(QtRenderers, TypedKeysRunFormThenControlAndTheModelEditsTheText) {
    std::vector<std::u16string> log;
    form_->SetKeyPreview(true);
    form_->onKeyDown = [&](int& key, int) { log.push_back(u"form down " + std::u16string(1, static_cast<char16_t>(key))); };
    form_->Text1.onKeyDown = [&](int& key, int) { log.push_back(u"text down " + std::u16string(1, static_cast<char16_t>(key))); };
    form_->onKeyPress = [&](char16_t& ch) {
        log.push_back(u"form press " + std::u16string(1, ch));
        if (ch == u'a') ch = u'b';  // a handler may change the character
    };
    form_->Text1.onKeyPress = [&](char16_t& ch) {
        log.push_back(u"text press " + std::u16string(1, ch));
        if (ch == u'x') ch = 0;  // or drop it
    };
    // Only "a", turned into "b", reaches the text. The "x" is set to 0 by the text box's handler
    // and must not count as a change.
    int changes = 0;
    form_->Text1.onChange = [&] { ++changes; };

    QTest::keyClicks(text_, QStringLiteral("ax"));

    // The form's change from "a" to "b" comes before the text box is asked, so the text box logs
    // "b". The key down entries stay "A", as the change touches only the character.
    const std::vector<std::u16string> expected{u"form down A", u"text down A", u"form press a", u"text press b",
                                               u"form down X", u"text down X", u"form press x", u"text press x"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(form_->Text1.Text(), u"b");
    EXPECT_EQ(FromQString(text_->text()), u"b");
    EXPECT_EQ(changes, 1);
    // One character went in at position 0, which leaves the caret at 1; the dropped "x" must not
    // move it.
    EXPECT_EQ(form_->Text1.SelStart(), 1u);
}

// One row of the editing table: the state to set up, one key or text to send, and the text
// expected afterwards in both model and widget.
struct EditCase {
    const char* name;
    std::u16string text;
    std::size_t selStart;
    std::size_t selLength;
    // 0 stands for no limit, as the rows with 0 can still grow: "abc" becomes "abcd".
    std::size_t maxLength;
    Qt::Key key;  // Qt::Key_unknown: type `typed` instead
    const char* typed;
    std::u16string expected;
};

TEST_F(QtRenderers, EditingKeysGoThroughTheModelAndShowInTheWidget) {
    const EditCase cases[] = {
        {"typing appends", u"abc", 3, 0, 0, Qt::Key_unknown, "d", u"abcd"},
        {"max length stops typing", u"abc", 3, 0, 3, Qt::Key_unknown, "d", u"abc"},
        {"typing replaces the selection", u"abc", 0, 3, 0, Qt::Key_unknown, "x", u"x"},
        {"backspace deletes before the caret", u"abc", 1, 0, 0, Qt::Key_Backspace, "", u"bc"},
        {"delete deletes after the caret", u"abc", 0, 0, 0, Qt::Key_Delete, "", u"bc"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row sets the limit, text and selection anew, as the rows share one text box.
        // Without this the limit of 3 from the second row would still hold in the third.
        form_->Text1.SetMaxLength(c.maxLength);
        form_->Text1.SetText(c.text);
        form_->Text1.SetSelStart(c.selStart);
        form_->Text1.SetSelLength(c.selLength);
        if (c.key == Qt::Key_unknown) {
            QTest::keyClicks(text_, QString::fromUtf8(c.typed));
        } else {
            QTest::keyClick(text_, c.key);
        }
        // Model and widget are compared separately, so an edit that Qt made on its own, or a model
        // change that was never shown, fails the row.
        EXPECT_EQ(form_->Text1.Text(), c.expected);
        EXPECT_EQ(FromQString(text_->text()), c.expected);
    }
}

// Text from an input method arrives as one commit rather than as key events, yet it has to pass
// the same key press handler, one call for each character.
TEST_F(QtRenderers, InputMethodCommitsArriveAsTypedCharacters) {
    std::u16string pressed;
    form_->Text1.onKeyPress = [&](char16_t& ch) { pressed.push_back(ch); };
    form_->Text1.SetMaxLength(3);
    form_->Text1.SetText(u"A");
    form_->Text1.SetSelStart(1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("東京都"));
    // sendEvent delivers the event before it returns, so an event on the stack will do and the
    // results can be checked at once.
    QCoreApplication::sendEvent(text_, &commit);
    // All three characters are offered to the handler, though only two fit: "A" takes one of the
    // three places.
    EXPECT_EQ(pressed, u"東京都");
    EXPECT_EQ(form_->Text1.Text(), u"A東京");  // the max length holds for committed text too
    EXPECT_EQ(text_->text(), QStringLiteral("A東京"));
}

// The model counts a line break as two characters and the Qt widget as one, so caret positions
// after a break differ between the two and have to be converted.
TEST_F(QtRenderers, MultiLineBoxesKeepLineBreaksAsCarriageReturnLineFeed) {
    auto* box = qobject_cast<QPlainTextEdit*>(shell_->ControlWidget(form_->Text2));
    ASSERT_NE(box, nullptr);
    form_->Text2.SetFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("c"));
    EXPECT_EQ(form_->Text2.Text(), u"ab\r\nc");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ab\nc"));
    // "ab", carriage return, line feed and "c" make 5; the widget's own caret position at this
    // point is 4.
    EXPECT_EQ(form_->Text2.SelStart(), 5u);
    QTest::keyClick(box, Qt::Key_Up);  // the widget moves the caret, the model follows
    // The caret goes from column 1 of the second line to column 1 of the first. That lies before
    // the break, where both ways of counting agree.
    EXPECT_EQ(form_->Text2.SelStart(), 1u);
    // Backspace at position 1 takes the "a" and leaves the break whole, which shows that the model
    // used the caret the widget had moved.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(form_->Text2.Text(), u"b\r\nc");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("b\nc"));
}

TEST_F(QtRenderers, CaretMovesInTheWidgetReachTheModel) {
    form_->Text1.SetText(u"abcdef");
    QTest::keyClick(text_, Qt::Key_End);
    EXPECT_EQ(form_->Text1.SelStart(), 6u);
    // Shift+Left twice moves the caret from 6 to 4 while the anchor stays at 6. The model's start
    // is the lower end of the selection, whichever way it was made, so it reads 4 with length 2.
    QTest::keyClick(text_, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(text_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form_->Text1.SelStart(), 4u);
    EXPECT_EQ(form_->Text1.SelLength(), 2u);
    EXPECT_EQ(form_->Text1.SelText(), u"ef");
    // And the model's selection into the widget.
    form_->Text1.SetSelStart(1);
    form_->Text1.SetSelLength(2);
    EXPECT_EQ(text_->selectedText(), QStringLiteral("bc"));
}

TEST_F(QtRenderers, SwallowedKeysNeverReachTheWidget) {
    form_->Text1.SetText(u"abc");
    form_->Text1.onKeyDown = [](int& key, int) {
        if (key == platform::keys::kDelete) key = 0;
    };
    // Home puts the caret before "a", so a Delete that got through would leave "bc". The handler
    // clears only Delete, and Home still works.
    QTest::keyClick(text_, Qt::Key_Home);
    QTest::keyClick(text_, Qt::Key_Delete);
    EXPECT_EQ(form_->Text1.Text(), u"abc");
    EXPECT_EQ(text_->text(), QStringLiteral("abc"));
}

TEST_F(QtRenderers, AltWithALetterReachesKeyDownWithTheAltMaskAndTypesNothing) {
    std::vector<std::pair<int, int>> downs;
    int presses = 0;
    form_->SetKeyPreview(true);
    form_->onKeyDown = [&](int& key, int shift) { downs.emplace_back(key, shift); };
    form_->onKeyPress = [&](char16_t&) { ++presses; };
    QTest::keyClick(text_, Qt::Key_G, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_FALSE(downs.empty());
    // QTest presses the modifiers as keys of their own before the letter, so the log may hold
    // several entries and only the last one is G. Its second value must carry both masks together.
    EXPECT_EQ(downs.back(), std::make_pair(int{'G'}, platform::kAltMask | platform::kShiftMask));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(form_->Text1.Text(), u"");
}

// By tab index the order is Text1, Text2, Option1, Check1, Option0, Grid1. The form creates Check1
// before both option buttons, so following the creation order would fail at the second step.
TEST_F(QtRenderers, TabFollowsTheModelsTabOrderPastDisabledAndHiddenControls) {
    // Tab indexes that differ from the order the widgets were made in.
    form_->Text1.SetTabIndex(10);
    form_->Text2.SetTabIndex(20);
    form_->Option1.SetTabIndex(30);
    form_->Check1.SetTabIndex(40);
    form_->Option0.SetTabIndex(50);
    form_->Grid1.SetTabIndex(60);
    form_->Text2.SetText(u"memo");
    // The key goes to the widget of the control that has the focus; the
    // window need not be the active one (other tests share the display).
    auto press = [&](bool backwards) {
        // An ASSERT in a lambda leaves only the lambda, so after a failure here the test goes on
        // to its next check.
        ASSERT_NE(form_->ActiveControl(), nullptr);
        QWidget* focused = shell_->ControlWidget(*form_->ActiveControl());
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        if (backwards) QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        else QTest::keyClick(focused, Qt::Key_Tab);
    };
    // Model and widget must agree on the focus. The window's focusWidget is asked rather than the
    // widget's hasFocus, because hasFocus is false while the window is not active.
    auto focusIsOn = [&](const platform::Control& control) {
        QWidget* widget = shell_->ControlWidget(control);
        return qt_test::WaitUntil([&] { return form_->ActiveControl() == &control && window_->focusWidget() == widget; }, 5000);
    };

    press(false);
    EXPECT_TRUE(focusIsOn(form_->Text2));
    press(false);  // a multi-line box passes Tab on rather than typing it
    EXPECT_EQ(form_->Text2.Text(), u"memo");
    EXPECT_TRUE(focusIsOn(form_->Option1));
    press(false);
    EXPECT_TRUE(focusIsOn(form_->Check1));

    // Each change is met in one direction: going forward from Check1 (40) passes the hidden
    // Option0 (50), and going back from Check1 passes the disabled Option1 (30).
    form_->Option1.SetEnabled(false);
    form_->Option0.SetVisible(false);
    press(false);  // past the hidden option button
    EXPECT_TRUE(focusIsOn(form_->Grid1));
    press(false);  // round to the first, the grid keeps no Tab for its cells
    EXPECT_TRUE(focusIsOn(form_->Text1));
    press(true);
    EXPECT_TRUE(focusIsOn(form_->Grid1));
    press(true);
    EXPECT_TRUE(focusIsOn(form_->Check1));
    press(true);  // past the disabled option button
    EXPECT_TRUE(focusIsOn(form_->Text2));
}

TEST_F(QtRenderers, PasswordCharacterMasksTheWidgetButNotTheModel) {
    form_->Text1.SetPasswordChar(u'*');
    QTest::keyClicks(text_, QStringLiteral("pw1"));
    EXPECT_EQ(form_->Text1.Text(), u"pw1");
    EXPECT_EQ(text_->echoMode(), QLineEdit::Password);
    // text() would still return the real characters in password mode; displayText() is what the
    // user sees.
    EXPECT_NE(text_->displayText(), QStringLiteral("pw1"));
}

TEST_F(QtRenderers, CheckAndOptionClicksTakeTheModelsValues) {
    int checkClicks = 0;
    form_->Check1.onClick = [&] { ++checkClicks; };
    auto* check = qobject_cast<QCheckBox*>(shell_->ControlWidget(form_->Check1));
    auto* option0 = qobject_cast<QRadioButton*>(shell_->ControlWidget(form_->Option0));
    auto* option1 = qobject_cast<QRadioButton*>(shell_->ControlWidget(form_->Option1));
    ASSERT_TRUE(check && option0 && option1);
    // Without a position QTest clicks the widget's centre, which can lie to the right of a short
    // caption, where a check box or option button takes no click.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));  // on the box itself
    EXPECT_EQ(form_->Check1.Value(), 1);
    EXPECT_EQ(checkClicks, 1);
    EXPECT_TRUE(check->isChecked());

    // Option0 is set first, so that the click on Option1 has a value to clear.
    form_->Option0.SetValue(true);
    QTest::mouseClick(option1, Qt::LeftButton, {}, QPoint(8, option1->height() / 2));
    EXPECT_TRUE(form_->Option1.Value());
    EXPECT_FALSE(form_->Option0.Value());
    EXPECT_TRUE(option1->isChecked());
    EXPECT_FALSE(option0->isChecked());  // the model keeps the group, the widgets follow
}

// Items are found through Qt's own menu bar and compared with the model's captions, where "-"
// makes a separator.
TEST_F(QtRenderers, MenuTreeShowsCaptionsChecksSeparatorsAndHiddenItems) {
    int opens = 0;
    form_->mnuOpen.onClick = [&] {
        ++opens;
        form_->mnuOpen.SetChecked(!form_->mnuOpen.Checked());
    };
    form_->mnuSecret.SetVisible(false);
    QAction* file = ActionTitled(window_->menuBar(), QStringLiteral("ファイル(&F)"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    const QList<QAction*> items = file->menu()->actions();
    // The hidden item still counts: it stays in the menu as an invisible action, so the positions
    // of the others do not shift.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("開く(&O)"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_FALSE(items[2]->isVisible());

    // trigger() on a checkable action flips its tick before the handler runs. If that flip also
    // reached the model, the handler's own flip would undo it and the item would be unticked after
    // the first call.
    items[0]->trigger();
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(items[0]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(opens, 2);
    EXPECT_FALSE(items[0]->isChecked());  // the handler's tick, not Qt's own toggle

    // The actions fetched earlier are checked again, so a caption or enabled change must update
    // the existing action rather than build a new menu.
    form_->mnuOpen.SetCaption(u"開く(&P)");
    EXPECT_EQ(items[0]->text(), QStringLiteral("開く(&P)"));
    form_->mnuOpen.SetEnabled(false);
    EXPECT_FALSE(items[0]->isEnabled());
}

// The handler stops the timer from inside its own tick. One more tick arriving during Settle would
// make the count 3.
TEST_F(QtRenderers, TimerTicksReachTheModelUntilItsIntervalIsZero) {
    int ticks = 0;
    form_->Timer1.onTimer = [&] {
        if (++ticks == 2) form_->Timer1.SetInterval(0);
    };
    form_->Timer1.SetInterval(10);
    EXPECT_TRUE(qt_test::WaitUntil([&] { return ticks >= 2; }, 10000));
    EXPECT_FALSE(form_->Timer1.Running());
    qt_test::Settle();
    EXPECT_EQ(ticks, 2);
}

TEST_F(QtRenderers, StatusPanelsShowTheirTextsAndHide) {
    // The model numbers panels from 1 and the list of labels from 0, so panel 3 is panels[2].
    form_->Status1.SetPanelText(1, u"待機中( http://example/ )");
    form_->Status1.SetPanelText(2, u"panel 2");
    form_->Status1.SetPanelVisible(3, false);
    QWidget* bar = shell_->ControlWidget(form_->Status1);
    ASSERT_NE(bar, nullptr);
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->text(), QStringLiteral("待機中( http://example/ )"));
    EXPECT_EQ(panels[1]->text(), QStringLiteral("panel 2"));
    // isVisibleTo asks whether the panel would show if the bar did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(panels[2]->isVisibleTo(bar));
    // Docked at the bottom of the client area.
    EXPECT_EQ(bar->geometry().bottom(), window_->centralWidget()->height() - 1);
}

// An inch has 1440 twips, so the width of 2880 is two inches: 192 pixels at 96 dpi. The expected
// values come from the screen's own units, which lets the test run at other resolutions.
TEST_F(QtRenderers, PositionsAreTwipsAtTheScreensLogicalDpi) {
    const platform::qt::Units units = platform::qt::ScreenUnits();
    form_->Text1.Move(1440, 720, 2880, 360);
    const QRect geometry = shell_->ControlWidget(form_->Text1)->geometry();
    EXPECT_EQ(geometry.x(), units.ToPixelsX(1440));
    EXPECT_EQ(geometry.y(), units.ToPixelsY(720));
    EXPECT_EQ(geometry.width(), static_cast<int>(std::lround(2 * units.dpiX)));
    // Two inches are a whole number of pixels at a whole dpi, so this round trip loses nothing;
    // other lengths may be rounded.
    EXPECT_EQ(units.ToTwipsX(units.ToPixelsX(2880)), 2880);
    // The client area the shell reports is the real one, in twips.
    EXPECT_EQ(form_->ScaleWidth(), units.ToTwipsX(window_->centralWidget()->width()));
    EXPECT_EQ(form_->ScaleHeight(), units.ToTwipsY(window_->centralWidget()->height()));
    const platform::ScreenInfo screen = shell_->Screen();
    EXPECT_EQ(screen.twipsPerPixelX, units.ToTwipsX(1));
    EXPECT_GT(screen.width, 0);
}

// The same close request is made twice, refused and then allowed, and the handler must be asked
// with the same reason both times. window_ is not used after the second close, as the form is
// unloaded by then.
TEST_F(QtRenderers, CloseBoxAsksTheModelWhichMayRefuse) {
    bool refuse = true;
    std::vector<platform::UnloadReason> reasons;
    form_->onQueryUnload = [&](bool& cancel, platform::UnloadReason reason) {
        reasons.push_back(reason);
        cancel = refuse;
    };
    window_->close();
    qt_test::Settle();
    EXPECT_TRUE(form_->IsLoaded());
    EXPECT_TRUE(window_->isVisible());
    refuse = false;
    window_->close();
    qt_test::Settle();
    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_EQ(reasons, (std::vector<platform::UnloadReason>{platform::UnloadReason::CloseBox, platform::UnloadReason::CloseBox}));
}

TEST(QtFonts, AMissingFontNameFallsBackToAnInstalledJapaneseFont) {
    qt_test::EnsureApplication();
    const QString fallback = platform::qt::FallbackJapaneseFamily();
    ASSERT_FALSE(fallback.isEmpty()) << "no Japanese font installed";
    const QFont font = platform::qt::ToQFont(platform::Font{u"ＭＳ Ｐゴシック", 9, true});
    EXPECT_EQ(font.family(), fallback);
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9);
    // exactMatch is false when Qt had to put another font in place of the one asked for, which
    // family() alone would not show.
    EXPECT_TRUE(QFontInfo(font).exactMatch());
}

// A fixed-pitch design font falls back to a fixed-pitch gothic, so a
// half-width text keeps the width the form was laid out for ("MHz" beside
// the watch dialog's band box).
TEST(QtFonts, AFixedPitchDesignFontKeepsItsPitch) {
    qt_test::EnsureApplication();
    // The two fonts differ only in the name asked for, so a difference in pitch can come only from
    // how each name is matched.
    const QFont fixed = platform::qt::ToQFont(platform::Font{u"ＭＳ ゴシック", 15.75, true});
    const QFont proportional = platform::qt::ToQFont(platform::Font{u"ＭＳ Ｐゴシック", 15.75, true});
    // Half-width letters of one width, half a full-width one.
    const QFontMetrics fixedMetrics(fixed);
    EXPECT_EQ(fixedMetrics.horizontalAdvance(QStringLiteral("i")), fixedMetrics.horizontalAdvance(QStringLiteral("M")))
        << fixed.family().toStdString();
    // Advances are whole pixels, so doubling a rounded half width can miss the full width by a
    // pixel or so; hence the tolerance of 2.
    EXPECT_NEAR(2 * fixedMetrics.horizontalAdvance(QStringLiteral("M")), fixedMetrics.horizontalAdvance(QStringLiteral("周")), 2);
    const QFontMetrics proportionalMetrics(proportional);
    EXPECT_LT(proportionalMetrics.horizontalAdvance(QStringLiteral("i")), proportionalMetrics.horizontalAdvance(QStringLiteral("M")))
        << proportional.family().toStdString();
}

// The input is a list of description and pattern pairs split by bars, with semicolons between
// patterns. Qt wants one string for each pair, with the patterns in brackets and spaces between
// them. A closing bar adds no empty filter, and brackets already in the description stay.
TEST(QtFileFilters, FilterTextsBecomeQtNameFilters) {
    struct Case {
        std::u16string filter;
        QStringList expected;
    };
    const Case cases[] = {
        {u"(HAMLOGW.EXE)|HAMLOGW.EXE|", {QStringLiteral("(HAMLOGW.EXE) (HAMLOGW.EXE)")}},
        {u"Wave (*.wav)|*.wav;*.WAV|All|*.*", {QStringLiteral("Wave (*.wav) (*.wav *.WAV)"), QStringLiteral("All (*.*)")}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::qt::ToNameFilters(c.filter), c.expected) << ToQString(c.filter).toStdString();
}

}  // namespace
