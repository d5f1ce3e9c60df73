// The viewer's whole start-up read: every key of Zelk.INI through the
// settings store, which reads the file once for the run of reads and only
// asks for its size and write time at each further read; beside it the same
// reads with the file read and split for every key, and files far larger
// than any our programs write.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/settings_store.h"
#include "common/text.h"

namespace {

namespace fs = std::filesystem;

// Times a settings store against a real INI file in a temporary folder: reading all keys, reading
// them with no file present, and writing eight of them. StartupKeys builds one list that serves
// twice, as the content RealisticFile turns into bytes and as the keys the timed loops ask for, so
// with a file present each lookup has an entry to find. Each benchmark does its setup before the
// loop, so only store calls are timed. Folder must be created before the file and the store that
// use its path.
struct Key {
    std::u16string section;
    std::u16string key;
    std::u16string value;
};

// The fixed table gives 30 keys, the modes 10 and the column widths 16, so the list holds 56.
std::vector<Key> StartupKeys() {
    std::vector<Key> keys = {
        {u"Zelkcfg", u"LastQty", u"15"},
        {u"Zelkcfg", u"Zelkurl", u"http://cluster.example.jp"},
        {u"Zelkcfg", u"OrvanespotURL", u"http://post.example.jp/orvane"},
        {u"Zelkcfg", u"LastURL", u"http://cluster.example.jp/cluster/list.asp?band=7&mode=CW&page=1"},
        {u"Zelkcfg", u"LastMSG", u"2026/12/20 12:34:56"},
        {u"Zelkcfg", u"Meron_Link", u"0"},
        {u"HLwindow", u"HLwindowon", u"1"},
        {u"HLcodeCHKwindow", u"CodeCheck", u"0"},
        {u"HAMLOGpos", u"HAMLOGの場所", u"C:\\Program Files\\ハムログ\\HAMLOGW.EXE"},
        {u"HAMLOGpos", u"道の駅データ", u"D:\\無線\\データ\\道の駅一覧.MCSV"},
        {u"WWWBeep", u"WWWBeepon", u"2"},
        {u"WWWPOS", u"WWWPOSTop", u"1200"},
        {u"WWWPOS", u"WWWPOSLeft", u"1440"},
        {u"WWWPOS", u"WWWPOSWidth", u"7755"},
        {u"WWWPOS", u"WWWPOSHeight", u"9000"},
        {u"WWWPOS", u"WWWWinpos", u"False"},
        {u"WWWPOS", u"MsgPOSTop", u"3000"},
        {u"WWWPOS", u"MsgPOSLeft", u"3000"},
        {u"MichiName", u"toRemarks", u"1"},
        {u"WAVPOS", u"WAVFPOS5", u"C:\\Windows\\Media\\chimes.wav"},
        {u"WAVPOS", u"SpecialSound", u"C:\\サウンド\\ヒット.wav"},
        {u"WAVPOS", u"CDTrack", u"1"},
        {u"WAVPOS", u"CDSound", u"0"},
        {u"MailConfig", u"ListChk", u"0"},
        {u"MailConfig", u"Soundloop", u"0"},
        {u"MailConfig", u"Chkout", u"Sound"},
        {u"subWWWPOS", u"subWWWPOSTop", u"0"},
        {u"subWWWPOS", u"subWWWPOSLeft", u"0"},
        {u"subWWWPOS", u"subWWWPOSWidth", u"10000"},
        {u"subWWWPOS", u"subWWWPOSHeight", u"7500"},
    };
    const char16_t* modes[] = {u"SSB", u"CW", u"FM", u"AM", u"RTTY", u"PSK", u"SSTV", u"WS", u"WIRES", u"ATV"};
    // Names count from 1 while the array counts from 0: Mode1 is SSB and Mode10 is ATV. The bound
    // must match the length of modes.
    for (int i = 0; i < 10; ++i) keys.push_back({u"Modecfg", u"Mode" + common::ToText(i + 1), modes[i]});
    // These go to Zelkcfg, a section already begun at the top of the list, so list order is not
    // file order.
    for (int i = 0; i < 8; ++i) {
        const std::u16string n = common::ToText(i);
        keys.push_back({u"Zelkcfg", u"ColWidth" + n, u"1000"});
        keys.push_back({u"Zelkcfg", u"ColWidthEng" + n, u"1200"});
    }
    return keys;
}

// A file as the Windows profile functions leave it: sections in the order the
// keys were first written, CR LF line ends, blank lines between sections.
std::string RealisticFile(const std::vector<Key>& keys) {
    // Collects each section once, at its first appearance, so keys scattered over the list still
    // end up under a single header.
    std::vector<std::u16string> order;
    for (const Key& k : keys) {
        bool seen = false;
        for (const std::u16string& s : order) seen = seen || s == k.section;
        if (!seen) order.push_back(k.section);
    }
    std::string file;
    for (const std::u16string& section : order) {
        file += '[';
        file += common::EncodeCp932(section);
        file += "]\r\n";
        for (const Key& k : keys) {
            // Name, equals sign and value are encoded as one text, since section names, key names
            // and values may all hold Japanese.
            if (k.section == section) file += common::EncodeCp932(k.key + u"=" + k.value) + "\r\n";
        }
        file += "\r\n";
    }
    return file;
}

class Folder {
public:
    explicit Folder(const std::string& name) : path_(fs::temp_directory_path() / name) {
        // Clears what an interrupted earlier run may have left, so the missing-file case really
        // starts without a file.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        // With an error code the removal reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file saved a while ago, as it is at a normal start.
void WriteSettledFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// One start: a store made for it, as the program makes one, and every key read.
void BM_ViewerStartupRead(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    Folder folder("zelk-bench-settings-read");
    WriteSettledFile(folder.Path() / "Zelk.INI", RealisticFile(keys));
    for (auto _ : state) {
        const common::SettingsStore store(folder.Path().u16string(), u"Zelk.INI");
        for (const Key& k : keys) benchmark::DoNotOptimize(store.ReadSetting(k.section, k.key));
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(keys.size()) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewerStartupRead)->Unit(benchmark::kMicrosecond);

// The same reads with the file read and split again for every key: the
// work the store's one read per run saves.
void BM_ViewerStartupReadFilePerKey(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    Folder folder("zelk-bench-settings-per-key");
    const fs::path path = folder.Path() / "Zelk.INI";
    WriteSettledFile(path, RealisticFile(keys));
    for (auto _ : state) {
        for (const Key& k : keys) {
            const std::optional<std::string> file = common::ReadWholeFile(path);
            benchmark::DoNotOptimize(common::FindIniValue(*file, k.section, k.key));
        }
    }
}
BENCHMARK(BM_ViewerStartupReadFilePerKey)->Unit(benchmark::kMicrosecond);

// The start's read of a file padded to the given size with a log of key
// lines: up to the store's limit it is read once; a larger one is not read.
std::string PaddedFile(const std::vector<Key>& keys, std::size_t size) {
    std::string file = RealisticFile(keys) + "[Log]\r\n";
    for (int line = 0;; ++line) {
        const std::string entry = "Entry" + std::to_string(line) + "=2026/12/20 12:34:56 spot received from the cluster\r\n";
        if (file.size() + entry.size() > size) break;
        file += entry;
    }
    return file + std::string(size - file.size(), ';');
}

void BM_ViewerStartupReadLargeFile(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    Folder folder("zelk-bench-settings-large");
    WriteSettledFile(folder.Path() / "Zelk.INI", PaddedFile(keys, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const common::SettingsStore store(folder.Path().u16string(), u"Zelk.INI");
        for (const Key& k : keys) benchmark::DoNotOptimize(store.ReadSetting(k.section, k.key));
    }
    state.counters["MiB"] = static_cast<double>(state.range(0)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ViewerStartupReadLargeFile)
    ->Arg(1 << 20)
    ->Arg(static_cast<std::int64_t>(common::kMaxSettingsFileBytes))
    ->Arg(50 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_ViewerStartupReadLargeFilePerKey(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    Folder folder("zelk-bench-settings-large-per-key");
    const fs::path path = folder.Path() / "Zelk.INI";
    WriteSettledFile(path, PaddedFile(keys, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        for (const Key& k : keys) {
            const std::optional<std::string> file = common::ReadWholeFile(path);
            benchmark::DoNotOptimize(common::FindIniValue(*file, k.section, k.key));
        }
    }
    state.counters["MiB"] = static_cast<double>(state.range(0)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ViewerStartupReadLargeFilePerKey)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The first start: no file yet, every key comes back missing.
void BM_ViewerStartupReadWithoutFile(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    // The folder exists but stays empty, so only the file is missing, not its directory.
    Folder folder("zelk-bench-settings-none");
    const common::SettingsStore store(folder.Path().u16string(), u"Zelk.INI");
    for (auto _ : state) {
        for (const Key& k : keys) benchmark::DoNotOptimize(store.ReadSetting(k.section, k.key));
    }
}
BENCHMARK(BM_ViewerStartupReadWithoutFile)->Unit(benchmark::kMicrosecond);

// The viewer's unload: the eight column widths, each a whole-file save.
void BM_ViewerCloseWrite(benchmark::State& state) {
    const std::vector<Key> keys = StartupKeys();
    Folder folder("zelk-bench-settings-write");
    std::ofstream(folder.Path() / "Zelk.INI", std::ios::binary) << RealisticFile(keys);
    common::SettingsStore store(folder.Path().u16string(), u"Zelk.INI");
    for (auto _ : state) {
        // Covers ColWidth0 to ColWidth7, so one iteration is eight saves. The file starts with
        // 1000 in each; after the first iteration every write repeats the 1100 already stored.
        for (int i = 0; i < 8; ++i) {
            store.WriteSetting(u"Zelkcfg", u"ColWidth" + common::ToText(i), u"1100");
        }
    }
}
BENCHMARK(BM_ViewerCloseWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
