/*
 * Checks the settings store against real files in temporary folders: what a read returns, which
 * bytes a write leaves, and how the path is formed. A typical test puts known bytes on disk,
 * builds a store on that folder, then compares the text it reads or the whole file after a write.
 * One rule runs through the tests: a key that cannot be found reads as the name of its section.
 * kViewerFile is the shared starting file; tests compare against it or edit copies, so a change to
 * its text reaches several expectations at once.
 */
#include "common/settings_store.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/window_placement.h"
#include "tests/support/temp_folder.h"
#include "tests/support/faulty_file_ops.h"

namespace {

namespace fs = std::filesystem;
using common::SettingsStore;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// Parts of a realistic Zelk.INI as the Windows profile functions left it.
const std::string kViewerFile =
    "[Zelkcfg]\r\n"
    "LastQty=15\r\n"
    "Zelkurl=http://cluster.example.jp\r\n"
    "LastMSG=\r\n"
    "\r\n"
    "[WWWPOS]\r\n"
    "WWWPOSTop=WWWPOS\r\n"
    "WWWPOSLeft=1200\r\n"
    "\r\n"
    "[HAMLOGpos]\r\n"
    "HAMLOG\x82\xcc\x8f\xea\x8f\x8a=C:\\Hamlog\\HAMLOGW.EXE\r\n"
    "\r\n"
    "[WAVPOS]\r\n"
    "CDTrack=\r\n";

// One read from kViewerFile, or from an empty folder when fileThere is false. An expected value
// equal to section stands for "not found", and the ReadStored test below relies on that same
// reading of the row.
struct ReadCase {
    const char* rule;
    bool fileThere;
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

// Two TEST_P bodies use this fixture, so each row added to the table below runs through both
// ReadSetting and ReadStored.
class SettingsStoreRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsStoreRead, GivesTheValueOrTheSectionName) {
    const ReadCase& c = GetParam();
    TempFolder temp;
    if (c.fileThere) WriteBytes(temp.Path() / "Zelk.INI", kViewerFile);
    const SettingsStore store(temp.Text(), std::u16string(common::kViewerSettingsFile));
    EXPECT_EQ(store.ReadSetting(c.section, c.key), c.expected) << c.rule;
}

// A present key with nothing after the = gives empty text, which differs from a missing key:
// CDTrack reads as "" while WWWPOSHeight reads as "WWWPOS". WWWPOSTop really holds the text
// "WWWPOS", so its read looks just like a missing one. Section and key both match without regard
// to case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreRead,
    ::testing::Values(
        ReadCase{"present value", true, u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"missing file", false, u"Zelkcfg", u"LastQty", u"Zelkcfg"},
        ReadCase{"missing section", true, u"MailConfig", u"Chkout", u"MailConfig"},
        ReadCase{"missing key", true, u"WWWPOS", u"WWWPOSHeight", u"WWWPOS"},
        ReadCase{"present empty key", true, u"WAVPOS", u"CDTrack", u""},
        ReadCase{"empty value before a blank line", true, u"Zelkcfg", u"LastMSG", u""},
        ReadCase{"value equal to its section name", true, u"WWWPOS", u"WWWPOSTop", u"WWWPOS"},
        ReadCase{"case-different key", true, u"wwwpos", u"wwwposleft", u"1200"},
        ReadCase{"Japanese key", true, u"HAMLOGpos", u"HAMLOGの場所", u"C:\\Hamlog\\HAMLOGW.EXE"}));

// ReadStored is the one way to ask whether a key is stored: the same read,
// with the section name that signals "missing" turned into nullopt.
TEST_P(SettingsStoreRead, ReadStoredGivesNothingExactlyWhereTheReadGivesTheSectionName) {
    const ReadCase& c = GetParam();
    TempFolder temp;
    if (c.fileThere) WriteBytes(temp.Path() / "Zelk.INI", kViewerFile);
    const SettingsStore store(temp.Text(), std::u16string(common::kViewerSettingsFile));
    const std::optional<std::u16string> stored = store.ReadStored(c.section, c.key);
    // The row decides which outcome is due. CDTrack expects "" in section WAVPOS, so an optional
    // holding empty text must come back. WWWPOSTop=WWWPOS takes the first branch: its line is in
    // the file, but its value equals the section name, so it counts as not stored.
    if (c.expected == c.section) {
        EXPECT_FALSE(stored) << c.rule;
    } else {
        EXPECT_EQ(stored, c.expected) << c.rule;
    }
}

TEST(SettingAsInteger, TakesStrictNumbersInTheRangeOfAnIntAndNothingForAMissingKey) {
    EXPECT_EQ(common::SettingAsInteger(u"1200"), 1200);
    EXPECT_EQ(common::SettingAsInteger(u"-15"), -15);
    // A number with anything after it is refused as a whole; its leading 12 is not used.
    EXPECT_EQ(common::SettingAsInteger(u"12ab"), std::nullopt);
    EXPECT_EQ(common::SettingAsInteger(u""), std::nullopt);
    // Eleven digits are beyond a 32-bit int, whose largest value is 2147483647. The result is
    // nothing, not a wrapped or clamped number.
    EXPECT_EQ(common::SettingAsInteger(u"99999999999"), std::nullopt);
    // StoredInteger takes what ReadStored gives, so a missing key passes through as nothing and
    // callers need no check of their own before converting.
    EXPECT_EQ(common::StoredInteger(std::optional<std::u16string>()), std::nullopt);
    EXPECT_EQ(common::StoredInteger(std::optional<std::u16string>(u"7")), 7);
}

TEST(WindowPlacement, FourKeysNamedByThePrefixRoundTrip) {
    TempFolder temp;
    SettingsStore store(temp.Text(), u"QUILLETcfg.ini");
    // Section and prefix differ here (POS and QPOS), which shows that the key names are built from
    // the prefix: QPOSTop, not POSTop. With no file yet, all four parts come back empty.
    const common::StoredPlacement none = common::ReadPlacement(store, u"POS", u"QPOS");
    EXPECT_FALSE(none.top || none.left || none.width || none.height);
    // The order is left, top, width, height, as the reads below show: 120 lands in QPOSLeft and
    // 340 in QPOSTop. Four different numbers make a swapped pair visible.
    common::WritePlacement(store, u"POS", u"QPOS", {120, 340, 5600, 7800});
    EXPECT_EQ(store.ReadSetting(u"POS", u"QPOSTop"), u"340");
    EXPECT_EQ(store.ReadSetting(u"POS", u"QPOSLeft"), u"120");
    EXPECT_EQ(store.ReadSetting(u"POS", u"QPOSWidth"), u"5600");
    EXPECT_EQ(store.ReadSetting(u"POS", u"QPOSHeight"), u"7800");
    const common::StoredPlacement read = common::ReadPlacement(store, u"POS", u"QPOS");
    EXPECT_EQ(read.top, u"340");
    EXPECT_EQ(read.left, u"120");
    EXPECT_EQ(read.width, u"5600");
    EXPECT_EQ(read.height, u"7800");
}

// stored is the text before it is encoded for the file; expected is what is left of it after the
// 127-byte limit.
struct CutCase {
    const char* rule;
    std::u16string stored;
    std::u16string expected;
};

class SettingsStoreCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(SettingsStoreCut, ReadsAtMost127BytesAndNoHalfCharacter) {
    const CutCase& c = GetParam();
    TempFolder temp;
    // Key and value are both written in CP932 without a byte-order mark, so the limit is met by
    // the same bytes that stand in the file.
    WriteBytes(temp.Path() / "Zelk.INI", "[HAMLOGpos]\r\nHAMLOG\x82\xcc\x8f\xea\x8f\x8a=" +
                                             common::EncodeCp932(c.stored) + "\r\n");
    const SettingsStore store(temp.Text(), u"Zelk.INI");
    const std::u16string read = store.ReadSetting(u"HAMLOGpos", u"HAMLOGの場所");
    EXPECT_EQ(read, c.expected) << c.rule;
    // Checked apart from the expected text, so a row whose own expectation is over the limit
    // cannot pass.
    EXPECT_LE(common::EncodeCp932(read).size(), 127u) << c.rule;
}

std::u16string Repeat(std::u16string_view piece, int times) {
    std::u16string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// The limit counts CP932 bytes, not characters: 1 + 2 * 63 = 127 fits whole. When a two-byte
// character would cross the limit, the result is shorter: 4 + 2 * 61 = 126, and one more would
// make 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreCut,
    ::testing::Values(
        // 3 + 2 * 100 = 203 bytes; 127 = 3 + 2 * 62 falls between two characters.
        CutCase{"200-byte Japanese path, cut between characters", u"C:\\" + Repeat(u"無", 100),
                u"C:\\" + Repeat(u"無", 62)},
        // 4 + 2 * 98 = 200 bytes; byte 127 would be the first half of the 62nd character.
        CutCase{"200-byte Japanese path, cut before a half character", u"C:\\A" + Repeat(u"線", 98),
                u"C:\\A" + Repeat(u"線", 61)},
        CutCase{"exactly 127 bytes stay whole", u"C" + Repeat(u"局", 63), u"C" + Repeat(u"局", 63)},
        CutCase{"half-width katakana take one byte each", Repeat(u"ｱ", 130), Repeat(u"ｱ", 127)},
        CutCase{"ASCII", Repeat(u"x", 200), Repeat(u"x", 127)}));

TEST(SettingsStoreWrite, CreatesTheFileThenReplacesAndAppends) {
    TempFolder temp;
    SettingsStore store(temp.Text(), u"Zelk.INI");
    const fs::path file = temp.Path() / "Zelk.INI";

    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"Zelkurl", u"http://cluster.example.jp"));
    EXPECT_EQ(ReadBytes(file), "[Zelkcfg]\r\nZelkurl=http://cluster.example.jp\r\n");

    // This key must join the end of the existing section, the next one must open a new section at
    // the end of the file, and the last must replace the first line where it stands although other
    // lines now follow it.
    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"OrvanespotURL", u"http://post.example.jp/orvane"));
    EXPECT_TRUE(store.WriteSetting(u"HAMLOGpos", u"道の駅データ", u"D:\\道の駅.MCSV"));
    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"Zelkurl", u"http://other.example.jp"));
    EXPECT_EQ(ReadBytes(file),
              "[Zelkcfg]\r\n"
              "Zelkurl=http://other.example.jp\r\n"
              "OrvanespotURL=http://post.example.jp/orvane\r\n"
              "[HAMLOGpos]\r\n" +
                  common::EncodeCp932(u"道の駅データ=D:\\道の駅.MCSV") + "\r\n");

    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"Zelkurl"), u"http://other.example.jp");
    EXPECT_EQ(store.ReadSetting(u"HAMLOGpos", u"道の駅データ"), u"D:\\道の駅.MCSV");
}

TEST(SettingsStoreWrite, KeepsTheRestOfAUsersFileByteForByte) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, kViewerFile);
    SettingsStore store(temp.Text(), u"Zelk.INI");

    EXPECT_TRUE(store.WriteSetting(u"WWWPOS", u"WWWPOSLeft", u"300"));
    std::string expected = kViewerFile;
    // 15 is the length of "WWWPOSLeft=1200". The new line is one byte shorter, so everything after
    // it moves up, and the CP932 key, blank lines and empty values there must still match.
    expected.replace(expected.find("WWWPOSLeft=1200"), 15, "WWWPOSLeft=300");
    EXPECT_EQ(ReadBytes(file), expected);
}

// kViewerFile with every CR LF replaced by `ending`.
std::string WithLineEnds(std::string_view ending) {
    std::string out;
    // kViewerFile must end in CR LF. Without it the last find would give npos, npos + 2 would wrap
    // round to 1, and the loop would never end. A blank line copies no characters and adds just
    // the ending.
    for (std::size_t at = 0; at < kViewerFile.size();) {
        const std::size_t crlf = kViewerFile.find("\r\n", at);
        out.append(kViewerFile, at, crlf - at);
        out.append(ending);
        at = crlf + 2;
    }
    return out;
}

const std::string kBom = "\xEF\xBB\xBF";

// Each file must hold LastQty=15, an empty LastMSG, WWWPOSLeft=1200 as the last key of its
// section, the logbook path and an empty CDTrack, and must lack CDSound and WWWPOSHeight; the test
// body relies on all of these. PrintTo makes GoogleTest name a case by its rule instead of dumping
// its bytes.
struct ForeignFileCase {
    friend void PrintTo(const ForeignFileCase& c, std::ostream* os) { *os << c.rule; }
    const char* rule;
    std::string file;
};

class SettingsStoreForeignFile : public ::testing::TestWithParam<ForeignFileCase> {};

TEST_P(SettingsStoreForeignFile, ReadsEveryKeyAndWritesEachKeyOnce) {
    const ForeignFileCase& c = GetParam();
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, c.file);
    SettingsStore store(temp.Text(), u"Zelk.INI");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"15") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastMSG"), u"") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"WWWPOS", u"WWWPOSLeft"), u"1200") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"HAMLOGpos", u"HAMLOGの場所"), u"C:\\Hamlog\\HAMLOGW.EXE") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"WAVPOS", u"CDTrack"), u"") << c.rule;
    // CDSound is in none of the files, while CDTrack in the same section is present and empty. The
    // two reads must stay distinct under every line end and encoding.
    EXPECT_EQ(store.ReadSetting(u"WAVPOS", u"CDSound"), u"WAVPOS") << c.rule;

    // A replaced key stays where it was, with its line's own end; a new key
    // joins its section; nothing else changes.
    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"25"));
    EXPECT_TRUE(store.WriteSetting(u"WWWPOS", u"WWWPOSHeight", u"6000"));
    std::string expected = c.file;
    expected.replace(expected.find("LastQty=15"), 10, "LastQty=25");
    // Finds where the new key belongs: right after the WWWPOSLeft line, ahead of any blank line
    // that closes the section. The step over the line end is two bytes for CR LF and one for a
    // lone CR or LF. With "WWWPOSLeft=1200\r\r[HAMLOGpos]" it is one byte, so the blank line stays
    // below the new key.
    const std::size_t left = expected.find("WWWPOSLeft=1200");
    const std::size_t leftEnd = expected.find_first_of("\r\n", left);
    const std::size_t afterLeft = expected.compare(leftEnd, 2, "\r\n") == 0 ? leftEnd + 2 : leftEnd + 1;
    // The added line ends in CR LF even where the file around it uses lone CR or LF.
    expected.insert(afterLeft, "WWWPOSHeight=6000\r\n");
    EXPECT_EQ(ReadBytes(file), expected) << c.rule;
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"25") << c.rule;
    EXPECT_EQ(store.ReadSetting(u"WWWPOS", u"WWWPOSHeight"), u"6000") << c.rule;
}

// The logbook key is spelled in CP932 bytes in files without a byte-order mark and in UTF-8 bytes
// in files with one, yet the same lookup must find it. The file with mixed line ends also has a
// last line with no end at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreForeignFile,
    ::testing::Values(ForeignFileCase{"lone CR line ends", WithLineEnds("\r")},
                      ForeignFileCase{"LF line ends", WithLineEnds("\n")},
                      ForeignFileCase{"lines of every end", "[Zelkcfg]\rLastQty=15\nLastMSG=\r\n[WWWPOS]\rWWWPOSLeft=1200\r"
                                                            "[HAMLOGpos]\nHAMLOG\x82\xcc\x8f\xea\x8f\x8a=C:\\Hamlog\\HAMLOGW.EXE\r"
                                                            "[WAVPOS]\r\nCDTrack="},
                      ForeignFileCase{"UTF-8 with a byte-order mark",
                                      kBom + "[Zelkcfg]\r\nLastQty=15\r\nLastMSG=\r\n[WWWPOS]\r\nWWWPOSLeft=1200\r\n"
                                             "[HAMLOGpos]\r\nHAMLOG\xE3\x81\xAE\xE5\xA0\xB4\xE6\x89\x80=C:\\Hamlog\\HAMLOGW.EXE\r\n"
                                             "[WAVPOS]\r\nCDTrack=\r\n"},
                      ForeignFileCase{"UTF-8 with a byte-order mark and lone CR line ends",
                                      kBom + "[Zelkcfg]\rLastQty=15\rLastMSG=\r[WWWPOS]\rWWWPOSLeft=1200\r"
                                             "[HAMLOGpos]\rHAMLOG\xE3\x81\xAE\xE5\xA0\xB4\xE6\x89\x80=C:\\Hamlog\\HAMLOGW.EXE\r"
                                             "[WAVPOS]\rCDTrack=\r"}));

TEST(SettingsStoreForeignFile, AUtf8ValueIsCutAs127BytesOfTheCodePage) {
    // What a read returns is CP932 text of at most 127 bytes, whatever the
    // file's own form: 200 bytes of Japanese in the code page are 300 in UTF-8.
    TempFolder temp;
    std::string path = "C:\\";
    for (int i = 0; i < 100; ++i) path += "\xE7\x84\xA1";  // 無
    WriteBytes(temp.Path() / "Zelk.INI", kBom + "[WAVPOS]\r\nWAVFPOS5=" + path + "\r\n");
    const SettingsStore store(temp.Text(), u"Zelk.INI");
    std::u16string expected = u"C:\\";
    // 3 + 2 * 62 = 127 bytes in CP932. A limit applied to the file's UTF-8 bytes would keep only
    // 41 of these characters, as 3 + 3 * 41 = 126.
    for (int i = 0; i < 62; ++i) expected += u"無";
    EXPECT_EQ(store.ReadSetting(u"WAVPOS", u"WAVFPOS5"), expected);
}

TEST(SettingsStoreWrite, EveryReadSeesTheFileAsItIsNow) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    SettingsStore store(temp.Text(), u"Zelk.INI");
    store.WriteSetting(u"Zelkcfg", u"LastQty", u"5");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"5");

    // These 21 bytes replace the 22 the store wrote, so the size differs even if both saves get
    // the same write time.
    WriteBytes(file, "[Zelkcfg]\nLastQty=20\n");  // another writer changed the file
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"20");
    store.WriteSetting(u"Zelkcfg", u"LastURL", u"http://x/");
    // The write must build on the other writer's text: LastQty stays 20 and its LF ends stay,
    // while only the added line gets CR LF.
    EXPECT_EQ(ReadBytes(file), "[Zelkcfg]\nLastQty=20\nLastURL=http://x/\r\n");

    // Once the file is gone, the 20 read before must not be served again.
    fs::remove(file);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"Zelkcfg");
}

TEST(SettingsStoreWrite, AFailedWriteIsSilentAndKeepsTheOldFile) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, kViewerFile);
    for (const bool failRename : {false, true}) {
        // A new ops object for each round, set to fail either the first write or the first rename.
        // Whichever step fails, the settings file must keep its old bytes.
        test_support::FaultyFileOps ops;
        (failRename ? ops.failRenameAt : ops.failWriteAt) = 1;
        SettingsStore store(temp.Text(), u"Zelk.INI", ops);
        EXPECT_FALSE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"25"));
        EXPECT_EQ(ReadBytes(file), kViewerFile);
        // The refused 25 must not show up in a later read from the same store.
        EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"15");
        // The fault strikes once, so the same store must be able to save on the next try.
        EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"25"));
        EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"25");
        // The successful write left LastQty=25; the second round expects 15 again.
        WriteBytes(file, kViewerFile);
    }
}

TEST(SettingsStoreWrite, AFileThatCannotBeReadIsNotReplaced) {
    // Something named Zelk.INI that cannot be read (here a folder) must not be
    // replaced by a file holding only the one key.
    TempFolder temp;
    fs::create_directory(temp.Path() / "Zelk.INI");
    WriteBytes(temp.Path() / "Zelk.INI" / "inside", "x");
    SettingsStore store(temp.Text(), u"Zelk.INI");
    // A missing file is created by a write, but one that is there and cannot be read makes the
    // write fail. Reads do not tell the two apart and give the section name for both.
    EXPECT_FALSE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"5"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Zelk.INI"));
    EXPECT_EQ(ReadBytes(temp.Path() / "Zelk.INI" / "inside"), "x");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"Zelkcfg");
}

TEST(SettingsStoreWrite, AMissingFolderReadsAsMissingAndWritesNothing) {
    TempFolder temp;
    const std::u16string folder = temp.Text() + common::kPathSeparator + u"gone";
    SettingsStore store(folder, u"Zelk.INI");
    // A write creates the file but not its folder, so the caller must make sure the folder exists
    // first.
    EXPECT_FALSE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"5"));
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"Zelkcfg");
    EXPECT_FALSE(fs::exists(common::PathFromText(folder)));
}

TEST(SettingsStorePath, AFolderEndingInTheSeparatorGetsNoSecondOne) {
    // The drive-root case: the folder text already ends in the separator.
    TempFolder temp;
    const std::u16string folder = temp.Text() + common::kPathSeparator;
    SettingsStore store(folder, u"Zelk.INI");
    EXPECT_EQ(store.FilePath(), folder + u"Zelk.INI");
    EXPECT_TRUE(store.WriteSetting(u"Zelkcfg", u"LastQty", u"5"));
    EXPECT_EQ(ReadBytes(temp.Path() / "Zelk.INI"), "[Zelkcfg]\r\nLastQty=5\r\n");

    // Reads what the first store wrote, so it must come after that write; it shows that both
    // spellings of the folder lead to one file.
    const SettingsStore plain(temp.Text(), u"Zelk.INI");
    EXPECT_EQ(plain.FilePath(), temp.Text() + common::kPathSeparator + u"Zelk.INI");
    EXPECT_EQ(plain.ReadSetting(u"Zelkcfg", u"LastQty"), u"5");
}

TEST(SettingsStorePath, WorksInAJapaneseFolder) {
    TempFolder temp;
    const std::u16string folder = temp.Text() + common::kPathSeparator + u"ゼルク 設定";
    fs::create_directory(common::PathFromText(folder));
    SettingsStore store(folder, u"Zelk.INI");
    // The value adds 24 CP932 bytes to the temporary folder's own path (1 for the separator, 11
    // for the folder name, 12 for the file part), so it reads back whole only while that path
    // takes at most 103.
    EXPECT_TRUE(store.WriteSetting(u"HAMLOGpos", u"HAMLOGの場所", folder + u"\\HAMLOGW.EXE"));
    EXPECT_EQ(store.ReadSetting(u"HAMLOGpos", u"HAMLOGの場所"), folder + u"\\HAMLOGW.EXE");
    EXPECT_TRUE(SettingsStore::FileExists(store.FilePath()));
}

TEST(SettingsStorePath, TheSenderUsesTheSameStoreWithItsOwnFile) {
    TempFolder temp;
    SettingsStore viewer(temp.Text(), std::u16string(common::kViewerSettingsFile));
    SettingsStore sender(temp.Text(), std::u16string(common::kSenderSettingsFile));
    EXPECT_TRUE(sender.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ"));
    EXPECT_TRUE(sender.WriteSetting(u"QUILLETPOS", u"QUILLETPOSTop", u"1440"));
    EXPECT_EQ(ReadBytes(temp.Path() / "QUILLETcfg.ini"),
              "[MyInfo]\r\nMyCall=JA1ZZZ\r\n[QUILLETPOS]\r\nQUILLETPOSTop=1440\r\n");
    EXPECT_EQ(sender.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
    // Both stores share a folder but not a file, so the viewer does not find the sender's key, and
    // its failed read must not create the viewer's file either.
    EXPECT_EQ(viewer.ReadSetting(u"MyInfo", u"MyCall"), u"MyInfo");
    EXPECT_FALSE(SettingsStore::FileExists(viewer.FilePath()));
}

TEST(SettingsStoreFileExists, TrueOnlyForAFileThatOpens) {
    TempFolder temp;
    WriteBytes(temp.Path() / u"道の駅.MCSV", "x");
    const std::u16string sep(1, common::kPathSeparator);
    EXPECT_TRUE(SettingsStore::FileExists(temp.Text() + sep + u"道の駅.MCSV"));
    EXPECT_FALSE(SettingsStore::FileExists(temp.Text() + sep + u"missing.MCSV"));
    EXPECT_FALSE(SettingsStore::FileExists(temp.Text() + sep + u"no-folder" + sep + u"x.MCSV"));
    // A folder that exists does not count as a file, and neither does empty text.
    EXPECT_FALSE(SettingsStore::FileExists(temp.Text()));
    EXPECT_FALSE(SettingsStore::FileExists(u""));
}

TEST(SettingsStoreRoundTrip, AFileWrittenByTheStoreReadsBackIdentically) {
    TempFolder temp;
    SettingsStore store(temp.Text(), u"Zelk.INI");
    struct Setting {
        std::u16string section, key, value;
    };
    // The rows include values that are easy to lose: blanks at both ends, a pair of quotes, a
    // second = inside the value, and an empty value, which must come back as "" and not as its
    // section name. The last row returns to a section that already has other sections after it.
    const Setting settings[] = {
        {u"Zelkcfg", u"LastQty", u"25"},
        {u"Zelkcfg", u"LastURL", u"http://cluster.example.jp/list.asp?b=1&c=2"},
        {u"Zelkcfg", u"LastMSG", u"2026/12/20 13:05"},
        {u"HLwindow", u"HLwindowon", u"1"},
        {u"HAMLOGpos", u"HAMLOGの場所", u"C:\\Program Files\\ハムログ\\HAMLOGW.EXE"},
        {u"HAMLOGpos", u"道の駅データ", u""},
        {u"WWWPOS", u"WWWWinpos", u"True"},
        {u"WAVPOS", u"WAVFPOS5", u"  C:\\音\\new spot.wav  "},
        {u"MailConfig", u"Chkout", u"'Sound'"},
        {u"Modecfg", u"Mode1", u"SSB"},
        {u"WWWPOS", u"WWWPOSTop", u"WWWPOS"},
    };
    // All writes come before the first read, so each value must also survive every write made
    // after it.
    for (const Setting& s : settings) store.WriteSetting(s.section, s.key, s.value);
    for (const Setting& s : settings) {
        EXPECT_EQ(store.ReadSetting(s.section, s.key), s.value) << common::EncodeCp932(s.key);
    }
}

}  // namespace
