// The stand-in logbook's windows on the headless shell: what it takes from a
// copy-data text is exactly the bytes handed over, nothing trimmed or
// repaired, and its key label shows the latest keys only.

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "platform/headless/platform.h"
#include "tools/standins/logbook/logbook_windows.h"

namespace {

struct StandinLogbookTest : ::testing::Test {
    platform::headless::HeadlessPlatform hp;
    const platform::Platform facilities = hp.Bundle();
    standins::LogbookOptions options;
    std::unique_ptr<standins::frmLogbook> logbook;
    std::vector<std::string> answers;  // the bytes of the texts it sent back

    void SetUp() override {
        logbook = std::make_unique<standins::frmLogbook>(facilities, options);
        logbook->Show();
    }
    platform::WindowHandle Logbook() { return hp.shell.WindowOf(*logbook); }
    // A request, with its answer sent back to a window of the test's own.
    std::string Ask(std::uint64_t tag) {
        const platform::WindowHandle asker = hp.windows.RegisterWindow(u"Asker", u"Asker", [this](const platform::WindowMessage& m) {
            answers.push_back(m.copyData.bytes);
            return std::optional<std::int64_t>(0);
        });
        answers.clear();
        hp.windows.SendCopyData(Logbook(), {asker, tag, {}});
        hp.windows.UnregisterWindow(asker);
        return answers.empty() ? std::string("<none>") : answers.front();
    }
};

TEST_F(StandinLogbookTest, AFieldTakesExactlyTheBytesSentWithTheirBlanksAndNul) {
    const struct {
        std::uint64_t tag;
        std::string bytes;
    } cases[] = {
        {12, common::EncodeCp932(u"東京都港区") + "  " + '\0'},  // a byte count that took in the padding and the NUL
        {6, " 7.0250"},                                            // a leading blank
        {8, "1001"},                                               // as a sender that counts right sends it
    };
    for (const auto& c : cases) {
        hp.windows.SendCopyData(Logbook(), {0x4242, c.tag, c.bytes});
        EXPECT_EQ(logbook->Input().FieldBox(static_cast<int>(c.tag))->Text(), common::DecodeCp932(c.bytes)) << c.tag;
    }
    // Its answer to a request is the field's content as it holds it.
    EXPECT_EQ(Ask(112), common::EncodeCp932(u"東京都港区") + "  " + '\0');
    EXPECT_EQ(Ask(108), "1001");
}

TEST_F(StandinLogbookTest, TheKeyLabelShowsTheLatestKeysOnly) {
    platform::Label& label = logbook->Input().lblKeys;
    EXPECT_EQ(label.Caption(), u"Keys:");
    hp.driver.PressKey(logbook->Input(), 'D', platform::kAltMask);
    hp.driver.PressKey(logbook->Input(), platform::keys::kDown);
    EXPECT_EQ(label.Caption(), u"Keys: Alt+D Down");
    for (int i = 0; i < 1000; ++i) hp.driver.PressKey(logbook->Input(), '0' + i % 10);
    std::u16string latest = u"Keys:";
    for (int i = 1000 - static_cast<int>(standins::KeyLabel::kShownKeys); i < 1000; ++i) latest += u" " + std::u16string(1, u'0' + i % 10);
    EXPECT_EQ(label.Caption(), latest);
}

}  // namespace
