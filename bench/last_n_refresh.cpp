// The page refresh step on a page of 25 spots with the list in the sorted
// state: upper case, parse, 25 rows of nine cells, sort, colours, count,
// one repaint. Once without news (the usual reload) and once with three new
// spots, which builds the batch too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/grid.h"
#include "platform/headless/platform.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"

namespace {

// Builds a viewer on the headless platform, feeds it generated list pages and times how long one
// page refresh takes. ListPage makes the HTML, Viewer wires the grid, the announcements and the
// refresh step together, and Around fills the remaining interfaces with empty answers so that
// their work stays out of the figures. Both benchmarks drive the same ClusterPageCompleted call;
// they differ in whether the list already holds the spots of the page.
class MainWindow : public platform::Form {
public:
    explicit MainWindow(platform::Shell& shell) : Form(shell, u"frmBrowser") { Move(0, 0, 15000, 9000); }
    platform::MenuItem fwLast10{*this, u"fwLast10", u"転送ｳｨﾝﾄﾞｳ=Last 10"};
    platform::MenuItem hlwind{*this, u"hlwind", u"Hamlog用Dataウィンドウの表示(&H)"};
    platform::Frame Frame2{*this, u"Frame2"};
    platform::Grid MSFlexGrid1{*this, u"MSFlexGrid1"};
};

// Rows differ only in their serial, so the serial alone tells one spot from another. For newest
// 240330 the loop writes 240330 down to 240306, 25 rows with the newest first.
std::u16string ListPage(long long newest) {
    std::u16string page = u"<TABLE class=list width=100%>\n";
    for (long long serial = newest; serial > newest - 25; --serial) {
        const std::u16string id = common::ToText(serial);
        page += u"<TR class=spot><TD nowrap><LINESTART><!--" + id +
                u"--></LINESTART><DATE>2026/12/20</DATE><TIME>13:45</TIME>12/20 13:45</TD><TD "
                u"align=right><FREQ>7025.0</FREQ>7025.0</TD><TD><CALLSIGNTO>JA1ABC</CALLSIGNTO><A "
                u"href=\"/search.asp?call=JA1ABC\">JA1ABC</A></TD><TD><QTH>100101</QTH>100101</TD>"
                u"<TD><QTHNAME>千代田区丸の内</QTHNAME>千代田区丸の内</TD><TD><MODE>CW</MODE>CW</TD><TD>"
                u"<COMMENTS>5NN TNX</COMMENTS>5NN TNX</TD><TD><CALLSIGNFROM>JH1XYZ</CALLSIGNFROM>"
                u"JH1XYZ<LINEEND></TD></TR>\n";
    }
    return page + u"</TABLE>\n";
}

// The main window and the watch around the list; the watch counts the batch.
struct Around : viewer::LastNWindow, viewer::FilePlayer, viewer::SpotWatch, viewer::RoadsideLookup,
                viewer::UpdateSoundChoice, viewer::PageHealth {
    // Borrowed from the running benchmark. While it is null, as during the fills in Viewer's
    // constructor, RunWatch drops the count.
    std::size_t* batch = nullptr;
    void LayoutMainWindow() override {}
    void SizeBrowser() override {}
    void ReloadPage() override {}
    void RefreshFromLastPage() override {}
    void PlayFile(std::u16string_view) override {}
    std::optional<std::u16string> UpdateSoundFile() const override { return std::nullopt; }
    void PageCompleted(const viewer::PageReport&) override {}
    void RunWatch(const std::vector<viewer::SpotRecord>& spots) override {
        if (batch != nullptr) *batch = spots.size();
    }
    bool HitWindowOpen() const override { return false; }
    bool DataFileExists() const override { return false; }
    std::u16string LocationCodeOf(const std::u16string& name) override { return name; }
};

// The member order matters: each member is built from those above it, and refresh keeps working
// with lastN, announcements and around for as long as the viewer lives.
struct Viewer {
    platform::headless::HeadlessPlatform hp;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk_bench_last_n";
    // The comma expression creates the folder before the store receives its path; a folder that
    // already exists is no error.
    common::SettingsStore store{(std::filesystem::create_directories(dir), dir.u16string()),
                                std::u16string(common::kViewerSettingsFile)};
    MainWindow main{hp.shell};
    viewer::Announcements announcements{hp.shell, main, store, dir.u16string()};
    Around around;
    // Only the second of the five menu slots is filled.
    viewer::LastNGrid lastN{main,  main.MSFlexGrid1, main.Frame2, {nullptr, &main.fwLast10, nullptr, nullptr, nullptr},
                            main.hlwind, store, hp.clipboard, announcements, around};
    viewer::PageRefresh refresh{{lastN, announcements, around, around, around, around, around, hp.shell}};
    const std::u16string page = ListPage(240330);

    Viewer() {
        main.Show();
        lastN.SetupLastNGrid(false);
        refresh.ClusterPageCompleted(page, std::nullopt);  // the quiet first fill
        refresh.ClusterPageCompleted(page, std::nullopt);
    }
    ~Viewer() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void Report(benchmark::State& state, const Viewer& v) {
    // size() counts UTF-16 units, hence the factor of two bytes. Only the page of the timed call
    // counts, once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(v.page.size() * sizeof(char16_t)));
}

void BM_RefreshLastN_NoNews(benchmark::State& state) {
    Viewer v;
    for (auto _ : state) {
        v.refresh.ClusterPageCompleted(v.page, std::nullopt);
    }
    Report(state, v);
}

void BM_RefreshLastN_ThreeNew(benchmark::State& state) {
    Viewer v;
    std::size_t batch = 0;
    // Set after the constructor, so the setup fills leave no count behind.
    v.around.batch = &batch;
    // Between the timed refreshes, a page three spots older makes the
    // list's newest spot 240327 again.
    const std::u16string older = ListPage(240327);
    // The two pages share 240306 to 240327, so each timed call brings 240328, 240329 and 240330 as
    // news. Without the untimed step back, only the first iteration would have any.
    for (auto _ : state) {
        state.PauseTiming();
        v.refresh.ClusterPageCompleted(older, std::nullopt);
        state.ResumeTiming();
        v.refresh.ClusterPageCompleted(v.page, std::nullopt);
    }
    // RunWatch overwrites the count, so this is the size of the last batch, not a sum over the
    // iterations.
    state.counters["batch"] = static_cast<double>(batch);
    Report(state, v);
}

}  // namespace

BENCHMARK(BM_RefreshLastN_NoNews);
BENCHMARK(BM_RefreshLastN_ThreeNew);
