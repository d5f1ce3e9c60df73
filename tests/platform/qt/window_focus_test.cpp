// Whether our program holds the desktop's focus, as the window services
// report it: our window activated, then a real peer program's window
// brought to the front. The focus is the display's, shared by every program
// on it, so these tests run alone (RUN_SERIAL).

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "platform/forms.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "session_bus.h"

namespace {

using platform::WindowHandle;

TEST(QtWindowFocus, OurProgramHoldsTheFocusUntilAnotherProgramsWindowIsBroughtToTheFront) {
    if (!qt_test::HasDisplay()) GTEST_SKIP() << "the focus needs a display";
    qt_test::EnsureApplication();
    QTemporaryDir folder;
    auto windows = std::make_unique<platform::qt::QtWindowServices>();
    ASSERT_TRUE(windows->OnBus()) << "no session bus";
    windows->SetWindowClass(u"FocusTestClass");
    auto shell = std::make_unique<platform::qt::QtShell>();
    windows->Attach(*shell);
    auto own = std::make_unique<platform::Form>(*shell, u"frmOwn");
    own->SetCaption(u"Focus test window");
    own->Show();

    const std::string record = folder.filePath(QStringLiteral("focus.txt")).toStdString();
    bus_test::ChildProcess peer(WINDOW_PEER_PATH, {"--class", "PeerClass", "--title", "Focus peer", "--record", record},
                                record + ".log");
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(qt_test::WaitUntil([&] {
        return windows->FindWindowByTitle(u"Focus peer") != 0 && bus_test::ReadFile(record).find("ready") != std::string::npos;
    }, 20000));

    ASSERT_TRUE(windows->BringToFront(u"Focus test window"));
    EXPECT_TRUE(qt_test::WaitUntil([&] { return windows->ProgramHoldsFocus(); }, 5000)) << "our window activated";
    ASSERT_TRUE(windows->BringToFront(u"Focus peer"));
    EXPECT_TRUE(qt_test::WaitUntil([&] { return !windows->ProgramHoldsFocus(); }, 5000)) << "the peer took the focus";

    own.reset();
    shell.reset();
    windows.reset();
}

}  // namespace
