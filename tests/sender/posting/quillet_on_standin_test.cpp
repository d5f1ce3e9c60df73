// The whole sender window with its real posting, against the real stand-in
// site and relay service over this platform's real HTTP client: Alt+W posts
// the typed spot once, Alt+D takes the newest back, target "1" starts with
// the relay password in the own-location field and posts through it, and a
// board target's post reaches the board as typed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/settings_store.h"
#include "common/text.h"
#include "live_site.h"
#include "platform/headless/platform.h"
#include "sender/posting/spot_poster.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Utf8(std::u16string_view text) { return common::ToUtf8(text); }

class QuilletOnStandin : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = posting_test::StandinBase();
        ASSERT_FALSE(base_.empty()) << "the stand-in site is not running";
        hp_.environment.programFolder = folder_.Text();
        common::SettingsStore settings(folder_.Text(), u"QUILLETcfg.ini");
        settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZLK");
        settings.WriteSetting(u"MyInfo", u"MyQTH", u"100110");
        hp_.credentials.entries[std::u16string(sender::kPasswordEntry)] = u"orvane-pw";
    }
    void TearDown() override { app_.reset(); }

    bool Start(std::u16string_view target, std::u16string_view path = u"/orvane") {
        hp_.environment.commandLine = base_ + std::u16string(path) + u"=" + std::u16string(target) + u"=0";
        const platform::Platform facilities{hp_.shell,   hp_.dialogs, hp_.environment, hp_.clipboard,
                                            hp_.windows, hp_.media,   hp_.credentials, *http_, hp_.tcp};
        // The relay service is the stand-in's too.
        app_ = std::make_unique<sender::SenderApp>(facilities, common::BuildVersion{1, 5, 10},
                                                   common::SenderDeployment{common::RelayServiceWithOverride(Utf8(base_).c_str())});
        const bool started = app_->Start();
        hp_.shell.DoEvents();
        return started;
    }

    sender::QuilletForm& Form() { return app_->MainWindow(); }
    void TypeInto(platform::TextBox& box, std::u16string_view text) {
        // Typing goes to the window and lands in the focused box, so the focus has to move first.
        hp_.driver.Focus(box);
        hp_.driver.Type(Form(), text);
    }
    // Key codes for letters are those of the capitals, hence 'W' and 'D' in the calls.
    void PressAlt(int key) { hp_.driver.PressKey(Form(), key, platform::kAltMask); }

    std::vector<viewer::SpotRecord> ListedSpots(std::u16string_view from, std::u16string_view call) {
        return posting_test::ListedSpots(*http_, base_, from, call);
    }
    std::vector<std::string> Messages() const { return posting_test::MessageTexts(hp_.dialogs); }

    std::u16string base_;
    test_support::TempFolder folder_;
    platform::headless::HeadlessPlatform hp_;
    std::unique_ptr<platform::HttpClient> http_ = posting_test::MakeHttpClient(std::chrono::seconds(20));
    std::unique_ptr<sender::SenderApp> app_;
};

TEST_F(QuilletOnStandin, AltWPostsTheTypedSpotOnceAndAltDTakesTheNewestBack) {
    ASSERT_TRUE(Start(u"6"));
    ASSERT_TRUE(Form().Command1.Enabled());
    TypeInto(Form().Text1, u"7.05");
    TypeInto(Form().Text2, u"ja2wnd");
    TypeInto(Form().Text3, u"1001");
    TypeInto(Form().Text4, u"cq & test");
    hp_.driver.SelectItem(Form().Combo2, 5);
    hp_.driver.SelectItem(Form().Combo3, 2);

    PressAlt('W');
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
    EXPECT_EQ(Utf8(Form().Command1.Caption()), Utf8(sender::posting::kWriteSuccessCaption));
    EXPECT_TRUE(Form().Command3.Enabled());
    auto listed = ListedSpots(u"JA1ZLK", u"JA2WND");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Utf8(listed[0].frequency), "7050.0");
    EXPECT_EQ(Utf8(listed[0].locationCode), "1001");
    EXPECT_EQ(Utf8(listed[0].remarks), "CQ & TEST");

    // Timer1 puts the buttons back; Alt+W with the same spot sends nothing.
    hp_.shell.AdvanceClock(sender::posting::kPostedResetMs);
    EXPECT_EQ(Utf8(Form().Command1.Caption()), Utf8(sender::posting::kWriteCaption));
    PressAlt('W');
    EXPECT_EQ(ListedSpots(u"JA1ZLK", u"JA2WND").size(), 1u);

    // Another spot, and Alt+D takes back that one only.
    Form().Text2.SetText(u"");
    TypeInto(Form().Text2, u"ja2del");
    PressAlt('W');
    ASSERT_EQ(ListedSpots(u"JA1ZLK", u"JA2DEL").size(), 1u);
    ASSERT_TRUE(Form().Command3.Enabled());
    PressAlt('D');
    EXPECT_EQ(Utf8(Form().Command3.Caption()), Utf8(sender::posting::kDeleteSuccessCaption));
    EXPECT_FALSE(Form().Command3.Enabled());
    EXPECT_TRUE(ListedSpots(u"JA1ZLK", u"JA2DEL").empty());
    EXPECT_EQ(ListedSpots(u"JA1ZLK", u"JA2WND").size(), 1u);
    hp_.shell.AdvanceClock(sender::posting::kDeletedResetMs);
    EXPECT_EQ(Utf8(Form().Command3.Caption()), Utf8(sender::posting::kDeleteCaption));
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
}

TEST_F(QuilletOnStandin, RelayTargetStartsWithTheRelayPasswordAndPostsThroughTheRelay) {
    ASSERT_TRUE(Start(u"1"));
    EXPECT_EQ(Utf8(Form().Text8.Text()), "relaypw");
    TypeInto(Form().Text1, u"14025.5");
    TypeInto(Form().Text2, u"ja2qrl");
    PressAlt('W');
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
    const auto listed = ListedSpots(u"JA1ZLK", u"JA2QRL");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Utf8(listed[0].frequency), "14025.5");
}

TEST_F(QuilletOnStandin, ABoardPostReachesTheBoardAsTyped) {
    ASSERT_TRUE(Start(u"3", u"/board/bbs.cgi"));
    TypeInto(Form().Text1, u"7.05");
    TypeInto(Form().Text2, u"ja2bbs");
    // What a form reader would turn into a blank, a decoded byte or a new field.
    TypeInto(Form().Text4, u"a+b 100% x%41 & c");
    PressAlt('W');
    EXPECT_TRUE(Form().Command3.Enabled());
    // The board's SpotLine, "&" made full-width by the SpotLine rule.
    const std::string line = Utf8(u"7.05 JA2BBS a+b 100% x%41 ＆ c");
    // The post is not waited for: the board shows it a moment later.
    std::string board;
    for (int i = 0; i < 100 && board.find(line) == std::string::npos; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        board = Utf8(posting_test::SitePage(*http_, base_ + u"/board/bbs.cgi"));
    }
    EXPECT_NE(board.find(line), std::string::npos) << board;
    EXPECT_NE(board.find("JA1ZLK"), std::string::npos) << board;
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
}

}  // namespace
