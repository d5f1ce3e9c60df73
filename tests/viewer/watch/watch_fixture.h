/*
 * Builds a complete watch on the headless platform for the tests in this folder. A test fills in
 * the alert settings and a condition or a list file, calls RunWatch with made-up spots, and then
 * reads the outcome from the log file, the message boxes, the hit window or the recorded media
 * calls. Settings, list and log share one fresh folder per test, and the log clock stands still,
 * so expected texts can be written out in full.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/settings_store.h"
#include "platform/headless/platform.h"
#include "tests/support/temp_folder.h"
#include "viewer/watch/watch.h"

namespace watch_test {

// The call comes first here, unlike in the record, and the mode is fixed to CW.
inline viewer::SpotRecord Spot(std::u16string call, std::u16string freq = u"7025", std::u16string time = u"2026/12/20 12:34",
                            std::u16string code = u"1001", std::u16string qthName = u"千代田区") {
    return viewer::SpotRecord{std::move(time), std::move(freq), std::move(call), std::move(code), std::move(qthName), u"CW", {}, {}, {}, false};
}

// The main window's part the watch needs: its handle and the status bar.
class MainWindow : public platform::Form {
public:
    // StatusBar1 is declared below but already built when this body runs.
    explicit MainWindow(platform::Shell& shell) : Form(shell, u"frmBrowser") { StatusBar1.SetPanelVisible(5, false); }
    platform::StatusBar StatusBar1{*this, u"StatusBar1", 5};
};

// The watch with its alerts on the headless facilities: a main window to
// send from, the settings file, the player, the hit window and the mail.
class WatchTest : public ::testing::Test {
protected:
    // An empty command line leaves the hit log off; tests that expect a log pass -M.
    WatchTest() : WatchTest(u"") {}
    explicit WatchTest(std::u16string commandLine)
        : folder_(test_support::FreshFolder("zelk_watch_")),
          settings(folder_.u16string(), u"Zelk.INI"),
          mail(hp.environment, hp.windows, hp.dialogs, hp.shell, mainWindow, std::chrono::milliseconds(0)),
          hitWindow(hp.shell, settings, alert, sound),
          watch({alert, hp.dialogs, hp.shell, mail, sound, hitWindow, folder_.u16string(),
                 viewer::HitLogModeOf(commandLine), [] { return viewer::LogTime{2026, 12, 20, 21, 7}; }}) {
        // Must point at the folder that the settings and the watch were given.
        hp.environment.programFolder = folder_.u16string();
        mainWindow.Show();
        hp.media.AddFile(u"C:\\Sound\\Hit.wav", u"C:\\Sound\\Hit.wav", 3000);
        alert.hitSoundFile = u"C:\\Sound\\Hit.wav";
    }
    // The window is unloaded while the folder still exists, because closing it stores its position
    // in the settings there. The error code overload keeps a failed removal from throwing out of
    // the destructor.
    ~WatchTest() override {
        hitWindow.Unload();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Replaces any earlier list. Binary mode keeps the line ends as the test wrote them, and the
    // temporary stream is closed before a run reads the file.
    void WriteWatchList(std::u16string_view text) {
        std::ofstream(folder_ / "MachiList.txt", std::ios::binary) << common::EncodeCp932(text);
    }
    // No value means the log couldn't be read, which the tests take as never written.
    std::optional<std::u16string> HitLog() const {
        const auto bytes = common::ReadWholeFile(folder_ / "Zelkhlt_dat.TXT");
        if (!bytes) return std::nullopt;
        return common::DecodeCp932(*bytes);
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const auto& box : hp.dialogs.Messages()) texts.push_back(box.text);
        return texts;
    }
    // ReadSetting answers a missing key with the section name, so that answer is turned into no
    // value here.
    std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) const {
        std::u16string value = settings.ReadSetting(section, key);
        if (value == section) return std::nullopt;
        return value;
    }
    const std::filesystem::path& Folder() const { return folder_; }

    // Members are built in this order, whatever the initializer list says: the platform and the
    // folder must precede what uses them, and are destroyed last.
    platform::headless::HeadlessPlatform hp;
    std::filesystem::path folder_;
    MainWindow mainWindow{hp.shell};
    common::SettingsStore settings;
    viewer::WatchSettings alert;
    viewer::SoundPlayer sound{hp.media, hp.dialogs, hp.shell};
    viewer::MailAlert mail;
    viewer::TolpMSG hitWindow;
    viewer::Watch watch;
};

}  // namespace watch_test
