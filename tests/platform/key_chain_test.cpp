/*
 * Checks the path of a typed key through a form and its text box, and the editing rules of the
 * box, on the headless platform. The form and box handlers write into one shared log, so the order
 * of entries is the order in which the handlers ran. A test shows the form, sends keys through the
 * driver and then compares the log, the text or the caret. The key handlers take their argument by
 * reference: what one handler writes there is what the next step works with. The later tests
 * bypass the keyboard and change the box from code or through UserEdit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/platform.h"

namespace {

using platform::Form;
using platform::TextBox;
using platform::headless::HeadlessPlatform;
namespace keys = platform::keys;

// A form with key preview and one text box, logging every key event.
class KeyForm : public Form {
public:
    // Text1 and log have default initializers or constructors, so both exist before this body
    // attaches handlers to them. There is no form key-up handler, so a key release adds just the
    // "text up" entry.
    explicit KeyForm(platform::Shell& shell) : Form(shell, u"KeyForm") {
        SetKeyPreview(true);
        onKeyDown = [this](int& key, int shift) { log.push_back("form down " + std::to_string(key) + "/" + std::to_string(shift)); };
        onKeyPress = [this](char16_t& ch) {
            log.push_back("form press " + std::to_string(ch));
            // Zero means no character: the chain ends here, and neither the box's onKeyPress nor
            // the text sees it.
            if (ch == u'x') ch = 0;      // the form drops x
        };
        Text1.onKeyDown = [this](int& key, int) { log.push_back("text down " + std::to_string(key)); };
        Text1.onKeyPress = [this](char16_t& ch) {
            log.push_back("text press " + std::to_string(ch));
            // Shifts a to z onto A to Z, so 97 becomes 97 - 97 + 65 = 65. The log line above is
            // written first and therefore shows the character as it arrived.
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');  // the box upper-cases
        };
        // Narrows each UTF-16 unit to one char, which keeps the entry readable for the ASCII texts
        // used here.
        Text1.onChange = [this] { log.push_back("change " + std::string(Text1.Text().begin(), Text1.Text().end())); };
        Text1.onKeyUp = [this](int& key, int) { log.push_back("text up " + std::to_string(key)); };
    }
    TextBox Text1{*this, u"Text1"};
    std::vector<std::string> log;
};

struct KeyChainTest : ::testing::Test {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    void SetUp() override {
        form.Show();
        // The keys are sent to the form, and the tests expect them to reach the box, so a form
        // that opens without focus on it would make the later checks meaningless.
        ASSERT_TRUE(form.Text1.HasFocus());
        // Drops whatever opening the form logged, so that tests can address entries by index from
        // 0.
        form.log.clear();
    }
};

TEST_F(KeyChainTest, RunsFormThenControlForEachStepThenAppliesAndFiresChange) {
    // Key codes name the key and press codes the character: the A key is 65 although the typed
    // letter is 97. Change comes after both press handlers and before the key is released.
    headless.driver.Type(form, u"a");
    const std::vector<std::string> expected{"form down 65/0", "text down 65", "form press 97", "text press 97", "change A",
                                            "text up 65"};
    EXPECT_EQ(form.log, expected);
}

TEST_F(KeyChainTest, DroppedCharacterReachesNeitherControlNorText) {
    headless.driver.Type(form, u"axb");
    EXPECT_EQ(form.Text1.Text(), u"AB");
    for (const auto& line : form.log) EXPECT_NE(line, "text press 120") << "the dropped x reached the box";
}

TEST_F(KeyChainTest, ChangedCharacterIsTheOneApplied) {
    headless.driver.Type(form, u"zelk");
    EXPECT_EQ(form.Text1.Text(), u"ZELK");
    EXPECT_EQ(form.Text1.SelStart(), 4u);
}

TEST_F(KeyChainTest, ControlKeyDownCanSwallowTheKeyButKeyPressStillComes) {
    // Replaces the logging handler of the form class. Zeroing the key code does not cancel the
    // character, which takes its own step, so the box still upper-cases q to Q.
    form.Text1.onKeyDown = [](int& key, int) { key = 0; };
    headless.driver.Type(form, u"q");
    EXPECT_EQ(form.Text1.Text(), u"Q");
}

TEST_F(KeyChainTest, FormSeesKeysOnlyWithKeyPreview) {
    form.SetKeyPreview(false);
    headless.driver.Type(form, u"x");  // only the form would drop it
    EXPECT_EQ(form.Text1.Text(), u"X");
    // The first entry is already the box's, which shows that the form was skipped for the key down
    // and not just for the press.
    EXPECT_EQ(form.log.front(), "text down 88");
}

TEST_F(KeyChainTest, AltKeysMakeNoCharacterAndCarryTheExactMask) {
    headless.driver.PressKey(form, 'G', platform::kAltMask);
    headless.driver.PressKey(form, 'Z', platform::kCtrlMask | platform::kAltMask);
    EXPECT_EQ(form.Text1.Text(), u"");
    EXPECT_EQ(form.log[0], "form down 71/4");
    // A press without a character leaves three entries: form down, text down and text up. The
    // second key therefore starts at index 3, and its mask is Ctrl 2 plus Alt 4, giving 6.
    EXPECT_EQ(form.log[3], "form down 90/6");
}

TEST(TextBoxEditing, TypingReplacesTheSelection) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    form.Text1.SetText(u"JA1ABC");
    form.Text1.SetSelStart(2);
    form.Text1.SetSelLength(3);
    // The selection covers "1AB", units 2 to 4. The 9 takes its place, leaving "JA" + "9" + "C"
    // with the caret behind the new character at 3.
    headless.driver.Type(form, u"9");
    EXPECT_EQ(form.Text1.Text(), u"JA9C");
    EXPECT_EQ(form.Text1.SelStart(), 3u);
    EXPECT_EQ(form.Text1.SelLength(), 0u);
}

TEST(TextBoxEditing, MaxLengthRefusesTypedCharactersButNotCodeOrReplacement) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    form.Text1.SetMaxLength(4);
    // The first four letters fill the box, and e and f are refused.
    headless.driver.Type(form, u"abcdef");
    EXPECT_EQ(form.Text1.Text(), u"ABCD");
    // Typing over a selection needs no room beyond what it replaces.
    form.Text1.SetSelStart(1);
    form.Text1.SetSelLength(1);
    headless.driver.Type(form, u"z");
    EXPECT_EQ(form.Text1.Text(), u"AZCD");
    // Sixteen characters pass a limit of 4, because the limit does not apply to text set by code.
    form.Text1.SetText(u"LONGER THAN FOUR");
    EXPECT_EQ(form.Text1.Text(), u"LONGER THAN FOUR");
}

TEST(TextBoxEditing, BackAndDeleteRemoveAroundTheCaret) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    form.Text1.SetText(u"7025");
    form.Text1.SetSelStart(2);
    // Back removes the 0 before the caret and moves the caret to 1, so the Delete below removes
    // the 2 and not the 5.
    headless.driver.PressKey(form, keys::kBack);
    EXPECT_EQ(form.Text1.Text(), u"725");
    headless.driver.PressKey(form, keys::kDelete);
    EXPECT_EQ(form.Text1.Text(), u"75");
    form.Text1.SetSelStart(0);
    headless.driver.PressKey(form, keys::kBack);  // nothing before the caret
    EXPECT_EQ(form.Text1.Text(), u"75");
}

TEST(TextBoxEditing, LockedBoxKeepsItsTextWhileKeyEventsStillFire) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    form.Text1.SetText(u"fixed");
    form.Text1.SetLocked(true);
    // SetText has logged a change entry, which would shift the index used at the end.
    form.log.clear();
    headless.driver.Type(form, u"a");
    headless.driver.PressKey(form, keys::kBack);
    EXPECT_EQ(form.Text1.Text(), u"fixed");
    // Index 3 is the last of form down, text down, form press and text press, so the whole chain
    // ran although the text is locked.
    EXPECT_EQ(form.log[3], "text press 97");
}

TEST(TextBoxEditing, EnterBreaksLinesOnlyInAMultiLineBox) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    headless.driver.Type(form, u"a");
    headless.driver.PressKey(form, keys::kReturn);
    EXPECT_EQ(form.Text1.Text(), u"A");
    form.Text1.SetMultiLine(true);
    // Puts the caret behind the A, so the line break, two characters long, is added at the end.
    form.Text1.SetSelStart(1);
    headless.driver.PressKey(form, keys::kReturn);
    EXPECT_EQ(form.Text1.Text(), u"A\r\n");
}

TEST(TextBoxEditing, ChangeFiresWhenCodeSetsADifferentText) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Text1.SetText(u"7025.5");
    form.Text1.SetText(u"7025.5");
    form.Text1.SetSelStart(0);
    form.Text1.SetSelLength(4);
    form.Text1.SetSelText(u"14");
    // Three assignments give two entries, as setting the same text again fires nothing. The last
    // one replaces the four selected characters "7025" by "14" and keeps ".5".
    const std::vector<std::string> expected{"change 7025.5", "change 14.5"};
    EXPECT_EQ(form.log, expected);
}

TEST(TextBoxEditing, RendererHearsModelEditsButNotWidgetEdits) {
    HeadlessPlatform headless;
    KeyForm form{headless.shell};
    form.Show();
    int told = 0;
    // The comparison adds 1 for a text notice and 0 for one about another property.
    form.Text1.SetObserver([&](platform::Property p) { told += p == platform::Property::Text; });
    headless.driver.Type(form, u"a");
    EXPECT_EQ(told, 1);
    // UserEdit reports what the widget already shows. Telling the renderer again would be an echo,
    // but the program still gets its change event.
    form.Text1.UserEdit(u"pasted", 6, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(form.Text1.Text(), u"pasted");
    EXPECT_EQ(form.log.back(), "change pasted");
}

// One paste as the widget reports it, with the text and caret that must remain once the length
// limit is applied.
struct PasteCase {
    const char* name;
    std::u16string before;
    std::u16string pasted;  // the widget's text after its own paste
    std::size_t caret;
    std::u16string expected;
    std::size_t expectedCaret;
};

// The excess is cut from the end of the pasted part, just before the caret, so the text behind the
// caret survives. For "A1234567Z" with the caret at 8 the excess is 9 - 5 = 4: "4567" goes,
// "A123Z" stays and the caret moves to 8 - 4 = 4.
TEST(TextBoxEditing, PasteObeysTheMaximumLengthAndTheRendererHearsTheCut) {
    const PasteCase cases[] = {
        {"fits", u"AB", u"ABCD", 4, u"ABCD", 4},
        {"cut_at_the_end", u"AB", u"ABCDEFG", 7, u"ABCDE", 5},
        {"cut_in_the_middle", u"AZ", u"A1234567Z", 8, u"A123Z", 4},
        {"full_refuses", u"12345", u"123XY45", 5, u"12345", 3},
        {"replacing_a_selection", u"ABCDE", u"AXYZWVE", 6, u"AXYZE", 4},
    };
    for (const PasteCase& c : cases) {
        HeadlessPlatform headless;
        KeyForm form{headless.shell};
        form.Show();
        form.Text1.SetMaxLength(5);
        form.Text1.SetText(c.before);
        int told = 0;
        // Attached after SetText, so the starting text is not counted.
        form.Text1.SetObserver([&](platform::Property p) { told += p == platform::Property::Text; });
        form.Text1.UserEdit(c.pasted, c.caret, 0);
        EXPECT_EQ(form.Text1.Text(), c.expected) << c.name;
        EXPECT_EQ(form.Text1.SelStart(), c.expectedCaret) << c.name;
        // After a cut the widget still shows the longer text and must be told once. A paste that
        // fits leaves both sides equal, so no notice is sent.
        EXPECT_EQ(told, c.pasted.size() > 5 ? 1 : 0) << c.name;
    }
}

}  // namespace
