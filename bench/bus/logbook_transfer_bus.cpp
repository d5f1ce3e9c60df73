// One whole spot transfer to the stand-in logbook in another process over the
// session bus (value preparation, the copy-data texts, the answer's title,
// the front step and the two keystrokes), against the same number of bare
// round trips on the same bus: the copy-data texts plus the keystroke sends,
// each an empty text to the logbook's main window.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/forms.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "session_bus.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/bridge/spot_transfer.h"

namespace {

struct Bus {
    std::unique_ptr<platform::qt::QtWindowServices> windows;
    std::unique_ptr<platform::qt::QtShell> shell;
    std::unique_ptr<platform::Form> own;
    std::unique_ptr<bus_test::ChildProcess> logbook;
    platform::WindowHandle logbookWindow = 0;
};
Bus* bus = nullptr;

const viewer::SpotRecord kSpot{u"12/20 12:34", u"7,025.0", u"JA1ZZZ/1", u"100101", u"千代田区丸の内", u"CW",
                                u"", u"JH1XYZ", u"240330", false};

// What a bare round trip stands for: each copy-data text of the transfer
// and each keystroke send (Alt+D, Down).
int MessagesPerTransfer() {
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside(*bus->shell);
    const viewer::PreparedSpot spot = viewer::PrepareSpot(kSpot, modes, roadside, false);
    return static_cast<int>(viewer::LogbookFieldMessages(spot, 5, 1).size()) + 2;
}

void GiveTheViewerTheFocus() {
    bus->windows->BringToFront(u"Zelk");
    for (int i = 0; i < 200 && !bus->windows->ProgramHoldsFocus(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void BM_WholeTransferAcrossProcesses(benchmark::State& state) {
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside(*bus->shell);
    viewer::LogbookFiller filler(*bus->windows, *bus->shell);
    const platform::WindowHandle own = bus->shell->WindowOf(*bus->own);
    for (auto _ : state) {
        // The user's double click in the viewer gives it the focus back from
        // the logbook that the last transfer left in front.
        state.PauseTiming();
        GiveTheViewerTheFocus();
        state.ResumeTiming();
        const viewer::PreparedSpot spot = viewer::PrepareSpot(kSpot, modes, roadside, false);
        if (filler.FillLogbookInput(own, bus->logbookWindow, 5, {}, spot) != viewer::FillOutcome::Finished) {
            state.SkipWithError("the transfer did not finish");
            break;
        }
    }
}
BENCHMARK(BM_WholeTransferAcrossProcesses)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BareRoundTripsAcrossProcesses(benchmark::State& state) {
    const int messages = MessagesPerTransfer();
    state.counters["round_trips"] = messages;
    const platform::CopyDataMessage bare{bus->shell->WindowOf(*bus->own), 0, {}};
    for (auto _ : state) {
        for (int i = 0; i < messages; ++i) {
            if (!bus->windows->SendCopyData(bus->logbookWindow, bare)) {
                state.SkipWithError("no answer");
                return;
            }
        }
    }
}
BENCHMARK(BM_BareRoundTripsAcrossProcesses)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    bus_test::RunInPrivateSessionBus(argc, argv);
    QApplication application(argc, argv);
    Bus shared;
    shared.windows = std::make_unique<platform::qt::QtWindowServices>();
    shared.shell = std::make_unique<platform::qt::QtShell>();
    shared.windows->Attach(*shared.shell);
    shared.own = std::make_unique<platform::Form>(*shared.shell, u"frmBrowser");
    shared.own->SetCaption(u"Zelk");
    shared.own->Show();
    shared.logbook = std::make_unique<bus_test::ChildProcess>(LOGBOOK_STANDIN_PATH, std::vector<std::string>{}, "/dev/null");
    for (int i = 0; i < 200 && shared.logbookWindow == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QApplication::processEvents();
        shared.logbookWindow = shared.windows->FindWindowByClass(u"TThwin");
    }
    if (shared.logbookWindow == 0) {
        std::fprintf(stderr, "the stand-in logbook did not come up\n");
        return 1;
    }
    bus = &shared;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bus = nullptr;
    shared.logbook.reset();
    std::fflush(stdout);
    std::_Exit(0);
}
