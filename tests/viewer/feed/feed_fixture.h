/*
 * Builds the part of the viewer around the Last-N list on the headless platform, for tests that
 * feed it whole pages. FeedFixture joins real list, announcement, sound and refresh objects to a
 * cut-down main window, and ListCollaborators stands in for the rest. A page given to Complete
 * goes to PageRefresh, which reaches the others through the references it was built with; what
 * comes back out is recorded in counters and vectors. Tests that need the list call StartUp before
 * their first page. The member order matters, since later members are built from earlier ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/headless/platform.h"
#include "tests/support/spot_rows.h"
#include "tests/support/temp_folder.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/update_sound.h"

namespace feed_test {

// The part of the main window the Last-N list lives in.
class MainWindow : public platform::Form {
public:
    // Runs after all the controls below are built, so the grid can be put into the frame here. The
    // size is a fixed starting point for layout checks.
    explicit MainWindow(platform::Shell& shell) : Form(shell, u"frmBrowser") {
        MSFlexGrid1.SetContainer(&Frame2);
        hlwind.SetChecked(true);
        Move(0, 0, 15000, 9000);
    }
    // Declared ahead of its items, because they are built in declaration order and take its
    // address as their parent.
    platform::MenuItem settingsMenu{*this, u"settingsMenu", u"設定(&M)"};
    platform::MenuItem fwLast05{*this, u"fwLast05", u"転送ｳｨﾝﾄﾞｳ=Last 5", &settingsMenu};
    platform::MenuItem fwLast10{*this, u"fwLast10", u"転送ｳｨﾝﾄﾞｳ=Last 10", &settingsMenu};
    platform::MenuItem fwLast15{*this, u"fwLast15", u"転送ｳｨﾝﾄﾞｳ=Last 15", &settingsMenu};
    platform::MenuItem fwLast20{*this, u"fwLast20", u"転送ｳｨﾝﾄﾞｳ=Last 20", &settingsMenu};
    platform::MenuItem fwLast25{*this, u"fwLast25", u"転送ｳｨﾝﾄﾞｳ=Last 25", &settingsMenu};
    platform::MenuItem hlwind{*this, u"hlwind", u"Hamlog用Dataウィンドウの表示(&H)", &settingsMenu};
    platform::MenuItem beepoff{*this, u"beepoff", u"鳴らさない", &settingsMenu};
    platform::MenuItem sndon{*this, u"sndon", u"鳴らす(サウンド）", &settingsMenu};
    platform::MenuItem setSound5{*this, u"setSound5", u"サウンド設定", &settingsMenu};
    platform::MenuItem Sound_Test5{*this, u"Sound_Test5", u"サウンド試聴", &settingsMenu};
    platform::MenuItem Sound_TestStop{*this, u"Sound_TestStop", u"サウンド停止", &settingsMenu};
    platform::Frame Frame2{*this, u"Frame2"};
    platform::Grid MSFlexGrid1{*this, u"MSFlexGrid1", 2, 2};
    platform::CommandButton other{*this, u"other", u"other"};

    // In rising order: index 0 is the item for 5 rows and index 4 the one for 25.
    std::array<platform::MenuItem*, 5> NItems() {
        return {&fwLast05, &fwLast10, &fwLast15, &fwLast20, &fwLast25};
    }
};

// One spot record of a list page, upper-cased as the page pipeline hands it on.
inline std::u16string SpotRow(long long serial, std::u16string_view code = u"1001",
                              std::u16string_view time = u"12:00") {
    // The serial is also asked for in the comment, which lets a test tell otherwise equal rows
    // apart.
    return test_support::SpotRow({.serial = serial,
                                  .time = std::u16string(time),
                                  .freq = u" 7025.0 ",
                                  .code = std::u16string(code),
                                  .serialInComment = true});
}

using test_support::AnnouncementRow;

// Rows appear in the order given; nothing is sorted, so a test can also build a page out of order.
inline std::u16string Page(const std::vector<long long>& serials) {
    std::u16string page = u"<TABLE>\n";
    for (long long s : serials) {
        page += SpotRow(s);
    }
    return page + u"</TABLE>\n";
}

// Serials from `first` down to `last`, newest first as the site lists them.
inline std::vector<long long> Serials(long long first, long long last) {
    std::vector<long long> out;
    for (long long s = first; s >= last; --s) {
        out.push_back(s);
    }
    return out;
}

// The parts of the viewer around the list, as a test drives them: each
// call runs the test's function when it set one.
struct ListCollaborators : viewer::LastNWindow, viewer::FilePlayer, viewer::SpotWatch, viewer::RoadsideLookup,
                           viewer::PageHealth {
    // An unset function is empty and calling it would throw, so each method below tests it first.
    std::function<void()> layoutMainWindow;
    std::function<void()> reloadPage;
    std::function<void()> refreshFromLastPage;
    std::function<void(const std::u16string& path)> playFile;
    std::function<void(const std::vector<viewer::SpotRecord>& batch)> runWatch;
    std::function<bool()> hitWindowOpen;
    std::function<std::u16string(const std::u16string& name)> roadsideLookup;
    bool roadsideDataFile = false;

    void LayoutMainWindow() override {
        if (layoutMainWindow) layoutMainWindow();
    }
    void SizeBrowser() override {}
    void ReloadPage() override {
        if (reloadPage) reloadPage();
    }
    void RefreshFromLastPage() override {
        if (refreshFromLastPage) refreshFromLastPage();
    }
    void PlayFile(std::u16string_view path) override {
        if (playFile) playFile(std::u16string(path));
    }
    void RunWatch(const std::vector<viewer::SpotRecord>& batch) override {
        if (runWatch) runWatch(batch);
    }
    // Closed unless the test has set a function that says otherwise.
    bool HitWindowOpen() const override { return hitWindowOpen && hitWindowOpen(); }
    bool DataFileExists() const override { return roadsideDataFile; }
    // Without a function the name comes back unchanged.
    std::u16string LocationCodeOf(const std::u16string& name) override {
        return roadsideLookup ? roadsideLookup(name) : name;
    }
    // Keeps every report in order, so a test can check what the health side was told about each
    // page.
    void PageCompleted(const viewer::PageReport& page) override { pages.push_back(page); }
    std::vector<viewer::PageReport> pages;
};

struct FeedFixture : ::testing::Test {
    platform::headless::HeadlessPlatform hp;
    // A fresh folder for each test, made before the store and the objects that take its path, so
    // no settings carry over from another test.
    std::filesystem::path dir = test_support::FreshFolder("zelk_feed_");
    std::u16string folder = dir.u16string();
    common::SettingsStore store{folder, std::u16string(common::kViewerSettingsFile)};
    MainWindow main{hp.shell};
    viewer::Announcements announcements{hp.shell, main, store, folder};
    // Passed by reference to the list and the refresh below while its functions are still empty;
    // the constructor body fills them in once everything exists.
    ListCollaborators around;
    viewer::LastNGrid lastN{main,  main.MSFlexGrid1, main.Frame2, main.NItems(), main.hlwind, store, hp.clipboard,
                            announcements, around};
    viewer::SoundPlayer player{hp.media, hp.dialogs, hp.shell};
    viewer::UpdateSound updateSound{{main.beepoff, main.sndon, main.setSound5, main.Sound_Test5, main.Sound_TestStop},
                                    main, store, player, hp.dialogs, folder};
    // `around` appears several times because it implements several of the interfaces the refresh
    // needs.
    viewer::PageRefresh refresh{{lastN, announcements, around, around, updateSound, around, around, hp.shell}};
    platform::Grid& grid = main.MSFlexGrid1;

    int layouts = 0;
    int reloads = 0;
    std::vector<std::u16string> played;
    std::vector<std::vector<viewer::SpotRecord>> batches;

    FeedFixture() {
        // Counts the call and then really lays out the grid, so sizes stay right after a change
        // that asks for a new layout.
        around.layoutMainWindow = [this] {
            ++layouts;
            lastN.LayoutGridAndFrame();
        };
        // Only counted: no page arrives until the test calls Complete itself.
        around.reloadPage = [this] { ++reloads; };
        around.playFile = [this](const std::u16string& path) { played.push_back(path); };
        around.runWatch = [this](const std::vector<viewer::SpotRecord>& batch) { batches.push_back(batch); };
        // Closes the loop: a request to refresh from the last page goes back into the real refresh
        // object, which works again on the page it has.
        around.refreshFromLastPage = [this] { refresh.RefreshFromLastPage(); };
        announcements.SetSiteAddress(u"http://cluster.test");
    }
    ~FeedFixture() override {
        // Closed while the shell and the main window still exist; the members go only after this
        // body.
        announcements.CloseWindow();
        std::error_code ignored;
        // The error_code form reports a failure instead of throwing, which must not happen in a
        // destructor.
        std::filesystem::remove_all(dir, ignored);
    }

    // Start-up as the main window runs it: N, then the grid's set-up (on a
    // window already shown, so its client area stays as the rules saw it).
    void StartUp() {
        main.Show();
        lastN.ReadLastN();
        // Comes after ReadLastN, as the grid is set up for the N read there.
        lastN.SetupLastNGrid(false);
    }
    // A completed cluster page, as the main window hands it on.
    void Complete(const std::u16string& page) { refresh.ClusterPageCompleted(page, std::nullopt); }
    // The update sound's setting as stored and read at start-up.
    void StoreUpdateSound(std::u16string_view beepOn, std::u16string_view file = {}) {
        store.WriteSetting(u"WWWBeep", u"WWWBeepon", beepOn);
        // An empty name writes nothing, so the file setting stays as it was.
        if (!file.empty()) store.WriteSetting(u"WAVPOS", u"WAVFPOS5", file);
        // The sound object was built before these writes, so it has to read the settings again to
        // see them.
        updateSound.ReadSettings();
    }
    std::vector<std::u16string> Column(int col) const {
        std::vector<std::u16string> out;
        // Row 0 is the heading and is skipped, so element 0 of the result is grid row 1. The last
        // data row is included.
        for (int row = 1; row <= viewer::kLastNDataRows; ++row) {
            out.push_back(grid.TextMatrix(row, col));
        }
        return out;
    }
};

}  // namespace feed_test
