// RunWatchList with a 10,000-record MachiList.txt against a batch of 24 new
// spots (read, parse and match, delivered to the "off" alert), and the
// reading of the same file alone. The run must stay linear in records ×
// spots; the target for this case is under 5 ms on one core. The last case
// is the largest list a run reads (kMaxWatchListBytes), the longest pause a
// batch can cost the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/platform.h"
#include "viewer/watch/watch.h"
#include "viewer/watch/watch_list.h"

namespace {

// A watch list as operators keep them: bands, call prefixes, codes and
// place names, mostly one or two fields a record, a few quoted.
// records < 0: as many as stay within the size limit of a list.
std::u16string WatchListText(int records) {
    static const char16_t* const kPlaces[] = {u"千代田", u"札幌", u"那覇", u"横浜", u"京都", u"長野"};
    std::u16string text;
    std::size_t bytes = 0;
    for (int i = 0; records < 0 || i < records; ++i) {
        const std::size_t before = text.size();
        const std::u16string n = common::ToText(i);
        switch (i % 6) {
        case 0: text += common::ToText(1 + i % 430) + u",,,\r\n"; break;
        case 1: text += u",JA" + common::ToText(i % 10) + u"X" + n + u",,\r\n"; break;
        case 2: text += u",," + common::FormatNumber(i % 48 + 1, u"00") + u"00" + common::ToText(i % 10) + u",\r\n"; break;
        case 3: text += u",,,\"" + std::u16string(kPlaces[i % 6]) + n + u"\"\r\n"; break;
        case 4: text += u"14,JH" + n + u",,\r\n"; break;
        default: text += u"7,,1001" + common::ToText(i % 10) + u",千代田区\r\n"; break;
        }
        if (records < 0) {
            const std::size_t added = common::Cp932Length(std::u16string_view(text).substr(before));
            if (bytes + added > viewer::kMaxWatchListBytes) {
                text.resize(before);
                break;
            }
            bytes += added;
        }
    }
    return text;
}

std::vector<viewer::SpotRecord> Batch(int spots) {
    std::vector<viewer::SpotRecord> batch;
    for (int i = 0; i < spots; ++i) {
        batch.push_back({u"2026/12/20 13:" + common::FormatNumber(59 - i, u"00"), common::ToText(7000 + 25 * i) + u".5",
                         u"JA" + common::ToText(i % 10) + u"ZZ" + common::ToText(i), u"1001" + common::FormatNumber(i, u"00"),
                         u"千代田区", u"CW", {}, {}, {}, false});
    }
    return batch;
}

struct Fixture {
    explicit Fixture(int records) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "MachiList.txt", std::ios::binary) << common::EncodeCp932(WatchListText(records));
        hp.environment.programFolder = folder.u16string();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelk_bench_watch_list";
    platform::headless::HeadlessPlatform hp;
    platform::Form mainWindow{hp.shell, u"frmBrowser"};
    common::SettingsStore settings{folder.u16string(), u"Zelk.INI"};
    viewer::WatchSettings alert;
    viewer::SoundPlayer sound{hp.media, hp.dialogs, hp.shell};
    viewer::MailAlert mail{hp.environment, hp.windows, hp.dialogs, hp.shell, mainWindow};
    viewer::TolpMSG hitWindow{hp.shell, settings, alert, sound};
    viewer::Watch watch{{alert, hp.dialogs, hp.shell, mail, sound, hitWindow, folder.u16string(), false, {}}};
};

void BM_RunWatchList(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    const std::vector<viewer::SpotRecord> batch = Batch(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fixture.watch.RunWatchList(batch);
        benchmark::DoNotOptimize(fixture.watch.LastReport().hitText.data());
    }
    state.counters["messages"] = static_cast<double>(fixture.hp.dialogs.Messages().size());
    const auto bytes = common::ReadWholeFile(fixture.folder / "MachiList.txt");
    std::size_t records = 0;
    viewer::ForEachWatchListRecord(*bytes, [&records](const viewer::WatchCondition&) { ++records; });
    state.counters["records"] = static_cast<double>(records);
    state.counters["file_bytes"] = static_cast<double>(bytes->size());
    state.counters["hit_lines"] =
        static_cast<double>(std::count(fixture.watch.LastReport().hitText.begin(), fixture.watch.LastReport().hitText.end(), u'\n') + 1);
}
// Records × spots: the case of the target first, then halves of each.
BENCHMARK(BM_RunWatchList)->Args({10000, 24})->Args({5000, 24})->Args({10000, 12})->Args({-1, 24})->Unit(benchmark::kMillisecond);

void BM_ReadWatchListFile(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    const auto path = fixture.folder / "MachiList.txt";
    for (auto _ : state) {
        const auto bytes = common::ReadWholeFile(path);
        std::size_t records = 0;
        viewer::ForEachWatchListRecord(*bytes, [&records](const viewer::WatchCondition&) { ++records; });
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadWatchListFile)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
