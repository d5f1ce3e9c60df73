#pragma once

// What the end-to-end tests of the roads share on Linux: the programs as a
// user has them (zelk and quillet copied side by side into a folder of their
// own, with their settings files), the stand-ins as separate processes, all
// on one private session bus and one X display of the test's own, and real
// input through that display (xdotool types and clicks as a user does).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session_bus.h"

namespace e2e {

// Call first in main(): re-runs the test program on an X display of its own
// (xvfb-run), so the clicks and keys of parallel tests never cross, and then
// inside its own dbus-run-session.
void RunOnOwnDisplayAndBus(int argc, char** argv);

// Waits until `done` holds, looking every 100 ms; the result is `done()`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

// A picture of the whole screen, 8-bit RGB.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    struct Point {
        int x, y;
    };
    struct Band {
        int left, top, right, bottom;
        Point Middle() const { return {(left + right) / 2, (top + bottom) / 2}; }
    };
    // The first band of rows (top down) that holds at least `minRun`
    // neighbouring pixels of colour #RRGGBB; nullopt when none.
    std::optional<Band> FindBand(unsigned colour, int minRun = 100) const;
    // How many pixels inside `band` are ink: black or blue text.
    int InkPixels(const Band& band) const;
    // True when the pixels inside `band` differ from those of `other`.
    bool Differs(const Screenshot& other, const Band& band) const;
    bool SavePng(const std::string& path) const;  // through ImageMagick
};

// The test's X display: top-level windows by their process and title, the
// screen's picture, and the window manager's close message.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A mapped top-level window of process `pid` (0: of any process) whose
    // title contains `title` (UTF-8); 0 when there is none.
    unsigned long FindWindow(int pid, const std::string& title) const;
    // Waits for it to appear.
    unsigned long AwaitWindow(int pid, const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;
    bool IsMapped(unsigned long window) const;
    std::string Title(unsigned long window) const;
    // The process that made the window (its _NET_WM_PID); 0 when unknown.
    int ProcessOf(unsigned long window) const;
    Screenshot Shoot() const;
    // What a click on the close box makes the window manager send: the
    // WM_DELETE_WINDOW client message.
    void CloseBox(unsigned long window) const;

private:
    void* display_;
};

// Real input through the display (xdotool): keys as xdotool names them,
// blank-separated ("alt+p", "alt+g Down Return"), text typed key by key,
// clicks at a point.
void Focus(unsigned long window);
void Keys(const std::string& keys);
void Type(const std::string& text);
void DoubleClick(int x, int y);
void Click(int x, int y);

// True once the process has ended (gone, or a zombie its parent has not yet reaped).
bool HasEnded(int pid);

// The whole text of a file, empty when there is none.
using bus_test::ReadFile;

// One test's stage: a folder with the programs and their settings, the
// stand-ins and the programs as child processes (ended, by their process
// id, when the stage goes).
// The stage also holds an unlocked keyring of its own (the desktop's Secret
// Service, in the stage's home folder) on the test's bus, so the password
// quillet stores goes to a real credential store and no keyring prompt
// waits for a user.
class Stage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    const std::string& Base() const { return base_; }
    Display& Screen() { return *display_; }

    // The stand-in site: no traffic of its own, list pages without refresh
    // (the tests reload by the viewer's own key), posts accepted with the
    // test's password.
    void StartSite();
    // The stand-in logbook on the bus, keeping its record in logbook-record.txt.
    void StartLogbook();
    std::string LogbookRecordPath() const { return PathOf("logbook-record.txt"); }

    // Zelk.INI as the user left it: the site's list page as start address,
    // the window at the top left, the Last-N frame shown, then `more` lines.
    void WriteZelkSettings(const std::string& more = {});
    // zelk from its folder, with `arguments`; its main window on the screen
    // and the first page in its grid.
    void StartZelk(const std::vector<std::string>& arguments = {});
    bus_test::ChildProcess& Zelk() { return *zelk_; }
    unsigned long ZelkWindow() const { return zelkWindow_; }
    // Opens quillet with zelk's "Post Info(&P)" key, as a user does; its window.
    unsigned long OpenQuillet();

    // Reloads zelk's page with its menu key, as a user does ("手動 リロード(&R)"),
    // and waits until the grid's first rows are drawn anew.
    void ReloadZelk();
    // Waits until zelk shows a new (green) row and gives the middle of the
    // first one (the selected row 1 shows the selection's colours instead).
    std::optional<Screenshot::Point> AwaitNewRow(std::chrono::milliseconds limit = std::chrono::seconds(30));

    // Keeps a picture of the screen beside the test's output (a failing
    // road is easier to read with it).
    void KeepScreenshot(const std::string& name);

private:
    std::string folder_;
    std::string base_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<bus_test::ChildProcess> keyring_;
    std::unique_ptr<bus_test::ChildProcess> site_;
    std::unique_ptr<bus_test::ChildProcess> logbook_;
    std::unique_ptr<bus_test::ChildProcess> zelk_;
    unsigned long zelkWindow_ = 0;
};

}  // namespace e2e
