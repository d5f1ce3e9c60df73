// Window services of our own windows: hooks answer or pass on, and other
// programs' windows are not found.

#include <gtest/gtest.h>

#include "platform/posix/local_window_services.h"

namespace {

using platform::WindowMessage;

// A hook returns a value to answer a message or nullopt to pass it on. The sender also gets
// nullopt when the window has no hook, so the two cases look alike from outside.
TEST(LocalWindowServices, MessagesReachTheHookOfTheirWindowOnly) {
    platform::posix::LocalWindowServices windows;
    std::vector<int> wheel;
    ASSERT_TRUE(windows.InstallMessageHook(7, [&](const WindowMessage& message) -> std::optional<std::int64_t> {
        if (message.kind == WindowMessage::Kind::MouseWheel) {
            wheel.push_back(message.wheelDelta);
            return std::nullopt;  // passed on
        }
        return static_cast<std::int64_t>(message.copyData.tag);
    }));
    WindowMessage turn;
    turn.kind = WindowMessage::Kind::MouseWheel;
    turn.wheelDelta = -120;
    EXPECT_EQ(windows.Deliver(7, turn), std::nullopt);
    // Window 8 has no hook. The wheel list below must still hold the single -120 from window 7.
    EXPECT_EQ(windows.Deliver(8, turn), std::nullopt);
    EXPECT_EQ(wheel, std::vector<int>{-120});

    platform::CopyDataMessage data;
    data.tag = 104;
    // The hook answers with the tag, so 104 coming back shows that the data reached it.
    EXPECT_EQ(windows.SendCopyData(7, data), std::optional<std::int64_t>(104));
    EXPECT_EQ(windows.SendCopyData(9, data), std::nullopt);

    windows.RemoveMessageHook(7);
    EXPECT_EQ(windows.SendCopyData(7, data), std::nullopt);
    // Window 0 with an empty hook is refused.
    EXPECT_FALSE(windows.InstallMessageHook(0, {}));
}

// Each call reports failure in its own form: 0 for a window search, false for an action and
// nullopt for a title.
TEST(LocalWindowServices, OtherProgramsWindowsAreNotFound) {
    platform::posix::LocalWindowServices windows;
    EXPECT_EQ(windows.FindWindowByClass(u"TThwin"), 0u);
    EXPECT_EQ(windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), 0u);
    EXPECT_FALSE(windows.PostClose(12));
    EXPECT_FALSE(windows.BringToFront(u"Turbo HAMLOG"));
    EXPECT_FALSE(windows.SendKeys({platform::KeyStroke{68, 4}}));  // Alt+D
    EXPECT_EQ(windows.WindowTitle(12), std::nullopt);
}

}  // namespace
