// The Last-N grid on the Qt shell: the repaint that shows a refresh.
//
// - GridRepaintOfARefresh: each iteration refreshes the list from a page
//   with one new spot (every row moves down by one, the top row is new), as
//   the site's page refresh brings it, then repaints the grid's cells; the
//   time is the cell area's paint event alone (`cells` counts the cells
//   drawn). With all 25 rows shown, the most a refresh paints.
// - GridRepaintUnchanged: the same repaint with nothing changed since the
//   last one (an expose, a scroll back).
//
// Run it on a display (xvfb-run -a build/linux-release/bench/qt/bench_grid_on_qt).
// Its instructions, for a busy machine:
//   bench/instructions-per-call build/linux-release/bench/qt/bench_grid_on_qt GridRepaintOfARefresh '*TimedPaint::Paint*'
// (run that under xvfb-run -a too).
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTableView>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/shell.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/settings_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

class MainWindow : public platform::Form {
public:
    // The grid inside its frame, as the viewer's main window holds it.
    explicit MainWindow(platform::Shell& shell) : Form(shell, u"frmBrowser") {
        Move(0, 0, 15000, 10500);
        MSFlexGrid1.SetContainer(&Frame2);
    }
    platform::MenuItem fwLast05{*this, u"fwLast05", u"転送ｳｨﾝﾄﾞｳ=Last 5"};
    platform::MenuItem fwLast10{*this, u"fwLast10", u"転送ｳｨﾝﾄﾞｳ=Last 10"};
    platform::MenuItem fwLast15{*this, u"fwLast15", u"転送ｳｨﾝﾄﾞｳ=Last 15"};
    platform::MenuItem fwLast20{*this, u"fwLast20", u"転送ｳｨﾝﾄﾞｳ=Last 20"};
    platform::MenuItem fwLast25{*this, u"fwLast25", u"転送ｳｨﾝﾄﾞｳ=Last 25"};
    platform::MenuItem hlwind{*this, u"hlwind", u"Hamlog用Dataウィンドウの表示(&H)"};
    platform::Frame Frame2{*this, u"Frame2"};
    platform::Grid MSFlexGrid1{*this, u"MSFlexGrid1"};
};

// A list page of 25 spots, the newest first; each spot's fields follow from
// its serial, so a page one serial on shows every spot one row lower.
std::u16string ListPage(long long newest) {
    static const char16_t* const kPlaces[] = {u"千代田区", u"横浜市港北区", u"札幌市中央区", u"那覇市", u"富士宮市"};
    static const char16_t* const kModes[] = {u"CW", u"SSB", u"FM", u"FT8", u"RTTY"};
    std::u16string page = u"<TABLE class=list width=100%>\n";
    for (long long serial = newest; serial > newest - 25; --serial) {
        const std::u16string id = common::ToText(serial);
        const std::u16string call = u"JA" + common::ToText(serial % 10) + u"Z" + common::ToText(serial % 97 + 100);
        const std::u16string minute = common::ToText(10 + serial % 50);
        const std::u16string freq = common::ToText(7000 + serial % 300) + u".0";
        const std::size_t k = static_cast<std::size_t>(serial % 5);
        page += u"<TR class=spot><TD nowrap><LINESTART><!--" + id + u"--></LINESTART><DATE>2026/12/20</DATE><TIME>13:" +
                minute + u"</TIME></TD><TD><FREQ>" + freq + u"</FREQ></TD><TD><CALLSIGNTO>" + call +
                u"</CALLSIGNTO></TD><TD><QTH>1" + common::ToText(serial % 90000 + 10000) + u"</QTH></TD><TD><QTHNAME>" +
                kPlaces[k] + u"</QTHNAME></TD><TD><MODE>" + kModes[k] + u"</MODE></TD><TD><COMMENTS>5NN TNX QSO #" + id +
                u" GL</COMMENTS></TD><TD><CALLSIGNFROM>JH1X" + common::ToText(serial % 89 + 10) +
                u"</CALLSIGNFROM><LINEEND></TD></TR>\n";
    }
    return page + u"</TABLE>\n";
}

struct Around : viewer::LastNWindow, viewer::FilePlayer, viewer::SpotWatch, viewer::RoadsideLookup,
                viewer::UpdateSoundChoice, viewer::PageHealth {
    void LayoutMainWindow() override {}
    void SizeBrowser() override {}
    void ReloadPage() override {}
    void RefreshFromLastPage() override {}
    void PlayFile(std::u16string_view) override {}
    std::optional<std::u16string> UpdateSoundFile() const override { return std::nullopt; }
    void PageCompleted(const viewer::PageReport&) override {}
    void RunWatch(const std::vector<viewer::SpotRecord>&) override {}
    bool HitWindowOpen() const override { return false; }
    bool DataFileExists() const override { return false; }
    std::u16string LocationCodeOf(const std::u16string& name) override { return name; }
};

// Times each paint event of a widget: from its start to the end of the
// widget's own drawing.
class TimedPaint : public QObject {
public:
    explicit TimedPaint(QWidget* widget) { widget->installEventFilter(this); }
    double lastUs = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || inside_) return false;
        inside_ = true;
        const Clock::time_point start = Clock::now();
        Paint(watched, event);
        lastUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        inside_ = false;
        ++paints;
        return true;
    }

private:
    // The widget's own paint, out of line so that its instructions can be
    // counted per paint.
    [[gnu::noinline]] static void Paint(QObject* watched, QEvent* event) { QCoreApplication::sendEvent(watched, event); }

    bool inside_ = false;
};

struct GridOnQt {
    platform::qt::QtShell shell;
    platform::qt::QtClipboard clipboard;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelk_bench_grid_on_qt";
    common::SettingsStore store{(std::filesystem::create_directories(dir), dir.u16string()),
                                std::u16string(common::kViewerSettingsFile)};
    MainWindow main{shell};
    viewer::Announcements announcements{shell, main, store, dir.u16string()};
    Around around;
    std::unique_ptr<viewer::LastNGrid> lastN;
    std::unique_ptr<viewer::PageRefresh> refresh;
    QTableView* view = nullptr;
    std::unique_ptr<TimedPaint> timed;
    long long newest = 240330;

    GridOnQt() {
        store.WriteSetting(viewer::keys::kZelkcfg, viewer::keys::kLastQty, u"25");
        lastN = std::make_unique<viewer::LastNGrid>(
            main, main.MSFlexGrid1, main.Frame2,
            std::array<platform::MenuItem*, 5>{&main.fwLast05, &main.fwLast10, &main.fwLast15, &main.fwLast20, &main.fwLast25}, main.hlwind, store,
            clipboard, announcements, around);
        refresh = std::make_unique<viewer::PageRefresh>(
            viewer::PageRefresh::Collaborators{*lastN, announcements, around, around, around, around, around, shell});
        lastN->ReadLastN();
        main.Show();
        lastN->SetupLastNGrid(false);
        refresh->ClusterPageCompleted(ListPage(newest), std::nullopt);  // the quiet first fill
        refresh->ClusterPageCompleted(ListPage(newest), std::nullopt);
        view = qobject_cast<QTableView*>(shell.ControlWidget(main.MSFlexGrid1));
        timed = std::make_unique<TimedPaint>(view->viewport());
        Settle();
    }
    ~GridOnQt() {
        timed.reset();
        refresh.reset();
        lastN.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void Settle() {
        shell.FlushPaints();
        QCoreApplication::processEvents();
    }
    // The cells' paint, now; its time in microseconds.
    double Repaint() {
        view->viewport()->repaint();
        return timed->lastUs;
    }
    int CellsShown() const {
        const QRect area = view->viewport()->rect();
        int cells = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int col = 0; col < view->model()->columnCount(); ++col) {
                if (!view->isColumnHidden(col) && area.intersects(view->visualRect(view->model()->index(row, col)))) ++cells;
            }
        }
        return cells;
    }
};

// Made at the first benchmark, ended before the application.
std::unique_ptr<GridOnQt> grid;

GridOnQt& Grid() {
    if (!grid) grid = std::make_unique<GridOnQt>();
    return *grid;
}

void BM_GridRepaintOfARefresh(benchmark::State& state) {
    GridOnQt& g = Grid();
    for (auto _ : state) {
        g.refresh->ClusterPageCompleted(ListPage(++g.newest), std::nullopt);
        g.Settle();
        state.SetIterationTime(g.Repaint() / 1e6);
    }
    state.counters["cells"] = g.CellsShown();
}
BENCHMARK(BM_GridRepaintOfARefresh)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_GridRepaintUnchanged(benchmark::State& state) {
    GridOnQt& g = Grid();
    g.Settle();
    for (auto _ : state) {
        state.SetIterationTime(g.Repaint() / 1e6);
    }
    state.counters["cells"] = g.CellsShown();
}
BENCHMARK(BM_GridRepaintUnchanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    grid.reset();
    return 0;
}
