// The viewer on the Qt shell with the real page engine, against the stand-in
// cluster site:
//
// - PageCompleteToGridRepaint: per reload of a list page with one new spot,
//   the engine's own time (reload to its load-finished) and ours (its
//   load-finished, through the body's HTML, OnPageComplete and the page refresh step,
//   to the end of the grid's repaint). The body's HTML is the page's own
//   report, sent by the renderer as the load ends, so its serialising falls
//   in the engine's time; `html_ms` is ours from load-finished to the
//   viewer's handler (the fetch when the report has not come), `paint_ms`
//   from the handler's end to the end of the grid's repaint, and of that
//   `grid_paint_median_ms` the grid's own paint event. Our time is the
//   benchmark's time (`ours_median_ms` its median over the pages); `ratio`
//   is ours over the engine's.
// - ResidentSizeOverAnHourOfRefreshes: the viewer's resident size (and its
//   malloc heap) after its first page and after 120 refreshes (the site's
//   30-second page refresh over one hour of the site's virtual clock, with
//   traffic), with the growth per refresh over the second half; once more
//   with the viewer's page handler left out, for the engine's own growth.
// - StartUp/*: from starting the process to zelk's first filled grid on the
//   screen, to quillet's window on the screen (started as zelk starts it),
//   and to the window of a minimal program of the same shell on the screen;
//   each reports from inside that paint (zelk's grid, quillet's and the
//   minimal program's label). `ratio` is each program's median over the
//   minimal program's.
//
// Every measurement runs in a child process, a copy of this program in a
// folder of its own (the programs keep Zelk.INI beside themselves), started
// through the same RunProgram as zelk; the child prints its figures one line
// each. Run it on a display (xvfb-run -a build/linux/bench/qt/bench_viewer_on_qt).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/deployment.h"
#include "common/text.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "platform/qt/shell.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "tests/support/standin_site.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MicrosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Measured in the child.

// Resident size in KiB from /proc/PID/status.
long ResidentKiB(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The resident size of this process's descendants (the page engine's
// renderer and its helpers).
long DescendantsResidentKiB() {
    std::map<std::string, std::string> parentOf;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string text;
            std::getline(stat, text);
            const std::size_t close = text.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(text.substr(close + 2));
            std::string state, parent;
            fields >> state >> parent;
            parentOf[entry->d_name] = parent;
        }
        closedir(proc);
    }
    const std::string self = std::to_string(getpid());
    long total = 0;
    for (const auto& [pid, parent] : parentOf) {
        for (std::string up = parent; !up.empty() && up != "0" && up != "1"; up = parentOf.count(up) ? parentOf[up] : "") {
            if (up == self) {
                total += ResidentKiB(pid);
                break;
            }
        }
    }
    return total;
}

// What this process has taken from malloc and not given back, in KiB: our
// code's and the toolkit's heap (the page engine mostly allocates apart).
long HeapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Calls `onPainted` at the end of each paint of a widget: the paint event is
// sent on inside the filter, so the clock reads after the widget has drawn.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> onPainted) : onPainted_(std::move(onPainted)) { widget->installEventFilter(this); }
    // When the paint that has just ended began.
    Clock::time_point Began() const { return began_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || inside_) return false;
        inside_ = true;
        began_ = Clock::now();
        QCoreApplication::sendEvent(watched, event);
        inside_ = false;
        onPainted_();
        return true;
    }

private:
    std::function<void()> onPainted_;
    Clock::time_point began_{};
    bool inside_ = false;
};

// Calls `onCall` as each queued call to an object begins.
class CallWatch : public QObject {
public:
    CallWatch(QObject* object, std::function<void()> onCall) : onCall_(std::move(onCall)) { object->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) onCall_();
        return false;
    }

private:
    std::function<void()> onCall_;
};

// Runs the event loop until `done` holds; false after `limitMs`.
bool Await(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The viewer as zelk runs it, watched: when the engine finished loading,
// when the viewer's page handler has run, and when the grid last painted.
class WatchedViewer {
public:
    // `engineOnly`: after the first page the viewer's page handler is left
    // out and one cell changes instead, so the engine's own share of the
    // memory shows.
    WatchedViewer(const platform::Platform& facilities, const std::string& base, bool engineOnly = false)
        : app_(facilities, common::DeploymentSettings{common::FromUtf8(base), common::FromUtf8(base + "/orvane")}) {
        platform::Browser& browser = app_.MainWindow().brwWebBrowser;
        auto viewerHandler = browser.onDownloadComplete;
        browser.onDownloadComplete = [this, viewerHandler, engineOnly] {
            htmlFetched_ = Clock::now();
            if (!engineOnly || handledPages_ == 0) {
                if (viewerHandler) viewerHandler();
            } else {
                app_.MainWindow().MSFlexGrid1.SetTextMatrix(1, 0, common::ToText(handledPages_));
            }
            handled_ = Clock::now();
            ++handledPages_;
        };
    }

    bool Start() {
        if (!app_.Start()) return false;
        auto& shell = dynamic_cast<platform::qt::QtShell&>(app_.MainWindow().Shell());
        auto* view = qobject_cast<QWebEngineView*>(shell.ControlWidget(app_.MainWindow().brwWebBrowser));
        auto* grid = qobject_cast<QTableView*>(shell.ControlWidget(app_.MainWindow().MSFlexGrid1));
        if (view == nullptr || grid == nullptr) return false;
        // The engine raises loadFinished from a call queued to its page, and
        // the browser renderer's slot runs first: the load finished as that
        // call began.
        engineCalls_ = std::make_unique<CallWatch>(view->page(), [this] { lastPageCall_ = Clock::now(); });
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, view, [this] {
            loadFinished_ = lastPageCall_;
            ++loadedPages_;
        });
        paints_ = std::make_unique<PaintWatch>(grid->viewport(), [this] {
            if (handledPages_ > paintedPage_) {
                paintedPage_ = handledPages_;
                repainted_ = Clock::now();
                repaintBegan_ = paints_->Began();
            }
            if (onFilledGridPainted && handledPages_ >= 1 && GridFilled()) std::exchange(onFilledGridPainted, nullptr)();
        });
        return true;
    }

    bool GridFilled() { return !app_.MainWindow().MSFlexGrid1.TextMatrix(1, 2).empty(); }

    // Called once, from inside the first paint of the grid with the first
    // page's spots, as the minimal program reports from its label's paint.
    std::function<void()> onFilledGridPainted;

    // Waits until page `page` is handled and the grid painted after it.
    bool AwaitPage(int page) {
        return Await([&] { return handledPages_ >= page && paintedPage_ >= page; });
    }

    // Ours in three steps: the body's HTML from the engine, the viewer's
    // page handler, the grid's repaint (from the handler's end; of it, the
    // grid's own paint event).
    struct Times {
        double engineUs, oursUs, htmlUs, handlerUs, paintUs, gridPaintUs;
    };
    std::optional<Times> Reload() {
        const int next = handledPages_ + 1;
        const Clock::time_point start = Clock::now();
        app_.MainWindow().reload.DispatchClick();
        if (!AwaitPage(next) || loadedPages_ < next) return std::nullopt;
        return Times{MicrosecondsBetween(start, loadFinished_), MicrosecondsBetween(loadFinished_, repainted_),
                     MicrosecondsBetween(loadFinished_, htmlFetched_), MicrosecondsBetween(htmlFetched_, handled_),
                     MicrosecondsBetween(handled_, repainted_), MicrosecondsBetween(repaintBegan_, repainted_)};
    }

private:
    viewer::ViewerApp app_;
    std::unique_ptr<CallWatch> engineCalls_;
    std::unique_ptr<PaintWatch> paints_;
    int handledPages_ = 0;
    int loadedPages_ = 0;
    int paintedPage_ = 0;
    Clock::time_point lastPageCall_{}, loadFinished_{}, htmlFetched_{}, handled_{}, repaintBegan_{}, repainted_{};
};

// A program with one small window, for the start-up comparison.
class MinimalForm : public platform::Form {
public:
    explicit MinimalForm(platform::Shell& shell) : Form(shell, u"frmMinimal") {
        Move(0, 0, 4800, 2400);
        Label1.Move(240, 240, 2400, 480);
    }
    platform::Label Label1{*this, u"Label1", u"zelk"};
};

// quillet as zelk starts it, with the site's posting address; reports once
// its window has drawn.
int RunQuillet(const std::string& base) {
    static char name[] = "quillet";
    static std::string commandLine = base + "/orvane=6=0";
    static char* argv[] = {name, commandLine.data(), nullptr};
    return platform::RunProgram({2, argv}, sender::kSenderIdentity, [](const platform::Platform& facilities, const platform::EventLoop&) {
        sender::SenderApp app(facilities, common::CurrentBuildVersion(), common::BuiltInSenderDeployment());
        if (!app.Start()) return 1;
        auto& shell = dynamic_cast<platform::qt::QtShell&>(facilities.shell);
        PaintWatch shown(shell.ControlWidget(app.MainWindow().Label1), [] {
            Report("ready");
            std::_Exit(0);
        });
        Await([] { return false; });
        return 1;
    });
}

int RunChild(const std::string& kind, const std::string& base, int count) {
    if (kind == "quillet") return RunQuillet(base);
    static char name[] = "bench_viewer_on_qt";
    static char* argv[] = {name, nullptr};
    const bool minimal = kind == "minimal";
    const platform::ProgramIdentity identity = minimal ? platform::ProgramIdentity{u"ZelkBenchForm", u"ZelkBench", u""}
                                                       : viewer::kViewerIdentity;
    return platform::RunProgram({1, argv}, identity, [&](const platform::Platform& facilities, const platform::EventLoop&) {
        if (minimal) {
            MinimalForm form(facilities.shell);
            form.Show();
            auto& shell = dynamic_cast<platform::qt::QtShell&>(facilities.shell);
            // Shown: its label has drawn.
            PaintWatch shown(shell.ControlWidget(form.Label1), [] {
                Report("ready");
                std::_Exit(0);
            });
            Await([] { return false; });
            return 1;
        }
        WatchedViewer viewer(facilities, base, kind == "memory-engine-only");
        if (kind == "zelk") {
            viewer.onFilledGridPainted = [] {
                Report("ready");
                std::_Exit(0);
            };
        }
        if (!viewer.Start()) return 1;
        if (!viewer.AwaitPage(1) || !viewer.GridFilled()) return 1;
        if (kind == "page") {
            for (int i = 0; i < count; ++i) {
                if (!test_support::SiteControl(base, "step", "count=1")) return 1;
                const auto times = viewer.Reload();
                if (!times) return 1;
                Report(std::to_string(times->engineUs) + " " + std::to_string(times->oursUs) + " " + std::to_string(times->htmlUs) +
                       " " + std::to_string(times->handlerUs) + " " + std::to_string(times->paintUs) + " " +
                       std::to_string(times->gridPaintUs));
            }
        } else if (kind.rfind("memory", 0) == 0) {
            const std::string self = std::to_string(getpid());
            auto sample = [&](int refresh) {
                Report(std::to_string(refresh) + " " + std::to_string(ResidentKiB(self)) + " " + std::to_string(DescendantsResidentKiB()) +
                       " " + std::to_string(HeapInUseKiB()));
            };
            sample(0);
            for (int i = 1; i <= count; ++i) {
                // Every page refresh brings traffic; the site's clock moves a minute every second refresh.
                if (!test_support::SiteControl(base, "step", "count=" + std::to_string(1 + i % 2))) return 1;
                if (i % 2 == 0 && !test_support::SiteControl(base, "clock", "minutes=1")) return 1;
                if (!viewer.Reload()) return 1;
                sample(i);
            }
        }
        // The page engine's threads do not survive the library's static destructors.
        std::fflush(stdout);
        std::_Exit(0);
    });
}

// Driven by the benchmarks.

// A child process with its output on a pipe, ended by its process id.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnvironment);
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        output_ = fdopen(pipeEnds[0], "r");
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(100000);
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (output_ != nullptr) fclose(output_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line of output without its end; nullopt at its end.
    std::optional<std::string> ReadLine() {
        if (output_ == nullptr) return std::nullopt;
        char buffer[1024];
        if (std::fgets(buffer, sizeof buffer, output_) == nullptr) return std::nullopt;
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
    }
    // Waits for the end (after its last line).
    void Wait() {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// The stand-in site on a virtual clock, without traffic of its own and
// without page refresh: the benchmarks step it.
class Site {
public:
    Site()
        : process_(ZELK_STANDIN_SERVER,
                   {"--port", "0", "--seed", "7", "--refresh", "0", "--traffic", "0", "--start", "2026-12-20T13:00", "--data",
                    ZELK_DATA_FOLDER},
                   {}) {
        base_ = process_.ReadLine().value_or("");
    }
    const std::string& Base() const { return base_; }

private:
    Child process_;
    std::string base_;
};

// A folder with a copy of this program beside its Zelk.INI, as zelk ships.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& base) {
        char pattern[] = "/tmp/zelk-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        fs::copy_file("/proc/self/exe", folder_ / "bench_viewer_on_qt");
        fs::permissions(folder_ / "bench_viewer_on_qt", fs::perms::owner_all);
        fs::create_directory(folder_ / "run");
        fs::permissions(folder_ / "run", fs::perms::owner_all);
        std::ofstream ini(folder_ / "Zelk.INI", std::ios::binary);
        ini << "[Zelkcfg]\r\nLastURL=" << base << "/cluster/ORVANE.HTML\r\n"
            << "[WWWPOS]\r\nWWWPOSTop=0\r\nWWWPOSLeft=0\r\nWWWPOSWidth=14400\r\nWWWPOSHeight=10800\r\n";
    }
    ~ProgramFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Child Start(const std::string& kind, const std::string& base, int count) const {
        return Child((folder_ / "bench_viewer_on_qt").string(), {"--child", kind, base, std::to_string(count)},
                     {"XDG_RUNTIME_DIR=" + (folder_ / "run").string()});
    }

private:
    fs::path folder_;
};

std::vector<double> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> numbers;
    for (double n; in >> n;) numbers.push_back(n);
    return numbers;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_PageCompleteToGridRepaint(benchmark::State& state) {
    Site site;
    ProgramFolder folder(site.Base());
    Child child = folder.Start("page", site.Base(), static_cast<int>(state.max_iterations));
    double engine = 0, ours = 0, html = 0, handler = 0, paint = 0, worstRatio = 0;
    std::vector<double> oursEach, gridPaintEach;
    for (auto _ : state) {
        const auto line = child.ReadLine();
        const auto n = line ? Numbers(*line) : std::vector<double>{};
        if (n.size() != 6) {
            state.SkipWithError("the viewer did not complete a page");
            break;
        }
        state.SetIterationTime(n[1] / 1e6);
        engine += n[0];
        ours += n[1];
        oursEach.push_back(n[1]);
        html += n[2];
        handler += n[3];
        paint += n[4];
        gridPaintEach.push_back(n[5]);
        worstRatio = std::max(worstRatio, n[1] / n[0]);
    }
    const double pages = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / pages / 1000;
    state.counters["ours_ms"] = ours / pages / 1000;
    state.counters["ours_median_ms"] = Median(oursEach) / 1000;
    state.counters["html_ms"] = html / pages / 1000;
    state.counters["handler_ms"] = handler / pages / 1000;
    state.counters["paint_ms"] = paint / pages / 1000;
    state.counters["grid_paint_median_ms"] = Median(gridPaintEach) / 1000;
    state.counters["ratio"] = ours / engine;
    state.counters["worst_ratio"] = worstRatio;
}
BENCHMARK(BM_PageCompleteToGridRepaint)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Growth per refresh of one column: the least-squares slope over the second
// half, after the engine's caches have settled.
double GrowthPerRefresh(const std::vector<std::vector<double>>& samples, std::size_t column) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (std::size_t i = samples.size() / 2; i < samples.size(); ++i) {
        sx += samples[i][0];
        sy += samples[i][column];
        sxx += samples[i][0] * samples[i][0];
        sxy += samples[i][0] * samples[i][column];
        ++count;
    }
    return (count * sxy - sx * sy) / (count * sxx - sx * sx);
}

void ResidentSizeOverAnHourOfRefreshes(benchmark::State& state, const std::string& kind) {
    constexpr int kRefreshes = 120;
    for (auto _ : state) {
        Site site;
        ProgramFolder folder(site.Base());
        Child child = folder.Start(kind, site.Base(), kRefreshes);
        std::vector<std::vector<double>> samples;
        while (const auto line = child.ReadLine()) samples.push_back(Numbers(*line));
        if (samples.size() != kRefreshes + 1 || samples.back().size() != 4) {
            state.SkipWithError("the viewer did not complete every refresh");
            break;
        }
        state.counters["start_MiB"] = samples.front()[1] / 1024;
        state.counters["after_30min_MiB"] = samples[kRefreshes / 2][1] / 1024;
        state.counters["end_MiB"] = samples.back()[1] / 1024;
        state.counters["KiB_per_refresh_2nd_half"] = GrowthPerRefresh(samples, 1);
        state.counters["heap_KiB_per_refresh_2nd_half"] = GrowthPerRefresh(samples, 3);
        state.counters["heap_start_MiB"] = samples.front()[3] / 1024;
        state.counters["heap_end_MiB"] = samples.back()[3] / 1024;
        state.counters["engine_start_MiB"] = samples.front()[2] / 1024;
        state.counters["engine_end_MiB"] = samples.back()[2] / 1024;
        child.Wait();
    }
}
BENCHMARK_CAPTURE(ResidentSizeOverAnHourOfRefreshes, viewer, std::string("memory"))->Iterations(1)->Unit(benchmark::kSecond);
// The same refreshes with only the page engine at work: what it grows by itself.
BENCHMARK_CAPTURE(ResidentSizeOverAnHourOfRefreshes, engine_only, std::string("memory-engine-only"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The minimal program's median start-up, for the others' ratio (it runs first).
double minimalStartUs = 0;

void StartUp(benchmark::State& state, const std::string& kind) {
    Site site;
    ProgramFolder folder(site.Base());
    std::vector<double> each;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Child child = folder.Start(kind, site.Base(), 0);
        if (child.ReadLine() != "ready") {
            state.SkipWithError("the program did not show its window");
            break;
        }
        const double us = MicrosecondsBetween(start, Clock::now());
        state.SetIterationTime(us / 1e6);
        each.push_back(us);
    }
    const double median = Median(each);
    state.counters["median_ms"] = median / 1000;
    if (kind == "minimal") minimalStartUs = median;
    if (kind != "minimal" && minimalStartUs > 0) state.counters["ratio"] = median / minimalStartUs;
}
BENCHMARK_CAPTURE(StartUp, minimal_window_shown, std::string("minimal"))->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, zelk_first_filled_grid, std::string("zelk"))->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, quillet_window_shown, std::string("quillet"))->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child") return RunChild(argv[2], argv[3], std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0);
}
