// One whole spot transfer (value preparation, fifteen clearing messages and
// the field messages, the answer's title, the front step and two keystrokes)
// into a logbook on the in-process window bus, against as many bare copy-data
// round trips on the same bus as the transfer sends texts and keystrokes. The
// cross-process numbers come from bench/bus/ with the stand-in logbook.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/copy_data.h"
#include "platform/headless/platform.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/bridge/spot_transfer.h"

namespace {

// The bus keeps a record of every send; a fresh one every so many rounds
// keeps that record small.
constexpr int kRoundsPerBus = 2000;

struct Bench {
    platform::headless::HeadlessPlatform hp;
    platform::WindowHandle input = hp.windows.RegisterWindow(u"TThinput", u"HAMLOG 入力");
    platform::WindowHandle logbook = hp.windows.RegisterWindow(
        u"TThwin", u"Turbo HAMLOG/Win", [this](const platform::WindowMessage&) -> std::optional<std::int64_t> {
            return static_cast<std::int64_t>(input);
        });
    platform::WindowHandle own = hp.windows.RegisterWindow(u"ZelkForm", u"Zelk");
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside{hp.shell};
    viewer::LogbookFiller filler{hp.windows, hp.shell};
};

// A fresh bus, outside the timing, every kRoundsPerBus rounds.
void RenewNow(benchmark::State& state, int& rounds, std::unique_ptr<Bench>& b) {
    if (++rounds % kRoundsPerBus != 0) return;
    state.PauseTiming();
    b = std::make_unique<Bench>();
    state.ResumeTiming();
}

const viewer::SpotRecord kSpot{u"12/20 12:34", u"7,025.0", u"JA1ZZZ/1", u"100101", u"千代田区丸の内", u"CW",
                                u"", u"JH1XYZ", u"240330", false};

// What a bare round trip stands for: each copy-data message of one transfer
// and each keystroke send.
int CallsPerTransfer() {
    Bench b;
    const viewer::PreparedSpot spot = viewer::PrepareSpot(kSpot, b.modes, b.roadside, false);
    b.filler.FillLogbookInput(b.own, b.logbook, 5, {}, spot);
    return static_cast<int>(b.hp.windows.Sent().size() + b.hp.windows.Keystrokes().size());
}

void BM_WholeTransfer(benchmark::State& state) {
    auto b = std::make_unique<Bench>();
    int rounds = 0;
    for (auto _ : state) {
        RenewNow(state, rounds, b);
        const viewer::PreparedSpot spot = viewer::PrepareSpot(kSpot, b->modes, b->roadside, false);
        benchmark::DoNotOptimize(b->filler.FillLogbookInput(b->own, b->logbook, 5, {}, spot));
        b->hp.shell.DoEvents();  // the keystrokes reach the input window
    }
}
BENCHMARK(BM_WholeTransfer);

void BM_BareRoundTrips(benchmark::State& state) {
    const int calls = CallsPerTransfer();
    state.counters["round_trips"] = calls;
    auto b = std::make_unique<Bench>();
    const platform::CopyDataMessage bare{b->own, 0, {}};
    int rounds = 0;
    for (auto _ : state) {
        RenewNow(state, rounds, b);
        for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(b->hp.windows.SendCopyData(b->logbook, bare));
    }
}
BENCHMARK(BM_BareRoundTrips);

// The lookup a transfer runs for a station's name, over the whole list of
// 1,145 stations (the last match is near the end of the file).
void BM_RoadsideLookupWholeList(benchmark::State& state) {
    platform::headless::HeadlessPlatform hp;
    viewer::RoadsideData roadside{hp.shell};
    roadside.SetDataFile(u"" ZELK_BENCH_STATIONS);
    for (auto _ : state) benchmark::DoNotOptimize(roadside.Lookup(u"ゆいゆい国頭"));
}
BENCHMARK(BM_RoadsideLookupWholeList);

}  // namespace
