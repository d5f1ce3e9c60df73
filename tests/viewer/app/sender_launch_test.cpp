/*
 * Exercises the main window's sendDxspot item, which starts the sender program or, when a window
 * with the sender's title is already up, closes that window. Each test first reaches a cluster
 * page, where the item is enabled, and then clicks it. Launches are recorded by the headless
 * environment, so executable and arguments can be read back without a real process. The last test
 * hooks the start and runs a SenderApp on the same shell and window bus.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/file_io.h"
#include "common/sender_contract.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/main_window/sender_launch.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

class SenderLaunchTest : public ViewerTest {
protected:
    // The item is enabled while a cluster page is shown.
    void StartOnClusterPage() {
        ServePage(kClusterPage, ListPage(Serials(100, 3)));
        ASSERT_TRUE(StartViewer());
        Browse(kClusterPage);
        ASSERT_TRUE(Main().sendDxspot.Enabled());
    }
    std::u16string SenderPath() const { return common::JoinFolderAndName(Folder().u16string(), viewer::SenderProgramFile()); }
};

TEST_F(SenderLaunchTest, PostInfoStartsTheSenderWithTheCommandLineBuiltAtTheClick) {
    StartOnClusterPage();
    hp.driver.ClickMenu(Main().sendDxspot);
    ASSERT_EQ(hp.environment.Started().size(), 1u);
    EXPECT_EQ(hp.environment.Started()[0].executable, SenderPath());
    // The last field follows the Meron link: 0 while it is off, 1 after the toggle below.
    EXPECT_EQ(hp.environment.Started()[0].arguments, u"http://spot.orvane.test/orvane=6=0");
    EXPECT_EQ(hp.environment.Started()[0].window, platform::ProgramWindow::NormalFocus);

    // The link switched on takes effect at the next start.
    app->Bridge().ToggleMeronLink();
    ASSERT_TRUE(app->Bridge().Settings().meronLink);
    hp.driver.ClickMenu(Main().sendDxspot);
    ASSERT_EQ(hp.environment.Started().size(), 2u);
    EXPECT_EQ(hp.environment.Started()[1].arguments, u"http://spot.orvane.test/orvane=6=1");
}

TEST_F(SenderLaunchTest, AnyWindowWithTheSendersTitleIsClosedInstead) {
    StartOnClusterPage();
    // Nothing was started through the menu in this test, so the viewer can only know this window
    // by looking for it.
    const platform::WindowHandle other = OpenSender();
    hp.driver.ClickMenu(Main().sendDxspot);
    EXPECT_EQ(ClosesPostedTo(other), 1u);
    EXPECT_TRUE(hp.environment.Started().empty());
}

TEST_F(SenderLaunchTest, SenderThatCannotStartIsIgnored) {
    hp.environment.startSucceeds = false;
    StartOnClusterPage();
    hp.driver.ClickMenu(Main().sendDxspot);
    // A failed start is silent: no message box appears and the main window stays loaded.
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    EXPECT_TRUE(Main().IsLoaded());
}

// Both programs on one window bus: the menu starts a real sender with the
// command line it was given, and the second click closes it, which saves
// its settings.
TEST_F(SenderLaunchTest, SecondClickClosesTheStartedSenderAndItSavesItsSettings) {
    // Declared before quillet, so it is destroyed after the sender that was given it.
    platform::headless::HeadlessEnvironment senderEnvironment;
    senderEnvironment.programFolder = Folder().u16string();
    std::unique_ptr<sender::SenderApp> quillet;
    // Runs inside the menu click, so the sender exists as soon as ClickMenu returns. Sharing
    // hp.windows lets the viewer find the sender's title on the second click.
    hp.environment.onStart = [&](const platform::headless::HeadlessEnvironment::StartedProgram& started) {
        senderEnvironment.commandLine = started.arguments;
        quillet = std::make_unique<sender::SenderApp>(
            platform::Platform{hp.shell, hp.dialogs, senderEnvironment, hp.clipboard, hp.windows, hp.media, hp.credentials, hp.http, hp.tcp},
            common::BuildVersion{1, 0, 0}, common::BuiltInSenderDeployment());
        quillet->Start();
    };
    common::SettingsStore senderSettings(Folder().u16string(), u"QUILLETcfg.ini");
    // Seeded with another call before the sender starts, so JR1ABC at the end can only come from
    // the sender's own save.
    senderSettings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
    StartOnClusterPage();

    hp.driver.ClickMenu(Main().sendDxspot);
    ASSERT_NE(quillet, nullptr);
    ASSERT_TRUE(quillet->MainWindow().IsLoaded());
    // The part before =6=0 becomes the base address.
    EXPECT_EQ(quillet->State().baseAddress, u"http://spot.orvane.test/orvane");
    EXPECT_TRUE(quillet->State().targetMode.IsSite());
    EXPECT_NE(hp.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), 0u);
    quillet->MainWindow().Text5.UserEdit(u"jr1abc", 6, 0);

    hp.driver.ClickMenu(Main().sendDxspot);
    EXPECT_FALSE(quillet->MainWindow().IsLoaded());
    EXPECT_EQ(hp.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), 0u);
    // Typed as jr1abc, stored in upper case.
    EXPECT_EQ(senderSettings.ReadSetting(u"MyInfo", u"MyCall"), u"JR1ABC");
    EXPECT_EQ(hp.environment.Started().size(), 1u);
}

}  // namespace
}  // namespace shell_test
