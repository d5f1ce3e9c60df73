// zelk's "Post Info(&P)" on the Qt shell starts the real quillet program
// beside it; quillet's window is found on the session bus by its title, the
// second click posts it the close message, and quillet saves its settings as
// it ends.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/deployment.h"
#include "common/sender_contract.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/http_client.h"
#include "platform/headless/tcp_stream.h"
#include "platform/headless/media_control.h"
#include "tests/support/folder_environment_posix.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace {

// The viewer's folder is the test's own; what it starts is recorded too.
class FolderEnvironment : public test_support::FolderEnvironment {
public:
    using test_support::FolderEnvironment::FolderEnvironment;
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, platform::ProgramWindow window) override {
        started.emplace_back(arguments);
        return PosixEnvironment::StartProgram(executable, arguments, window);
    }
    std::vector<std::u16string> started;
};

TEST(SenderLaunchAcrossProcesses, PostInfoStartsQuilletAndTheSecondClickClosesIt) {
    qt_test::EnsureApplication();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zelk-launch-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "run");
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    std::filesystem::copy_file(QUILLET_PATH, folder / "quillet");
    common::SettingsStore senderSettings(folder.u16string(), u"QUILLETcfg.ini");
    senderSettings.WriteSetting(u"MyInfo", u"MyCall", u"ja1zzz");

    auto windows = std::make_unique<platform::qt::QtWindowServices>();
    ASSERT_TRUE(windows->OnBus());
    windows->SetWindowClass(u"ZelkForm");
    auto shell = std::make_unique<platform::qt::QtShell>();
    windows->Attach(*shell);
    platform::qt::QtDialogs dialogs(*shell);
    FolderEnvironment environment(folder.u16string());
    platform::qt::QtClipboard clipboard;
    platform::headless::MemoryCredentialStore credentials;
    platform::headless::ScriptedHttpClient http;
    platform::headless::ScriptedTcp tcp;
    platform::headless::HeadlessMedia media{[] { return std::int64_t{0}; }};
    platform::WindowHandle sender = 0;
    {
        const common::DeploymentSettings deployment{u"http://127.0.0.1:9", u"http://127.0.0.1:9/orvane"};
        viewer::ViewerApp app(platform::Platform{*shell, dialogs, environment, clipboard, *windows, media, credentials, http, tcp}, deployment);
        ASSERT_TRUE(app.Start());
        // The start page (nothing answers there) completes as no cluster
        // page, which disables the item; then it is enabled as on a cluster
        // page.
        qt_test::WaitUntil([&] { return !app.MainWindow().sendDxspot.Enabled(); }, 30000);
        app.MainWindow().sendDxspot.SetEnabled(true);

        app.MainWindow().sendDxspot.DispatchClick();
        ASSERT_EQ(environment.started.size(), 1u);
        EXPECT_EQ(environment.started[0], u"http://127.0.0.1:9/orvane=6=0");
        ASSERT_TRUE(qt_test::WaitUntil([&] { return (sender = windows->FindWindowByTitle(common::kSenderWindowTitle)) != 0; }, 30000));
        EXPECT_NE(sender >> 32, static_cast<platform::WindowHandle>(getpid()));  // another process
        // Its window is on the bus from the start of its load; a text it
        // answers (and ignores, outside an import) says its start-up is over.
        ASSERT_TRUE(windows->SendCopyData(sender, platform::CopyDataMessage{0, 0, {}}).has_value());

        app.MainWindow().sendDxspot.DispatchClick();
        EXPECT_TRUE(qt_test::WaitUntil([&] { return windows->FindWindowByTitle(common::kSenderWindowTitle) == 0; }, 30000));
        EXPECT_EQ(environment.started.size(), 1u);  // the second click started nothing
        // The program itself ends once its window closed: it is our child,
        // reaped here (or already by the environment).
        const pid_t pid = static_cast<pid_t>(sender >> 32);
        int status = 0;
        const auto ended = [&] { return waitpid(pid, &status, WNOHANG) != 0; };
        EXPECT_TRUE(qt_test::WaitUntil(ended, 10000));
        if (kill(pid, 0) == 0) {
            kill(pid, SIGKILL);  // it must not outlive the test
            waitpid(pid, &status, 0);
        }
        app.MainWindow().Unload();
    }
    shell.reset();
    windows.reset();
    EXPECT_EQ(senderSettings.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
    EXPECT_NE(senderSettings.ReadSetting(u"QUILLETPOS", u"QUILLETPOSTop"), u"QUILLETPOS");
    std::filesystem::remove_all(folder);
}

}  // namespace
