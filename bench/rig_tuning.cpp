// The radio following the spot, against the real rig daemon (rigctld -m 1,
// started by the program on a free loopback port and ended by its pid):
// - a whole transfer (prepared values, the logbook's texts and keystrokes on
//   the in-process window bus) with tuning on against the same transfer with
//   it off: the logbook's part, which the tune must not lengthen (the next
//   double click comes without waiting for the radio);
// - the same transfer with tuning on until the radio is set (the worker's
//   exchange done), the whole cost of a double click;
// - tuning alone (connect, "F", "M", close; then on a kept connection, as the
//   link tunes) and the frequency alone, against
//   two bare TCP round trips on a connection opened once: the same two
//   settings in the plain form, and "f" asked twice.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "peers/logbook/logbook_access.h"
#include "common/text.h"
#include "peers/rig/rig_link.h"
#include "peers/rig/rig_session.h"
#include "platform/headless/platform.h"
#include "platform/posix/tcp_stream.h"
#include "tests/support/rig_daemon.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/app/viewer_app.h"

namespace {

// The bus keeps a record of every send; a fresh viewer every so many rounds
// keeps that record small.
constexpr int kRoundsPerViewer = 500;

const viewer::SpotRecord kSpot{u"12/20 12:34", u"7,025.0", u"JA1ZZZ/1", u"100101", u"千代田区丸の内", u"CW",
                                u"", u"JH1XYZ", u"240330", false};

test_support::RigDaemon& Daemon() {
    static test_support::RigDaemon daemon;
    return daemon;
}

// The viewers' folders, removed when the program ends.
struct Folders {
    std::vector<std::filesystem::path> made;
    ~Folders() {
        std::error_code ignored;
        for (const auto& folder : made) std::filesystem::remove_all(folder, ignored);
    }
};

std::u16string FolderFor(bool tuning) {
    static Folders folders;
    const auto folder = std::filesystem::temp_directory_path() / ("zelk-bench-rig-" + std::to_string(::getpid()) + (tuning ? "-on" : "-off"));
    std::filesystem::create_directories(folder);
    folders.made.push_back(folder);
    std::ofstream ini(folder / "Zelk.INI", std::ios::binary);
    ini << "[Rigctld]\r\nRigOn=" << (tuning ? 1 : 0) << "\r\nRigHost=127.0.0.1\r\nRigPort=" << Daemon().Port() << "\r\nRigMode=1\r\n";
    return common::FromUtf8(folder.string());
}

// A whole viewer on the headless facilities with the system's TCP, and a
// logbook on its window bus that it has found.
struct Viewer {
    explicit Viewer(bool tuning) {
        hp.environment.programFolder = FolderFor(tuning);
        const std::u16string path = u"C:\\HAMLOG\\HAMLOGW.EXE";
        hp.windows.SetFileVersion(path, {5, 0, 1, 0});
        input = hp.windows.RegisterWindow(u"TThinput", u"HAMLOG 入力");
        hp.windows.RegisterWindow(
            u"TThwin", u"Turbo HAMLOG/Win",
            [this](const platform::WindowMessage&) -> std::optional<std::int64_t> { return static_cast<std::int64_t>(input); }, path);
        const platform::Platform headless = hp.Bundle();
        facilities = std::make_unique<platform::Platform>(platform::Platform{headless.shell, headless.dialogs, headless.environment,
                                                                             headless.clipboard, headless.windows, headless.media,
                                                                             headless.credentials, headless.http, tcp});
        app = std::make_unique<viewer::ViewerApp>(*facilities, common::DeploymentSettings{u"http://orvane.test", u"http://orvane.test/orvane"});
        app->Start();
        hp.shell.DoEvents();
        peers::logbook::FindLogbook(app->State().logbook, hp.windows);
    }
    // Hands over the finished exchange as the window's timer would.
    void AwaitRadio() {
        peers::rig::RigLink& link = app->Rig().Link();
        while (link.Busy()) link.DeliverFinished();
    }

    platform::headless::HeadlessPlatform hp;
    platform::posix::PosixTcpConnector tcp;
    platform::WindowHandle input = 0;
    std::unique_ptr<platform::Platform> facilities;
    std::unique_ptr<viewer::ViewerApp> app;
};

void Transfer(benchmark::State& state, bool tuning, bool untilTheRadioIsSet) {
    if (Daemon().Port() == 0) {
        state.SkipWithError("rigctld did not start");
        return;
    }
    auto v = std::make_unique<Viewer>(tuning);
    int rounds = 0;
    for (auto _ : state) {
        if (++rounds % kRoundsPerViewer == 0) {
            state.PauseTiming();
            v->AwaitRadio();
            v = std::make_unique<Viewer>(tuning);
            state.ResumeTiming();
        }
        v->app->Bridge().TransferSpot(1, kSpot);
        v->hp.shell.DoEvents();  // the keystrokes reach the input window
        if (untilTheRadioIsSet) {
            v->AwaitRadio();
        } else {
            // As the window's timer would: outcomes handed over, the next
            // double click not waiting for the radio (a newer tune takes the
            // place of one not yet started).
            v->app->Rig().Link().DeliverFinished();
        }
    }
    v->AwaitRadio();
}

void BM_TransferTuningOff(benchmark::State& state) { Transfer(state, false, false); }
BENCHMARK(BM_TransferTuningOff)->Unit(benchmark::kMicrosecond);

void BM_TransferTuningOn_LogbooksPart(benchmark::State& state) { Transfer(state, true, false); }
BENCHMARK(BM_TransferTuningOn_LogbooksPart)->Unit(benchmark::kMicrosecond);

void BM_TransferTuningOn_UntilTheRadioIsSet(benchmark::State& state) { Transfer(state, true, true); }
BENCHMARK(BM_TransferTuningOn_UntilTheRadioIsSet)->Unit(benchmark::kMicrosecond);

void BM_TuneAlone_FrequencyAndMode(benchmark::State& state) {
    platform::posix::PosixTcpConnector tcp;
    const peers::rig::Endpoint daemon{u"127.0.0.1", Daemon().Port()};
    const std::optional<std::string> mode = std::string("CW");
    for (auto _ : state) {
        if (peers::rig::Tune(tcp, daemon, 7025000, mode)) state.SkipWithError("the tune failed");
    }
}
BENCHMARK(BM_TuneAlone_FrequencyAndMode)->Unit(benchmark::kMicrosecond);

// As the link tunes: the session keeps its connection from one tune to the next.
void BM_TuneAlone_OnAKeptConnection(benchmark::State& state) {
    platform::posix::PosixTcpConnector tcp;
    peers::rig::RigSession session(tcp);
    const peers::rig::Endpoint daemon{u"127.0.0.1", Daemon().Port()};
    const std::optional<std::string> mode = std::string("CW");
    for (auto _ : state) {
        if (session.Tune(daemon, 7025000, mode)) state.SkipWithError("the tune failed");
    }
}
BENCHMARK(BM_TuneAlone_OnAKeptConnection)->Unit(benchmark::kMicrosecond);

void BM_TuneAlone_FrequencyOnly(benchmark::State& state) {
    platform::posix::PosixTcpConnector tcp;
    const peers::rig::Endpoint daemon{u"127.0.0.1", Daemon().Port()};
    for (auto _ : state) {
        if (peers::rig::Tune(tcp, daemon, 7025000, std::nullopt)) state.SkipWithError("the tune failed");
    }
}
BENCHMARK(BM_TuneAlone_FrequencyOnly)->Unit(benchmark::kMicrosecond);

// Sends one plain command and reads its one-line answer.
bool BareRoundTrip(platform::TcpStream& stream, std::string_view command) {
    if (!stream.Send(command, std::chrono::seconds(1))) return false;
    std::string got;
    while (got.find('\n') == std::string::npos) {
        auto part = stream.Receive(std::chrono::seconds(1));
        if (!std::holds_alternative<std::string>(part)) return false;
        got += std::get<std::string>(part);
    }
    return true;
}

// Two plain commands, one after the other, on a connection opened once.
void TwoBareRoundTrips(benchmark::State& state, std::string_view first, std::string_view second) {
    platform::posix::PosixTcpConnector tcp;
    auto connected = tcp.Connect(u"127.0.0.1", Daemon().Port(), std::chrono::seconds(1));
    if (!std::holds_alternative<std::unique_ptr<platform::TcpStream>>(connected)) {
        state.SkipWithError("no connection");
        return;
    }
    platform::TcpStream& stream = *std::get<std::unique_ptr<platform::TcpStream>>(connected);
    for (auto _ : state) {
        if (!BareRoundTrip(stream, first) || !BareRoundTrip(stream, second)) state.SkipWithError("a round trip failed");
    }
}

// The same two settings the tune makes ("RPRT 0" each): what the daemon
// itself takes for them.
void BM_TwoBareRoundTrips_SetFrequencyAndMode(benchmark::State& state) { TwoBareRoundTrips(state, "F 7025000\n", "M CW 0\n"); }
BENCHMARK(BM_TwoBareRoundTrips_SetFrequencyAndMode)->Unit(benchmark::kMicrosecond);

// Two reads of the frequency: the network's own round trip.
void BM_TwoBareRoundTrips_ReadFrequency(benchmark::State& state) { TwoBareRoundTrips(state, "f\n", "f\n"); }
BENCHMARK(BM_TwoBareRoundTrips_ReadFrequency)->Unit(benchmark::kMicrosecond);

}  // namespace
