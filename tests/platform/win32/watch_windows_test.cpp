// The watch settings dialog and the hit window on the Windows shell: native
// boxes, ticks and menu commands reach the models; the hit window is
// topmost without minimise or maximise box.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/settings_store.h"
#include "platform/headless/platform.h"
#include "platform/win32/units.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/watch.h"

namespace {

using platform::win32::testing::MenuText;
using platform::win32::Win32Shell;
using platform::win32::testing::MenuId;
using platform::win32::testing::PumpUntil;

// A bare main window for the fixture: the dialog is opened on it and writes to its status bar, and
// the mail alert is built with it too.
class MainForm : public platform::Form {
public:
    explicit MainForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {}
    platform::StatusBar StatusBar1{*this, u"StatusBar1", 5};
};

// Joins the real Win32Shell with headless dialogs, media and environment, so windows and controls
// are native while message boxes and sounds are only recorded. Members are built from top to
// bottom and many take references to earlier ones, such as watch to mail, sound and hitWindow, so
// their order must be kept.
class Win32WatchWindows : public ::testing::Test {
protected:
    Win32WatchWindows() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = platform::win32::FromWide(std::wstring(temp) + L"zelk watch " + std::to_wstring(GetCurrentProcessId()));
        // The cast relies on wchar_t being 16 bits wide on Windows, the same as char16_t.
        CreateDirectoryW(reinterpret_cast<const wchar_t*>(folder_.c_str()), nullptr);
        hp.environment.programFolder = folder_;
        main.Show();
    }
    ~Win32WatchWindows() override {
        // The dialog goes first because it was handed references to the other members; the forms
        // are unloaded while the shell still exists.
        dialog.reset();
        hitWindow.Unload();
        main.Unload();
        // RemoveDirectoryW only removes an empty folder, so the settings file has to be deleted
        // before it.
        DeleteFileW(reinterpret_cast<const wchar_t*>((folder_ + u"\\Zelk.INI").c_str()));
        RemoveDirectoryW(reinterpret_cast<const wchar_t*>(folder_.c_str()));
    }
    // The reference stays valid until the next call, which replaces the dialog, or until the
    // fixture is destroyed.
    viewer::MAILcfg& Open() {
        dialog = std::make_unique<viewer::MAILcfg>(viewer::MAILcfg::Collaborators{
            shell, settings, alert, watch, sound, hp.dialogs, hp.environment, hp.windows, main.StatusBar1, false});
        dialog->Open(main);
        return *dialog;
    }

    std::u16string folder_;
    platform::headless::HeadlessPlatform hp;
    Win32Shell shell;
    common::SettingsStore settings{folder_, u"Zelk.INI"};
    viewer::WatchSettings alert;
    MainForm main{shell};
    viewer::SoundPlayer sound{hp.media, hp.dialogs, shell};
    viewer::MailAlert mail{hp.environment, hp.windows, hp.dialogs, shell, main};
    viewer::TolpMSG hitWindow{shell, settings, alert, sound};
    viewer::Watch watch{{alert, hp.dialogs, shell, mail, sound, hitWindow, folder_, false, {}}};
    std::unique_ptr<viewer::MAILcfg> dialog;
};

TEST_F(Win32WatchWindows, TheDialogsControlsAndMenusWorkNatively) {
    viewer::MAILcfg& d = Open();
    HWND window = shell.NativeWindowOf(d);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::win32::WindowTextOf(window), L"待ち受け設定");
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    // Without "-L" or "-M" the list box is not there.
    EXPECT_FALSE(IsWindowVisible(shell.NativeControl(d.Check9)));

    // BM_CLICK makes the native button act as if clicked, and SendMessageW returns only after it
    // is handled, so the model can be checked on the next line.
    SendMessageW(shell.NativeControl(d.Option1(1)), BM_CLICK, 0, 0);
    EXPECT_EQ(alert.alertMode, viewer::AlertMode::Sound);
    SendMessageW(shell.NativeControl(d.Check11), BM_CLICK, 0, 0);
    EXPECT_EQ(alert.soundLoop, 1);
    // The headless media has no audio CD here, so the tick does not hold: one message appears, the
    // box is unticked again and the label reports empty.
    SendMessageW(shell.NativeControl(d.Check10), BM_CLICK, 0, 0);
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, u"音楽CDをSetしてください");
    EXPECT_EQ(SendMessageW(shell.NativeControl(d.Check10), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(platform::win32::WindowTextOf(shell.NativeControl(d.Label8)), L"空！");
    // The CD check label has its single border; the other labels have none.
    EXPECT_NE(GetWindowLongW(shell.NativeControl(d.Label8), GWL_STYLE) & SS_SUNKEN, 0);
    EXPECT_EQ(GetWindowLongW(shell.NativeControl(d.Label1), GWL_STYLE) & SS_SUNKEN, 0);

    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MenuText(bar, 0), L"設定完了（閉)");
    EXPECT_EQ(MenuText(bar, 1), L"お知らせツールの設定");
    d.Text1.SetText(u"50");
    // A WM_COMMAND with a high word of 0 is what Windows sends for a menu choice, so this stands
    // for picking the first entry of the bar, which accepts the settings and closes the dialog.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(MenuId(bar, 0), 0), 0);
    PumpUntil(shell, [&] { return !d.IsLoaded(); });
    EXPECT_FALSE(d.IsLoaded());
    // The band typed as 50 is stored with a point added, as 50.
    EXPECT_EQ(watch.SingleCondition().band, u"50.");
    // The earlier clicks come back from the settings store: the option button as Sound, the loop
    // tick as 1.
    EXPECT_EQ(settings.ReadSetting(u"MailConfig", u"Chkout"), u"Sound");
    EXPECT_EQ(settings.ReadSetting(u"MailConfig", u"Soundloop"), u"1");
}

TEST_F(Win32WatchWindows, TheHitWindowIsTopmostAndShowsTheHits) {
    alert.alertMode = viewer::AlertMode::Sound;
    // The file has to be known to the headless media before the watch runs, so that the hit can
    // start it and the last check finds it playing.
    hp.media.AddFile(u"C:\\Sound\\Hit.wav", u"C:\\Sound\\Hit.wav", 2000);
    alert.hitSoundFile = u"C:\\Sound\\Hit.wav";
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    // One record that meets the condition is enough for the watch to open the hit window itself;
    // the test never shows it.
    watch.RunWatch({viewer::SpotRecord{u"2026/12/20 12:30", u"7025", u"JA1ABC", u"1001", u"千代田区", u"CW", {}, {}, {}, false}});
    HWND window = shell.NativeWindowOf(hitWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The mask keeps both style bits, so the result is 0 only if neither box is there.
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(platform::win32::WindowTextOf(window), L"JA1ABC 7025");
    // The line is put together from the record: only the time of 2026/12/20 12:30, then call,
    // frequency, mode, place and 1001.
    EXPECT_EQ(platform::win32::WindowTextOf(shell.NativeControl(hitWindow.Text1)), L"12:30 JA1ABC 7025 CW 千代田区 1001");
    EXPECT_NE(GetWindowLongW(shell.NativeControl(hitWindow.Label1), GWL_STYLE) & SS_SUNKEN, 0);
    EXPECT_TRUE(hp.media.Playing(u"C:\\Sound\\Hit.wav"));
}

}  // namespace
