// The decisions every shell takes from the form model: which control an
// access key presses, where Tab goes, which kinds click on release, which
// characters a text box takes as text.
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;

struct FormRules : ::testing::Test {
    headless::HeadlessPlatform hp;
    Form form{hp.shell, u"frmRules"};
    TextBox Text1{form, u"Text1"};
    CommandButton Command1{form, u"Command1", u"送信(&S)"};
    CheckBox Check1{form, u"Check1", u"変換(&C)"};
    Frame Frame1{form, u"Frame1"};
    CommandButton Command2{form, u"Command2", u"削除(&D)"};
    Label Label1{form, u"Label1", u"&Label"};

    void SetUp() override {
        Command2.SetContainer(&Frame1);
        Text1.SetTabIndex(2);
        Command1.SetTabIndex(0);
        Check1.SetTabIndex(1);
        Command2.SetTabIndex(1);  // the same index: construction order decides
        form.Show();
    }
};

TEST_F(FormRules, AnAccessKeyPressesTheFirstReachableButtonWithIt) {
    EXPECT_EQ(form.AccessKeyTarget('S'), &Command1);
    EXPECT_EQ(form.AccessKeyTarget('C'), &Check1);
    EXPECT_EQ(form.AccessKeyTarget('D'), &Command2);
    EXPECT_EQ(form.AccessKeyTarget('L'), nullptr);  // a label presses nothing
    EXPECT_EQ(form.AccessKeyTarget('X'), nullptr);
    Frame1.SetVisible(false);  // a hidden frame hides what it holds
    EXPECT_EQ(form.AccessKeyTarget('D'), nullptr);
    Command1.SetEnabled(false);
    EXPECT_EQ(form.AccessKeyTarget('S'), nullptr);
}

TEST_F(FormRules, TabGoesRoundInTabIndexOrderAmongControlsThatCanTakeTheFocus) {
    EXPECT_EQ(form.NextInTabOrder(nullptr, false), &Command1);
    EXPECT_EQ(form.NextInTabOrder(nullptr, true), &Text1);
    EXPECT_EQ(form.NextInTabOrder(&Command1, false), &Check1);
    EXPECT_EQ(form.NextInTabOrder(&Check1, false), &Command2);
    EXPECT_EQ(form.NextInTabOrder(&Command2, false), &Text1);
    EXPECT_EQ(form.NextInTabOrder(&Text1, false), &Command1);
    EXPECT_EQ(form.NextInTabOrder(&Command1, true), &Text1);
    Check1.SetEnabled(false);
    EXPECT_EQ(form.NextInTabOrder(&Command1, false), &Command2);
    // A shell's own condition narrows the choice.
    EXPECT_EQ(form.NextInTabOrder(&Command1, false, [this](const Control& c) { return &c != &Command2; }), &Text1);
    EXPECT_EQ(form.NextInTabOrder(nullptr, false, [](const Control&) { return false; }), nullptr);
}

TEST(FormRulesTable, ClickOnReleaseAndTakenCharacters) {
    EXPECT_TRUE(ClicksOnRelease(ControlKind::Label));
    EXPECT_TRUE(ClicksOnRelease(ControlKind::Frame));
    EXPECT_TRUE(ClicksOnRelease(ControlKind::PictureBox));
    EXPECT_FALSE(ClicksOnRelease(ControlKind::CommandButton));
    EXPECT_FALSE(ClicksOnRelease(ControlKind::TextBox));
    for (char16_t ch : {u'a', u' ', u'あ', u'\b', u'\r'}) EXPECT_TRUE(TextBoxTakesCharacter(ch)) << int(ch);
    for (char16_t ch : {u'\x03', u'\x16', u'\x01', u'\t', u'\x1b'}) EXPECT_FALSE(TextBoxTakesCharacter(ch)) << int(ch);
}

}  // namespace
