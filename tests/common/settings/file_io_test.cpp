/*
 * Checks path joining, whole-file reading and the atomic save against real files. Tests that touch
 * the disk work in a TempFolder of their own, mostly setting up and checking contents with the
 * support helpers rather than with the functions under test. After a save they count the entries
 * of that folder: a count of one shows that no temporary file was left. FaultyFileOps is passed
 * into the save to make a write or a rename fail on purpose.
 */
#include "common/file_io.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/faulty_file_ops.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

TEST(JoinFolderAndName, PutsExactlyOneSeparatorBetween) {
    // Building the paths from the platform's own separator lets the same table hold on Windows and
    // elsewhere.
    const std::u16string sep(1, common::kPathSeparator);
    struct Case {
        std::u16string folder;
        std::u16string expected;
    };
    // The last row pins that an empty folder still gets a separator, so the result starts at the
    // root and is not a name relative to the working folder.
    const Case cases[] = {
        {u"C:" + sep + u"Zelk", u"C:" + sep + u"Zelk" + sep + u"Zelk.INI"},
        {u"C:" + sep, u"C:" + sep + u"Zelk.INI"},  // a drive root already ends in the separator
        {sep, sep + u"Zelk.INI"},
        {u"D:" + sep + u"無線" + sep, u"D:" + sep + u"無線" + sep + u"Zelk.INI"},
        {u"", sep + u"Zelk.INI"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::JoinFolderAndName(c.folder, u"Zelk.INI"), c.expected);
}

// Compares with literals, because the joining test above takes its separator from the constant and
// would pass with a wrong one.
TEST(JoinFolderAndName, UsesThePlatformSeparator) {
#ifdef _WIN32
    EXPECT_EQ(common::kPathSeparator, u'\\');
#else
    EXPECT_EQ(common::kPathSeparator, u'/');
#endif
}

TEST(PathFromText, OpensAJapaneseFolderName) {
    TempFolder temp;
    const std::u16string folder = temp.Text() + common::kPathSeparator + u"ハムログ設定";
    fs::create_directory(common::PathFromText(folder));
    const fs::path file = common::PathFromText(common::JoinFolderAndName(folder, u"道の駅.MCSV"));
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "x"));
    EXPECT_EQ(common::ReadWholeFile(file), "x");
    // The same file, found by listing the folder, has the name we gave it.
    ASSERT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator{}), 1);
    // Reading back through the same conversion would hide a name garbled alike both times; the
    // listing gives the name the disk really holds.
    EXPECT_EQ(fs::directory_iterator(common::PathFromText(folder))->path().filename().u16string(), u"道の駅.MCSV");
}

// 0xD800 is the first half of a surrogate pair, and "b" is no second half, so the text is not
// valid UTF-16 and a strict conversion could throw. What the path looks like is left open.
TEST(PathFromText, ALoneSurrogateStillGivesAPath) {
    const std::u16string text = std::u16string(u"a") + char16_t(0xD800) + u"b";
    EXPECT_NO_THROW({ (void)common::PathFromText(text); });
}

// Missing and empty must stay apart: what cannot be read gives nullopt, while an empty file gives
// a string of length 0.
TEST(ReadWholeFile, GivesNothingForWhatCannotBeRead) {
    TempFolder temp;
    EXPECT_EQ(common::ReadWholeFile(temp.Path() / "missing.ini"), std::nullopt);
    EXPECT_EQ(common::ReadWholeFile(temp.Path() / "no-folder" / "x.ini"), std::nullopt);
    EXPECT_EQ(common::ReadWholeFile(temp.Path()), std::nullopt);  // a folder
    WriteBytes(temp.Path() / "empty.ini", "");
    EXPECT_EQ(common::ReadWholeFile(temp.Path() / "empty.ini"), std::string());
}

TEST(ReadWholeFile, KeepsEveryByte) {
    TempFolder temp;
    // The length is passed because a plain literal would end at the NUL. The bytes also include CR
    // LF, a lone LF, 0x1A and two bytes above 0x7F, which a text-mode read could change or stop
    // at.
    const std::string bytes("a\r\nb\0c\x82\xa0\n\x1a tail", 13);
    WriteBytes(temp.Path() / "f.ini", bytes);
    EXPECT_EQ(common::ReadWholeFile(temp.Path() / "f.ini"), bytes);
}

// The limit is inclusive: 20000 bytes pass a limit of 20000, while 19999 gives nothing at all
// rather than the first 19999 bytes.
TEST(ReadFileOfAtMost, ALongerFileGivesNothing) {
    TempFolder temp;
    const std::string bytes(20000, 'x');  // more than one chunk
    WriteBytes(temp.Path() / "f.txt", bytes);
    EXPECT_EQ(common::ReadFileOfAtMost(temp.Path() / "f.txt", 20000), bytes);
    EXPECT_EQ(common::ReadFileOfAtMost(temp.Path() / "f.txt", 19999), std::nullopt);
    EXPECT_EQ(common::ReadFileOfAtMost(temp.Path() / "f.txt", 0), std::nullopt);
    EXPECT_EQ(common::ReadFileOfAtMost(temp.Path() / "missing.txt", 100), std::nullopt);
    EXPECT_EQ(common::ReadFileOfAtMost(temp.Path(), 100), std::nullopt);  // a folder
}

TEST(CanOpenForReading, TrueOnlyForAReadableFile) {
    TempFolder temp;
    WriteBytes(temp.Path() / "here.MCSV", "x");
    EXPECT_TRUE(common::CanOpenForReading(temp.Path() / "here.MCSV"));
    EXPECT_FALSE(common::CanOpenForReading(temp.Path() / "gone.MCSV"));
    EXPECT_FALSE(common::CanOpenForReading(temp.Path() / "no-folder" / "x.MCSV"));
    // Some systems let a folder be opened like a file, so a successful open alone would not prove
    // a readable file.
    EXPECT_FALSE(common::CanOpenForReading(temp.Path()));
}

TEST(WriteWholeFileAtomic, CreatesAndReplacesAndLeavesNoTemporaryFile) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "first"));
    EXPECT_EQ(ReadBytes(file), "first");
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "second, longer"));
    EXPECT_EQ(ReadBytes(file), "second, longer");
    // One byte after fourteen: a save that wrote over the old contents without shortening them
    // would leave a tail.
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "3"));
    EXPECT_EQ(ReadBytes(file), "3");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator{}), 1);
}

TEST(WriteWholeFileAtomic, FailsWithoutAFolder) {
    TempFolder temp;
    EXPECT_FALSE(common::WriteWholeFileAtomic(temp.Path() / "no-folder" / "Zelk.INI", "x"));
    // A failed save must not create the missing folder as a side effect.
    EXPECT_FALSE(fs::exists(temp.Path() / "no-folder"));
}

// On POSIX systems a rename needs rights on the folder, not on the file it replaces, so a save by
// rename could overwrite a read-only file. The save has to refuse by itself and leave no temporary
// file.
TEST(WriteWholeFileAtomic, LeavesAReadOnlyFileAsItIs) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, "old");
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, writable, fs::perm_options::remove);
    EXPECT_FALSE(common::WriteWholeFileAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator{}), 1);

    // Giving the right back shows that the refusal came from the file's rights and nothing else.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(common::WriteWholeFileAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
}

#ifndef _WIN32
// A rename puts a new file in the old one's place, with rights of its own. Unless the old rights
// are carried over, a file of mode 0600 could become readable by other users.
TEST(WriteWholeFileAtomic, TheNewFileKeepsTheOldAccessRights) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, "old");
    const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(file, rights);
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(), rights);
}
#endif

// Each case sets one of the two numbers to 1 and the other to 0, so a single step of the save
// fails.
struct FaultCase {
    const char* what;
    int failWriteAt;
    int failRenameAt;
};

class WriteWholeFileAtomicFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WriteWholeFileAtomicFault, LeavesTheOldFileIntact) {
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    const std::string old = "[Zelkcfg]\r\nLastQty=15\r\n";
    WriteBytes(file, old);
    // The same object serves the second save below, which must succeed, so the fault strikes the
    // first save and does not come back.
    test_support::FaultyFileOps ops;
    ops.failWriteAt = GetParam().failWriteAt;
    ops.failRenameAt = GetParam().failRenameAt;

    EXPECT_FALSE(common::WriteWholeFileAtomic(file, "[Zelkcfg]\r\nLastQty=25\r\nLastURL=http://x/\r\n", ops))
        << GetParam().what;
    EXPECT_EQ(ReadBytes(file), old) << GetParam().what;
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator{}), 1)
        << "the temporary file is cleaned up";

    // The next save goes through as usual.
    EXPECT_TRUE(common::WriteWholeFileAtomic(file, "new", ops));
    EXPECT_EQ(ReadBytes(file), "new");
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteWholeFileAtomicFault,
                         ::testing::Values(FaultCase{"write killed half-way", 1, 0},
                                           FaultCase{"rename fails", 0, 1}));

TEST(WriteWholeFileAtomic, AKilledSaveLeavesOnlyAStrayTemporaryFile) {
    // A process killed between writing the temporary file and the rename leaves
    // the temporary file behind; the settings file is still the old one, and
    // the next save overwrites the stray file.
    TempFolder temp;
    const fs::path file = temp.Path() / "Zelk.INI";
    WriteBytes(file, "old");
    // Placed by hand as the remains of a killed save. The name must be the one the save uses for
    // its temporary file, or the last check would find it still there.
    WriteBytes(temp.Path() / "Zelk.INI.tmp", "half of a ne");
    EXPECT_EQ(ReadBytes(file), "old");
    ASSERT_TRUE(common::WriteWholeFileAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_FALSE(fs::exists(temp.Path() / "Zelk.INI.tmp"));
}

}  // namespace
