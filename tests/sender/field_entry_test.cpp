/*
 * Drives the sender's form by keys, clicks and list choices and checks what each field accepts,
 * where the focus goes and what gets stored. Each test stores the own data first and then starts
 * the sender, whose command line carries the target number that selects the field rules. Typing
 * passes through the key rules, while SetText stands for the program filling a field and runs the
 * change rules alone. Results are read from the controls, the form's state, the settings file and
 * the credential store.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/text.h"
#include "sender_fixture.h"

namespace sender_test {
namespace {

using platform::keys::kBack;
using platform::keys::kReturn;

class FieldEntryTest : public SenderTest {
protected:
    // Runs before the sender starts, so the form loads with call JA1ZZZ, location 1001 and
    // password secret1. Later tests count on the lengths of these texts.
    void SetUp() override { StoreOwnData(); }
    // Empties the field, focuses it and types.
    void Fresh(platform::TextBox& box, std::u16string_view text) {
        // Emptying the field is a change of its own and runs the field's change rule before the
        // first key arrives.
        box.SetText(u"");
        TypeInto(box, text);
    }
};

// The views point at string literals, which live as long as the program, so the cases can be
// copied freely.
struct KeyRuleCase {
    friend void PrintTo(const KeyRuleCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view target;
    const char* field;
    std::u16string_view typed;
    std::u16string_view expected;
};

class FieldKeyRuleTest : public FieldEntryTest, public ::testing::WithParamInterface<KeyRuleCase> {};

TEST_P(FieldKeyRuleTest, EachFieldKeepsItsKeys) {
    const KeyRuleCase& c = GetParam();
    ASSERT_TRUE(StartSender(u"http://t.test=" + std::u16string(c.target) + u"=0"));
    // The cast is unchecked, so a case has to name a text box. An unknown name gives null, which
    // the cast keeps and the next line catches.
    auto* box = static_cast<platform::TextBox*>(Form().FindControl(common::FromUtf8(c.field)));
    ASSERT_NE(box, nullptr);
    // Lifts the length limit, so a character missing afterwards was refused by the key rule and
    // not cut off.
    box->SetMaxLength(0);
    Fresh(*box, c.typed);
    EXPECT_EQ(box->Text(), c.expected);
}

// Refused characters drop out and the rest stays in order: "7,050.5kHz -" leaves 7,050.5. Text8
// changes with the target: upper case for 3 and 6, case kept for 1, and for 2 nothing typed stays
// in it.
INSTANTIATE_TEST_SUITE_P(
    FieldEntry, FieldKeyRuleTest,
    ::testing::Values(KeyRuleCase{"frequency_digits_point_comma", u"6", "Text1", u"7,050.5kHz -", u"7,050.5"},
                      KeyRuleCase{"call_upper_cased_no_hyphen_or_blank", u"6", "Text2", u"ja1zzz/- p1", u"JA1ZZZ/P1"},
                      KeyRuleCase{"code_letters_and_digits", u"6", "Text3", u"10a-1 /", u"10A1"},
                      KeyRuleCase{"remarks_take_everything", u"6", "Text4", u"cq test 東京 &=-", u"cq test 東京 &=-"},
                      KeyRuleCase{"own_call_like_call", u"6", "Text5", u"jh1/a-b", u"JH1/AB"},
                      KeyRuleCase{"own_location_upper_in_site", u"6", "Text8", u"ab1-/", u"AB1"},
                      KeyRuleCase{"relay_password_keeps_case", u"1", "Text8", u"aB1-/", u"aB1"},
                      KeyRuleCase{"target_2_keeps_case_too", u"2", "Text8", u"aB1", u""},
                      KeyRuleCase{"board_upper_cases_location", u"3", "Text8", u"ab1", u"AB1"},
                      KeyRuleCase{"password_letters_digits_as_typed", u"6", "Text6", u"aB3-_ x", u"aB3x"}),
    NameOfCase());

struct EnterCase {
    friend void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* from;
    const char* to;
};

class EnterMovesTest : public FieldEntryTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterMovesTest, EnterMovesTheFocus) {
    ASSERT_TRUE(StartSender());
    platform::Control* from = Form().FindControl(common::FromUtf8(GetParam().from));
    hp.driver.Focus(*from);
    // Kept to show that Enter only moves the focus and leaves no character behind.
    const std::u16string before = static_cast<platform::TextBox*>(from)->Text();
    Press(kReturn);
    EXPECT_EQ(Form().ActiveControl(), Form().FindControl(common::FromUtf8(GetParam().to)));
    EXPECT_EQ(static_cast<platform::TextBox*>(from)->Text(), before);
}

// The moves form two rings, Text1 to Text4 and back to Text1, and Text5 with Text8. Text6 leads
// into the second ring, and no move leads back to it.
INSTANTIATE_TEST_SUITE_P(FieldEntry, EnterMovesTest,
                         ::testing::Values(EnterCase{"frequency_to_call", "Text1", "Text2"}, EnterCase{"call_to_code", "Text2", "Text3"},
                                           EnterCase{"code_to_remarks", "Text3", "Text4"},
                                           EnterCase{"remarks_to_frequency", "Text4", "Text1"},
                                           EnterCase{"own_call_to_location", "Text5", "Text8"},
                                           EnterCase{"location_to_own_call", "Text8", "Text5"},
                                           EnterCase{"password_to_own_call", "Text6", "Text5"}),
                         NameOfCase());

TEST_F(FieldEntryTest, FunctionKeysMoveToTheFourSpotFields) {
    ASSERT_TRUE(StartSender());
    const platform::TextBox* fields[] = {&Form().Text1, &Form().Text2, &Form().Text3, &Form().Text4};
    for (int i = 0; i < 4; ++i) {
        // Relies on the function keys having consecutive codes, so that i = 0 to 3 gives F1 to F4.
        Press(platform::keys::kF1 + i);
        EXPECT_EQ(Form().ActiveControl(), fields[i]);
    }
}

TEST_F(FieldEntryTest, TypedFrequencyLocksAndARefusedKeyUnlocks) {
    ASSERT_TRUE(StartSender());
    Fresh(Form().Text1, u"7050.5");
    EXPECT_TRUE(State().frequencyLock);
    // A refused key leaves the text alone and still clears the lock.
    Type(u"k");
    EXPECT_EQ(Form().Text1.Text(), u"7050.5");
    EXPECT_FALSE(State().frequencyLock);
    // An accepted Backspace sets the lock again and takes the last 5 from 7050.5.
    Press(kBack);
    EXPECT_TRUE(State().frequencyLock);
    EXPECT_EQ(Form().Text1.Text(), u"7050.");
    // The refused x clears the lock first, so the lock seen after Enter was set by Enter itself.
    Type(u"x");
    Press(kReturn);
    EXPECT_TRUE(State().frequencyLock);
    // Code filling the field leaves the lock as it is.
    Form().Text1.SetText(u"14025");
    EXPECT_TRUE(State().frequencyLock);
    // Clicking the label empties the field and clears the lock, unlike the SetText above, which
    // did not touch it.
    hp.driver.Click(Form().Label1);
    EXPECT_EQ(Form().Text1.Text(), u"");
    EXPECT_EQ(Form().ActiveControl(), &Form().Text1);
    EXPECT_FALSE(State().frequencyLock);
}

TEST_F(FieldEntryTest, OverwriteReplacesTheNextCharacterAndInsertPushesItOn) {
    ASSERT_TRUE(StartSender());
    platform::TextBox& call = Form().Text2;
    call.SetText(u"ABCD");
    hp.driver.Focus(call);
    // Puts the caret between B and C. In overwrite mode, which the form starts in, X takes the
    // place of C.
    call.SetSelStart(2);
    Type(u"X");
    EXPECT_EQ(call.Text(), u"ABXD");
    EXPECT_EQ(call.SelStart(), 3u);
    // The caret is at 3, so Y still replaces D; Z is the one that comes after the end.
    Type(u"YZ");  // at the end the characters are appended
    EXPECT_EQ(call.Text(), u"ABXYZ");

    Press(platform::keys::kInsert);
    EXPECT_TRUE(State().insertMode);
    EXPECT_EQ(Form().Label5.Caption(), u"挿入");
    call.SetText(u"ABCD");
    call.SetSelStart(2);
    // The same text and caret as before, but C moves on and the field grows to five characters.
    Type(u"X");
    EXPECT_EQ(call.Text(), u"ABXCD");
    EXPECT_EQ(call.SelStart(), 3u);

    Press(platform::keys::kInsert);
    EXPECT_FALSE(State().insertMode);
    EXPECT_EQ(Form().Label5.Caption(), u"上書き");
}

TEST_F(FieldEntryTest, OverwriteWorksUpToTheMaximumLengthAndBackspaceRemovesBeforeTheCaret) {
    ASSERT_TRUE(StartSender());
    platform::TextBox& code = Form().Text3;  // max 9 in the site target
    // Fills the field to its limit. A typed character fits only because it replaces one, here the
    // 5 behind the caret.
    code.SetText(u"123456789");
    hp.driver.Focus(code);
    code.SetSelStart(4);
    Type(u"A");
    EXPECT_EQ(code.Text(), u"1234A6789");
    // Removes the A just typed and closes the gap, which puts the caret back at 4.
    Press(kBack);
    EXPECT_EQ(code.Text(), u"12346789");
    EXPECT_EQ(code.SelStart(), 4u);
    code.SetSelStart(code.Text().size());
    Press(kBack);
    EXPECT_EQ(code.Text(), u"1234678");
}

TEST_F(FieldEntryTest, EmptyingTheOwnCallDisablesWriteAndDeleteForGood) {
    ASSERT_TRUE(StartSender());
    // Enabled by hand, so that its being switched off later can be seen.
    Form().Command3.SetEnabled(true);
    platform::TextBox& own = Form().Text5;
    hp.driver.Focus(own);
    own.SetSelStart(own.Text().size());
    // Six presses for the six characters of JA1ZZZ. The fifth leaves J, which is stored; the sixth
    // empties the field, and that change is not written.
    for (int i = 0; i < 6; ++i) Press(kBack);
    EXPECT_EQ(own.Text(), u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"J");  // written on every change, but never empty
    Type(u"jr1abc");
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JR1ABC");
    EXPECT_EQ(State().ownCall, u"JR1ABC");
    // A new call is stored and taken into the state, but it does not enable the button again.
    EXPECT_FALSE(Form().Command1.Enabled());
}

TEST_F(FieldEntryTest, OwnLocationIsWrittenWhileLoadedExceptWhereItHoldsAKey) {
    ASSERT_TRUE(StartSender());
    Fresh(Form().Text8, u"1002");
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"1002");
    EXPECT_FALSE(Form().Command1.Enabled());  // emptied on the way: only the password rule enables
    // The first sender has to end before the form is started again with another target.
    EndSender();

    ASSERT_TRUE(StartSender(u"http://board.test=10=0"));
    TypeInto(Form().Text8, u"key77");
    EXPECT_EQ(Form().Text8.Text(), u"KEY77");
    Press(platform::keys::kEscape);
    // Checked after Escape, so neither the typing nor that key has put KEY77 over the 1002 stored
    // in the first half.
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"1002");
}

TEST_F(FieldEntryTest, SitePasswordClearedDisablesBothAndTypedEnablesWriteOnly) {
    ASSERT_TRUE(StartSender());
    Form().Command3.SetEnabled(true);
    platform::TextBox& password = Form().Text6;
    hp.driver.Focus(password);
    password.SetSelStart(password.Text().size());
    // Seven presses for the seven characters of secret1.
    for (int i = 0; i < 7; ++i) Press(kBack);
    EXPECT_FALSE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());
    // An emptied password is stored as empty text and its entry stays, whereas an emptied own call
    // is not written.
    EXPECT_EQ(hp.credentials.entries.at(std::u16string(sender::kPasswordEntry)), u"");
    Type(u"n3w");
    EXPECT_TRUE(Form().Command1.Enabled());
    // Typing a password brings back the write button alone, although both were switched off
    // together.
    EXPECT_FALSE(Form().Command3.Enabled());
    EXPECT_EQ(State().password, u"n3w");
    EXPECT_EQ(hp.credentials.entries.at(std::u16string(sender::kPasswordEntry)), u"n3w");
    // Blanks alone empty the field.
    password.UserEdit(u"   ", 3, 0);
    // Three blanks count as no password, so the write button goes off again.
    EXPECT_EQ(password.Text(), u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    // The password goes to the credential store and must not appear in the settings file.
    EXPECT_EQ(SettingsFileBytes().find("n3w"), std::string::npos);
}

TEST_F(FieldEntryTest, PasswordFieldHasNoRuleOutsideTheSiteTarget) {
    ASSERT_TRUE(StartSender(u"http://board.test=3=0"));
    // Counted beforehand, so the test holds whatever the start itself may have written.
    const int writes = hp.credentials.writes;
    Form().Text6.SetText(u"");
    EXPECT_EQ(hp.credentials.writes, writes);
    EXPECT_TRUE(Form().Command1.Enabled());
}

struct RemarksCase {
    friend void PrintTo(const RemarksCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view target;
    std::size_t length;
    platform::Color colour;
};

class RemarksColourTest : public FieldEntryTest, public ::testing::WithParamInterface<RemarksCase> {};

// The text is set by code, so the colour has to follow every change and not just typed keys.
TEST_P(RemarksColourTest, RemarksTurnRedAtTheirLimit) {
    const RemarksCase& c = GetParam();
    ASSERT_TRUE(StartSender(u"http://t.test=" + std::u16string(c.target) + u"=0"));
    Form().Text4.SetText(std::u16string(c.length, u'r'));
    EXPECT_EQ(Form().Text4.ForeColor(), c.colour);
}

// The colour turns when the length reaches the limit, not when it passes it: 99 is normal and 100
// red for target 5, 19 normal and 20 red for target 6.
INSTANTIATE_TEST_SUITE_P(FieldEntry, RemarksColourTest,
                         ::testing::Values(RemarksCase{"board5_99", u"5", 99, platform::kSystemWindowText},
                                           RemarksCase{"board5_100", u"5", 100, 0x000000FFu},
                                           RemarksCase{"site_19", u"6", 19, platform::kSystemWindowText},
                                           RemarksCase{"site_20", u"6", 20, 0x000000FFu},
                                           RemarksCase{"relay_20", u"1", 20, 0x000000FFu}),
                         NameOfCase());

TEST_F(FieldEntryTest, ListsGiveTheirCodesWithBeaconAndTvStationApart) {
    ASSERT_TRUE(StartSender());
    // Items 1, 5 and 10 give their own index as code, while 11 and 12 give 50 and 51. Item 0 comes
    // last, so its 0 is a real change from 51 and not the starting value.
    const std::pair<int, int> modes[] = {{1, 1}, {5, 5}, {10, 10}, {11, 50}, {12, 51}, {0, 0}};
    for (const auto& [item, code] : modes) {
        hp.driver.SelectItem(Form().Combo3, item);
        EXPECT_EQ(State().modeCode, code) << item;
    }
    Form().Combo3.SetListIndex(11);  // from code, the same rule
    EXPECT_EQ(State().modeCode, 50);
    hp.driver.SelectItem(Form().Combo2, 5);
    EXPECT_EQ(State().styleCode, 5);
}

TEST_F(FieldEntryTest, ClearEmptiesTheSpotFieldsAndKeepsTheOwnOnes) {
    Store(u"MyInfo", u"MichiConv", u"1");
    ASSERT_TRUE(StartSender());
    // Typed rather than set, because typing sets the frequency lock that the clear has to release.
    Fresh(Form().Text1, u"7025");
    Form().Text2.SetText(u"JA1AAA");
    Form().Text3.SetText(u"1001");
    Form().Text4.SetText(u"cq");
    hp.driver.SelectItem(Form().Combo3, 2);
    hp.driver.SelectItem(Form().Combo2, 1);
    Press('C', platform::kAltMask);
    for (const platform::TextBox* box : {&Form().Text1, &Form().Text2, &Form().Text3, &Form().Text4}) {
        EXPECT_EQ(box->Text(), u"");
    }
    EXPECT_EQ(Form().Combo3.ListIndex(), 0);
    EXPECT_EQ(Form().Combo2.ListIndex(), 0);
    EXPECT_EQ(State().modeCode, 0);
    EXPECT_EQ(State().styleCode, 0);
    EXPECT_EQ(Form().ActiveControl(), &Form().Text1);
    EXPECT_FALSE(State().frequencyLock);
    // The own call, location, password and check box keep the values they were loaded with.
    EXPECT_EQ(Form().Text5.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text8.Text(), u"1001");
    EXPECT_EQ(Form().Text6.Text(), u"secret1");
    EXPECT_EQ(Form().Check1.Value(), 1);
}

TEST_F(FieldEntryTest, LabelClicksEmptyTheirField) {
    ASSERT_TRUE(StartSender());
    platform::Label* labels[] = {&Form().Label2, &Form().Label3, &Form().Label4};
    platform::TextBox* fields[] = {&Form().Text2, &Form().Text3, &Form().Text4};
    // labels[i] belongs to fields[i], so the two arrays have to stay in the same order.
    for (int i = 0; i < 3; ++i) {
        fields[i]->SetText(u"X1");
        hp.driver.Click(*labels[i]);
        EXPECT_EQ(fields[i]->Text(), u"");
        EXPECT_EQ(Form().ActiveControl(), fields[i]);
    }
}

TEST_F(FieldEntryTest, CheckBoxWritesMichiConvAndSwitchesTheConversion) {
    Store(u"MyInfo", u"MichiConv", u"1");
    // Put up before the sender starts and held until the test ends.
    auto logbook = std::make_unique<HeadlessLogbook>(hp.windows, platform::FileVersion{5, 0, 1});
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Check1.Value(), 1);
    EXPECT_TRUE(State().roadsideConversion);
    // Each click turns the box over, and the setting and the state follow at once, without waiting
    // for the form to close.
    hp.driver.Click(Form().Check1);
    EXPECT_EQ(Stored(u"MyInfo", u"MichiConv"), u"0");
    EXPECT_FALSE(State().roadsideConversion);
    hp.driver.Click(Form().Check1);
    EXPECT_EQ(Stored(u"MyInfo", u"MichiConv"), u"1");
    EXPECT_TRUE(State().roadsideConversion);
}

TEST_F(FieldEntryTest, NothingIsWrittenWhileTheWindowIsSetUp) {
    // The blanks around the call make a write visible: the form works with the trimmed call, so
    // storing it during the start would lose them.
    Store(u"MyInfo", u"MyCall", u" JA1ZZZ ");
    ASSERT_TRUE(StartSender());
    // The start's own fills ran their change rules without writing.
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u" JA1ZZZ ");
    EXPECT_EQ(State().ownCall, u"JA1ZZZ");
    EXPECT_EQ(hp.credentials.writes, 0);
}

}  // namespace
}  // namespace sender_test
