#include <gtest/gtest.h>

#include <string>

#include "sender_fixture.h"

namespace sender_test {
namespace {

const std::u16string kEntry(sender::kPasswordEntry);

class PasswordTest : public SenderTest {
protected:
    void SetUp() override {
        Store(u"MyInfo", u"MyCall", u"JA1ZZZ");
        Store(u"MyInfo", u"MyQTH", u"1001");
    }
};

TEST_F(PasswordTest, StoredEntryWinsOverALegacyCopy) {
    hp.credentials.entries[kEntry] = u"fromstore";
    Store(u"MyInfo", u"Orvanew", u"legacy1");
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text6.Text(), u"fromstore");
    EXPECT_EQ(Stored(u"MyInfo", u"Orvanew"), u"legacy1");  // not read, not touched
    EXPECT_EQ(hp.credentials.writes, 0);
}

TEST_F(PasswordTest, LegacyCopyMovesIntoTheStoreAndIsBlankedInTheFile) {
    Store(u"MyInfo", u"Orvanew", u"legacy1");
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text6.Text(), u"legacy1");
    EXPECT_TRUE(Form().Command1.Enabled());
    EXPECT_EQ(hp.credentials.entries.at(kEntry), u"legacy1");
    EXPECT_EQ(Stored(u"MyInfo", u"Orvanew"), u"");
    // The sender is sent Escape before the raw bytes are searched, so the search covers the whole
    // file and not just the one setting that Stored reads.
    Press(platform::keys::kEscape);
    EXPECT_EQ(SettingsFileBytes().find("legacy1"), std::string::npos);

    // The next start takes it from the store.
    EndSender();
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text6.Text(), u"legacy1");
}

TEST_F(PasswordTest, UnreachableStoreKeepsThePasswordForTheSessionOnly) {
    hp.credentials.reachable = false;
    Store(u"MyInfo", u"Orvanew", u"legacy1");
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text6.Text(), u"legacy1");
    // Nothing is lost: the old copy stays where it was until a store takes it.
    EXPECT_EQ(Stored(u"MyInfo", u"Orvanew"), u"legacy1");

    EXPECT_TRUE(hp.dialogs.Messages().empty()) << "reading keeps what it has and says nothing";

    Form().Text6.SetText(u"");
    TypeInto(Form().Text6, u"newpw9");
    EXPECT_EQ(State().password, u"newpw9");
    EXPECT_EQ(Form().Text6.Text(), u"newpw9");
    EXPECT_TRUE(Form().Command1.Enabled());
    // The user is told once in the session, at the first change not kept.
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, sender::kPasswordSessionOnlyText);
    EXPECT_EQ(hp.dialogs.Messages()[0].title, u"Quillet");
    EXPECT_EQ(hp.dialogs.Messages()[0].buttons, platform::MessageButtons::Ok);
    TypeInto(Form().Text6, u"x");
    EXPECT_EQ(hp.dialogs.Messages().size(), 1u);
    Press(platform::keys::kEscape);
    EXPECT_EQ(SettingsFileBytes().find("newpw9"), std::string::npos);
    EXPECT_TRUE(hp.credentials.entries.empty());
}

TEST_F(PasswordTest, AStoreThatComesBackTakesTheNextChange) {
    hp.credentials.entries[kEntry] = u"old1";
    ASSERT_TRUE(StartSender());
    hp.credentials.reachable = false;
    TypeInto(Form().Text6, u"2");
    EXPECT_EQ(hp.dialogs.Messages().size(), 1u);
    hp.credentials.reachable = true;
    TypeInto(Form().Text6, u"3");
    EXPECT_NE(Form().Text6.Text(), u"old1");
    EXPECT_EQ(hp.credentials.entries.at(kEntry), Form().Text6.Text());
    EXPECT_EQ(hp.dialogs.Messages().size(), 1u);
}

TEST_F(PasswordTest, NoPasswordAnywhereStartsEmptyAndWritesNothing) {
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text6.Text(), u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    EXPECT_EQ(hp.credentials.writes, 0);
    // A missing setting differs from a blank one: the move above leaves u"" behind, while here no
    // setting may be created.
    EXPECT_FALSE(Stored(u"MyInfo", u"Orvanew").has_value());
}

TEST_F(PasswordTest, TypedPasswordGoesToTheStoreOnlyWhileLoaded) {
    ASSERT_TRUE(StartSender());
    TypeInto(Form().Text6, u"abc");
    EXPECT_EQ(hp.credentials.entries.at(kEntry), u"abc");
    // One write per typed character: "a", "ab", then "abc".
    EXPECT_EQ(hp.credentials.writes, 3);
    EXPECT_EQ(SettingsFileBytes().find("abc"), std::string::npos);
}

}  // namespace
}  // namespace sender_test
