#include <gtest/gtest.h>

#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

TEST(HeadlessEnvironment, StartedProgramsKeepExecutableAndArgumentsApart) {
    HeadlessPlatform headless;
    // The stand-in logbook comes up when it is started.
    headless.environment.onStart = [&](const auto& program) {
        if (program.executable == u"C:\\Program Files\\HAMLOG\\HAMLOGW.EXE") headless.windows.RegisterWindow(u"TThwin", u"Turbo HAMLOG");
    };
    EXPECT_TRUE(headless.environment.StartProgram(u"C:\\Program Files\\HAMLOG\\HAMLOGW.EXE", u" -iforZelk", ProgramWindow::NormalFocus));
    ASSERT_EQ(headless.environment.Started().size(), 1u);
    EXPECT_EQ(headless.environment.Started()[0].arguments, u" -iforZelk");
    EXPECT_NE(headless.windows.FindWindowByClass(u"TThwin"), 0u);

    headless.environment.startSucceeds = false;
    EXPECT_FALSE(headless.environment.StartProgram(u"C:\\Tolp\\Ravazivu.EXE", u"", ProgramWindow::MinimizedNoFocus));
    EXPECT_FALSE(headless.environment.OpenDocument(u"C:\\Zelk\\待ち受けリスト作成.XLS", 0, u"C:\\Zelk"));
    EXPECT_EQ(headless.environment.Started().size(), 1u);
}

// The question also claims the name: the first call returns false and takes it, so asking again
// returns true even within one platform object. Each name is held separately.
TEST(HeadlessEnvironment, TheFirstInstanceHoldsItsNameAndASecondIsRefused) {
    HeadlessPlatform headless;
    EXPECT_FALSE(headless.environment.AnotherInstanceRunning(u"zelk"));
    EXPECT_TRUE(headless.environment.AnotherInstanceRunning(u"zelk"));
    EXPECT_FALSE(headless.environment.AnotherInstanceRunning(u"quillet"));
}

TEST(HeadlessClipboard, TextReplacesThePictureAndClearEmptiesBoth) {
    HeadlessPlatform headless;
    headless.clipboard.picture = Picture{1, 1, {0}};
    EXPECT_TRUE(headless.clipboard.HasBitmap());
    EXPECT_TRUE(headless.clipboard.TakeBitmap().has_value());
    EXPECT_TRUE(headless.clipboard.HasBitmap()) << "taking a copy keeps the clipboard";
    headless.clipboard.PutText(u"ja1zlk");
    EXPECT_FALSE(headless.clipboard.HasBitmap());
    EXPECT_EQ(headless.clipboard.text, u"ja1zlk");
    headless.clipboard.Clear();
    EXPECT_FALSE(headless.clipboard.text.has_value());
}

// A modal dialog: the caller reads its result once Show returns.
TEST(ModalShow, TheScriptWorksTheDialogBeforeShowReturns) {
    HeadlessPlatform headless;
    struct Dialog : Form {
        explicit Dialog(platform::Shell& shell) : Form(shell, u"MAILcfg") {
            // The text is copied into a member before Unload, so the caller can still read the
            // choice after the form has gone.
            Command1.onClick = [this] {
                chosen = Text5.Text();
                Unload();
            };
        }
        TextBox Text5{*this, u"Text5"};
        CommandButton Command1{*this, u"Command1", u"設定完了（閉)"};
        std::u16string chosen;
    } dialog{headless.shell};
    // Showing the owner first makes it entry 0 of the recorded shows and the dialog entry 1, as
    // the checks below expect.
    Form owner{headless.shell, u"frmBrowser"};
    owner.Show();
    // The script is found by the form's name and has to be registered before the modal Show. Its
    // click runs the handler above, which unloads the dialog and lets Show return.
    headless.shell.OnModalShow(u"MAILcfg", [&](Form&) {
        headless.driver.Type(dialog, u"12");
        headless.driver.Click(dialog.Command1);
    });
    dialog.Show(ShowMode::Modal, &owner);
    EXPECT_EQ(dialog.chosen, u"12");
    EXPECT_FALSE(dialog.IsLoaded());
    ASSERT_EQ(headless.shell.Shows().size(), 2u);
    EXPECT_EQ(headless.shell.Shows()[1].mode, ShowMode::Modal);
    EXPECT_EQ(headless.shell.Shows()[1].owner, u"frmBrowser");
}

TEST(EndProgram, NothingRunsAfterTheEnd) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    Timer Timer3{form, u"Timer3"};
    int ticks = 0, unloads = 0;
    Timer3.onTimer = [&] { ++ticks; };
    form.onUnload = [&](bool&) { ++unloads; };
    form.Show();
    Timer3.SetInterval(1000);
    // The 5000 ms waited next would be enough for five ticks of this timer. Ending the program
    // stops it and also skips the form's unload event.
    headless.shell.EndProgram();
    headless.driver.Wait(5000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(headless.shell.Ended());
}

}  // namespace
