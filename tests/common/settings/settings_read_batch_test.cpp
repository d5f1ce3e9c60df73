// A run of settings reads reads the file once, and still gives what reading
// it for every key would give, also when another program changes the file
// between two reads.

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/ini_file.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using common::SettingsStore;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// The real file system, with the whole-file reads counted.
class CountingFileOps : public common::FileOps {
public:
    int reads = 0;
    std::optional<std::string> ReadFile(const fs::path& path) override {
        ++reads;
        return FileOps::ReadFile(path);
    }
};

// A file the user saved a while ago: its write time set back.
void SavedAgo(const fs::path& file, std::chrono::minutes age) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

// What a read gives when the file is read for it alone: the profile
// reader on the bytes (the section name when it finds nothing), up to the
// first NUL, at most 127 bytes.
std::u16string ReadAlone(const std::optional<std::string>& file, std::u16string_view section, std::u16string_view key) {
    std::u16string value(section);
    if (file) {
        if (std::optional<std::u16string> found = common::FindIniValue(*file, section, key)) value = std::move(*found);
    }
    value = value.substr(0, value.find(u'\0'));
    return common::CutToCp932Bytes(value, common::kMaxSettingBytes);
}

struct Probe {
    std::u16string section;
    std::u16string key;
};

// Keys as the start asks them, with other spellings and keys that are not there.
std::vector<Probe> Probes() {
    std::vector<Probe> probes = {
        {u"Zelkcfg", u"LastQty"},     {u"ZELKCFG", u"lastqty"},     {u"Zelkcfg", u"LastMSG"},
        {u"Zelkcfg", u"Zelkurl"},     {u"Zelkcfg", u"Missing"},     {u"WWWPOS", u"WWWPOSTop"},
        {u"WWWPOS", u"WWWPOSLeft"},   {u"WWWPOS", u"WWWPOSHeight"}, {u"HAMLOGpos", u"HAMLOGの場所"},
        {u"HAMLOGpos", u"道の駅データ"}, {u"WAVPOS", u"CDTrack"},      {u"WAVPOS", u"WAVFPOS5"},
        {u"MailConfig", u"Chkout"},   {u"Nowhere", u"LastQty"},     {u"道の駅", u"k"},
        {u"S", u"k"},                 {u"S", u"K"},                 {u" S", u"k"},
    };
    for (int n = 1; n <= 10; ++n) probes.push_back({u"Modecfg", u"Mode" + common::ToText(n)});
    return probes;
}

const std::string kBom = "\xEF\xBB\xBF";
// "HAMLOGの場所" in CP932 and in UTF-8.
const std::string kLogbookKey = "HAMLOG\x82\xcc\x8f\xea\x8f\x8a";
const std::string kLogbookKeyUtf8 = "HAMLOG\xE3\x81\xAE\xE5\xA0\xB4\xE6\x89\x80";

struct BatchCase {
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.rule; }
    const char* rule;
    std::optional<std::string> file;  // nothing: there is no file
};

class SettingsStoreReadBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(SettingsStoreReadBatch, ReadsTheFileOnceAndGivesWhatEachReadAloneGives) {
    const BatchCase& c = GetParam();
    TempFolder temp;
    const fs::path path = temp.Path() / "Zelk.INI";
    if (c.file) {
        WriteBytes(path, *c.file);
        SavedAgo(path, std::chrono::minutes(60));
    }
    CountingFileOps ops;
    const SettingsStore store(temp.Text(), u"Zelk.INI", ops);
    const std::vector<Probe> probes = Probes();
    // Twice over, so each key is also asked after the others.
    for (int round = 0; round < 2; ++round) {
        for (const Probe& p : probes) {
            EXPECT_EQ(store.ReadSetting(p.section, p.key), ReadAlone(c.file, p.section, p.key))
                << c.rule << ": " << common::EncodeCp932(p.section) << "/" << common::EncodeCp932(p.key);
        }
    }
    EXPECT_EQ(ops.reads, c.file ? 1 : 0) << c.rule;
}

std::string Repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreReadBatch,
    ::testing::Values(
        BatchCase{"as the profile functions write it",
                  "[Zelkcfg]\r\nLastQty=15\r\nZelkurl=http://cluster.example.jp\r\nLastMSG=\r\n\r\n[WWWPOS]\r\n"
                  "WWWPOSTop=WWWPOS\r\nWWWPOSLeft=1200\r\n\r\n[HAMLOGpos]\r\n" +
                      kLogbookKey + "=C:\\Hamlog\\HAMLOGW.EXE\r\n\r\n[WAVPOS]\r\nCDTrack=\r\n[Modecfg]\r\nMode1=SSB\r\n"
                                    "Mode5=RTTY\r\nMode9=\r\n"},
        BatchCase{"lone CR line ends", "[Zelkcfg]\rLastQty=15\rLastMSG=\r[WWWPOS]\rWWWPOSLeft=1200\r"},
        BatchCase{"LF line ends and names in other cases", "[zelkcfg]\nlastqty=20\n[wwwpos]\nWWWPOSTOP=300\n"},
        BatchCase{"UTF-8 after a byte-order mark",
                  kBom + "[HAMLOGpos]\r\n" + kLogbookKeyUtf8 + "=D:\\\xE5\xA0\xB4\xE6\x89\x80\\HAMLOGW.EXE\r\n"
                         "[Zelkcfg]\r\nLastQty=25\r\n"},
        BatchCase{"duplicate sections and keys: the first wins",
                  "[Zelkcfg]\r\nLastMSG=x\r\nlastmsg=y\r\n[WWWPOS]\r\nWWWPOSTop=1\r\n[ZELKCFG]\r\nLastQty=5\r\n"
                  "[WWWPOS]\r\nWWWPOSLeft=2\r\n"},
        BatchCase{"quotes, blanks and values that hold = or a NUL",
                  std::string("[MailConfig]\r\nChkout = \"Sound\" \r\n[S]\r\n  k =' a=b '\r\n[WAVPOS]\r\nWAVFPOS5=C:\\a") +
                      '\0' + "b.wav\r\n"},
        BatchCase{"a value longer than 127 bytes", "[HAMLOGpos]\r\n" + kLogbookKey + "=C:\\" + Repeat("\x96\xb3", 100) + "\r\n"},
        BatchCase{"lines that are no section or key", "LastQty=1\r\n[Zelkcfg\r\nLastQty=2\r\n; note\r\n[ S ]\r\nk\r\nk=3\r\n"},
        BatchCase{"Japanese section names", "[\x93\xb9\x82\xcc\x89\x77]\r\nk=\x93\x8c\x8b\x9e\r\n[S]\r\nK=4\r\n"},
        BatchCase{"an empty file", ""},
        BatchCase{"only a byte-order mark", kBom},
        BatchCase{"no file", std::nullopt}));

struct ChangeCase {
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.rule; }
    const char* rule;
    std::string before;
    std::string after;
    // The write times the other program leaves: old and new, in minutes
    // before now; nothing: it saved both just now, with one write time.
    std::optional<std::pair<int, int>> savedAgo;
};

class SettingsStoreChangedFile : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SettingsStoreChangedFile, TheNextReadAndWriteSeeWhatAnotherProgramSaved) {
    const ChangeCase& c = GetParam();
    TempFolder temp;
    const fs::path path = temp.Path() / "Zelk.INI";
    WriteBytes(path, c.before);
    const fs::file_time_type firstTime =
        c.savedAgo ? fs::file_time_type::clock::now() - std::chrono::minutes(c.savedAgo->first) : fs::last_write_time(path);
    fs::last_write_time(path, firstTime);
    CountingFileOps ops;
    SettingsStore store(temp.Text(), u"Zelk.INI", ops);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"10") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastURL"), u"Zelkcfg") << c.rule;

    WriteBytes(path, c.after);
    fs::last_write_time(path, c.savedAgo ? firstTime + std::chrono::minutes(c.savedAgo->first - c.savedAgo->second)
                                         : firstTime);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"25") << c.rule;
    // A write starts from the file as the other program left it.
    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"LastURL", u"http://x/")) << c.rule;
    EXPECT_EQ(ReadBytes(path), c.after + "LastURL=http://x/\r\n") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastURL"), u"http://x/") << c.rule;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreChangedFile,
    ::testing::Values(
        ChangeCase{"another size, the same write time", "[Zelkcfg]\r\nLastQty=10\r\n", "[Zelkcfg]\r\nLastQty= 25\r\n",
                   std::pair{60, 60}},
        ChangeCase{"the same size, a new write time", "[Zelkcfg]\r\nLastQty=10\r\n", "[Zelkcfg]\r\nLastQty=25\r\n",
                   std::pair{60, 30}},
        ChangeCase{"the same size and write time, saved twice within the clock's step", "[Zelkcfg]\r\nLastQty=10\r\n",
                   "[Zelkcfg]\r\nLastQty=25\r\n", std::nullopt}));

TEST(SettingsStoreSize, AFileTooLargeToBeSettingsReadsAsMissingAndIsNeverReplaced) {
    TempFolder temp;
    const fs::path path = temp.Path() / "Zelk.INI";
    const std::string head = "[Zelkcfg]\r\nLastQty=15\r\n;";
    // The largest file still read, and one byte more.
    for (const std::uintmax_t size : {common::kMaxSettingsFileBytes, common::kMaxSettingsFileBytes + 1}) {
        const bool tooLarge = size > common::kMaxSettingsFileBytes;
        WriteBytes(path, head + std::string(static_cast<std::size_t>(size) - head.size(), 'x'));
        SavedAgo(path, std::chrono::minutes(60));
        CountingFileOps ops;
        SettingsStore store(temp.Text(), u"Zelk.INI", ops);
        EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), tooLarge ? u"Zelkcfg" : u"15") << size;
        EXPECT_EQ(store.ReadStored(u"WWWPOS", u"WWWPOSTop"), std::nullopt) << size;
        EXPECT_EQ(ops.reads, tooLarge ? 0 : 1) << size;
        EXPECT_EQ(store.WriteSetting(u"Zelkcfg", u"LastQty", u"5"), !tooLarge) << size;
        EXPECT_EQ(fs::file_size(path), tooLarge ? size : size - 1) << size;
    }
}

}  // namespace
