/*
 * Checks how single values are found in and written to INI content held in memory as bytes; no
 * file is touched. Two tables carry most of the rules, one row per rule, and the row's name is
 * printed when it fails. The read table runs twice, through FindIniValue and through IniFile, so
 * the two cannot drift apart. The last tests feed the result of each write into the next read and
 * write, so damage from one step shows in a later one. Names and values are UTF-16 while files are
 * raw bytes, which pins the encoding as well.
 */
#include "common/ini_file.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/cp932.h"

namespace {

using common::FindIniValue;
using common::SetIniValue;

// The file is a byte string because its encoding is part of what is tested. An expected u""
// differs from nullopt: "CDTrack=" is a key that is present with an empty value.
struct ReadCase {
    const char* rule;
    std::string file;
    std::u16string section;
    std::u16string key;
    std::optional<std::u16string> expected;  // nothing: the key counts as absent
};

// "ゾ" is 0x83 0x5D in CP932: its trail byte is "]".
const std::string kZo = "\x83\x5D";
// The UTF-8 byte-order mark an editor puts in front of a file it saves as "UTF-8 with BOM".
const std::string kBom = "\xEF\xBB\xBF";
// "HAMLOGの場所" and "場所" in UTF-8.
const std::string kLogbookKeyUtf8 = "HAMLOG\xE3\x81\xAE\xE5\xA0\xB4\xE6\x89\x80";
const std::string kPlaceUtf8 = "\xE5\xA0\xB4\xE6\x89\x80";

class IniReadRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadRules, FindsTheValueAsTheProfileReaderDoes) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(FindIniValue(c.file, c.section, c.key), c.expected) << c.rule;
}

// IniFile must answer as FindIniValue does and hand back the bytes it was given, with any
// byte-order mark, line ends and undecodable bytes unchanged.
TEST_P(IniReadRules, AFileSplitOnceFindsTheSame) {
    const ReadCase& c = GetParam();
    const common::IniFile file(c.file);
    EXPECT_EQ(file.Find(c.section, c.key), c.expected) << c.rule;
    EXPECT_EQ(file.Bytes(), c.file) << c.rule;
}

// Some rows depend on byte values. In the "ゾA" header the first 0x5D is a trail byte, so the name
// ends at the second one. Bytes 0x83 0x61 and 0x83 0x41 differ just as "a" and "A" do, yet are
// different characters, so folding case byte by byte would find a false match. After the
// byte-order mark text is UTF-8, but a value that is not valid UTF-8 falls back to CP932 while its
// key is still read as UTF-8. A second section of the same name is not searched even when the
// first lacks the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadRules,
    ::testing::Values(
        ReadCase{"plain value", "[Zelkcfg]\r\nLastQty=15\r\n", u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"empty file", "", u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"missing section", "[WWWPOS]\r\nLastQty=15\r\n", u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"missing key", "[Zelkcfg]\r\nLastURL=x\r\n", u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"key of the next section does not count",
                 "[Zelkcfg]\r\n[WWWPOS]\r\nLastQty=5\r\n", u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"present empty value is not missing", "[WAVPOS]\r\nCDTrack=\r\n", u"WAVPOS", u"CDTrack", u""},
        ReadCase{"value of blanks only is empty", "[WAVPOS]\r\nCDTrack=   \t\r\n", u"WAVPOS", u"CDTrack", u""},
        ReadCase{"value equal to its section name", "[WWWPOS]\r\nWWWPOSTop=WWWPOS\r\n", u"WWWPOS",
                 u"WWWPOSTop", u"WWWPOS"},
        ReadCase{"key name ignores ASCII case", "[Zelkcfg]\r\nlastqty=20\r\n", u"Zelkcfg", u"LastQty", u"20"},
        ReadCase{"section name ignores ASCII case", "[ZELKCFG]\r\nLastQty=20\r\n", u"Zelkcfg", u"LastQty",
                 u"20"},
        ReadCase{"blanks around names and value", "  [ Zelkcfg ]  \r\n\t LastQty \t=  25  \r\n", u"Zelkcfg",
                 u"LastQty", u"25"},
        ReadCase{"blanks inside the value stay", "[WAVPOS]\r\nWAVFPOS5= C:\\My Sounds\\a.wav \r\n", u"WAVPOS",
                 u"WAVFPOS5", u"C:\\My Sounds\\a.wav"},
        ReadCase{"double quotes are stripped", "[MailConfig]\r\nChkout=\"Mail\"\r\n", u"MailConfig", u"Chkout",
                 u"Mail"},
        ReadCase{"single quotes are stripped", "[MailConfig]\r\nChkout='Mail'\r\n", u"MailConfig", u"Chkout",
                 u"Mail"},
        ReadCase{"quotes keep the blanks inside", "[MailConfig]\r\nChkout=\" off \"\r\n", u"MailConfig",
                 u"Chkout", u" off "},
        ReadCase{"mismatched quotes stay", "[MailConfig]\r\nChkout=\"Mail'\r\n", u"MailConfig", u"Chkout",
                 u"\"Mail'"},
        ReadCase{"a lone quote stays", "[MailConfig]\r\nChkout=\"\r\n", u"MailConfig", u"Chkout", u"\""},
        ReadCase{"quotes not at both ends stay", "[MailConfig]\r\nChkout=\"a\" b\r\n", u"MailConfig", u"Chkout",
                 u"\"a\" b"},
        ReadCase{"first duplicate key wins", "[Zelkcfg]\r\nLastQty=5\r\nLASTQTY=25\r\n", u"Zelkcfg", u"LastQty",
                 u"5"},
        ReadCase{"first duplicate section wins", "[Zelkcfg]\r\nLastQty=5\r\n[Zelkcfg]\r\nLastQty=25\r\n",
                 u"Zelkcfg", u"LastQty", u"5"},
        ReadCase{"only the first duplicate section is searched",
                 "[Zelkcfg]\r\nLastURL=x\r\n[Zelkcfg]\r\nLastQty=25\r\n", u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"LF line ends", "[Zelkcfg]\nLastURL=x\nLastQty=15\n", u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"lone CR line ends", "[Zelkcfg]\rLastURL=x\rLastQty=15\r", u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"lone CR ends a section header", "[A]\rLastQty=5\r[Zelkcfg]\rLastQty=15", u"Zelkcfg", u"LastQty",
                 u"15"},
        ReadCase{"lone CR: a key of the next section does not count", "[Zelkcfg]\r[WWWPOS]\rLastQty=5\r", u"Zelkcfg",
                 u"LastQty", std::nullopt},
        ReadCase{"mixed line ends", "[Zelkcfg]\r\nLastURL=x\rLastMSG=y\nLastQty=15\r\n", u"Zelkcfg", u"LastQty",
                 u"15"},
        ReadCase{"LF CR is two line ends", "[Zelkcfg]\n\rLastQty=15\n\r", u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"byte-order mark before the first header", kBom + "[Zelkcfg]\r\nLastQty=15\r\n", u"Zelkcfg",
                 u"LastQty", u"15"},
        ReadCase{"byte-order mark and lone CR line ends", kBom + "[Zelkcfg]\rLastQty=15\r", u"Zelkcfg", u"LastQty",
                 u"15"},
        ReadCase{"Japanese key and value after a byte-order mark are UTF-8",
                 kBom + "[HAMLOGpos]\r\n" + kLogbookKeyUtf8 + "=D:\\" + kPlaceUtf8 + "\\HAMLOGW.EXE\r\n",
                 u"HAMLOGpos", u"HAMLOGの場所", u"D:\\場所\\HAMLOGW.EXE"},
        ReadCase{"a value in a marked file that is no UTF-8 is read in CP932",
                 kBom + "[HAMLOGpos]\r\n" + kLogbookKeyUtf8 + "=D:\\\x8f\xea\x8f\x8a\\HAMLOGW.EXE\r\n",
                 u"HAMLOGpos", u"HAMLOGの場所", u"D:\\場所\\HAMLOGW.EXE"},
        ReadCase{"without the mark UTF-8 bytes are CP932 text",
                 "[HAMLOGpos]\r\n" + kLogbookKeyUtf8 + "=x\r\n", u"HAMLOGpos", u"HAMLOGの場所", std::nullopt},
        ReadCase{"last line without a line end", "[Zelkcfg]\r\nLastQty=15", u"Zelkcfg", u"LastQty", u"15"},
        ReadCase{"lines before the first section are ignored", "LastQty=5\r\n[Zelkcfg]\r\nLastURL=x\r\n",
                 u"Zelkcfg", u"LastQty", std::nullopt},
        ReadCase{"lines without = are ignored", "[Zelkcfg]\r\nLastQty\r\n; note\r\nLastQty=10\r\n", u"Zelkcfg",
                 u"LastQty", u"10"},
        ReadCase{"the first = splits key and value", "[Zelkcfg]\r\nLastURL=http://h/a?b=c\r\n", u"Zelkcfg",
                 u"LastURL", u"http://h/a?b=c"},
        ReadCase{"header without ] is no section", "[Zelkcfg\r\nLastQty=5\r\n", u"Zelkcfg", u"LastQty",
                 std::nullopt},
        ReadCase{"Japanese key in CP932", "[HAMLOGpos]\r\nHAMLOG\x82\xcc\x8f\xea\x8f\x8a=C:\\Hamlog\\HAMLOGW.EXE\r\n",
                 u"HAMLOGpos", u"HAMLOGの場所", u"C:\\Hamlog\\HAMLOGW.EXE"},
        ReadCase{"Japanese key and value in CP932",
                 "[HAMLOGpos]\r\n\x93\xb9\x82\xcc\x89\x77\x83\x66\x81\x5b\x83\x5e=D:\\\x93\xb9.MCSV\r\n",
                 u"HAMLOGpos", u"道の駅データ", u"D:\\道.MCSV"},
        ReadCase{"] as a trail byte does not end the section name", "[" + kZo + "A]\r\nk=v\r\n", u"ゾA", u"k",
                 u"v"},
        ReadCase{"ASCII case rule leaves trail bytes alone", "[S]\r\n\x83\x61=v\r\n", u"S",
                 common::DecodeCp932("\x83\x41"), std::nullopt}));

// Both before and after are whole files, so a row also fails when a write disturbs a byte it was
// not asked to change.
struct WriteCase {
    const char* rule;
    std::string before;
    std::u16string section;
    std::u16string key;
    std::u16string value;
    std::string after;
};

class IniWriteRules : public ::testing::TestWithParam<WriteCase> {};

// SetIniValue returns the new content and leaves its input alone, so the result can be compared
// directly with the expected file.
TEST_P(IniWriteRules, ChangesOnlyWhatTheWriteNames) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(SetIniValue(c.before, c.section, c.key, c.value), c.after) << c.rule;
}

// A replaced line keeps its own line end, while an added line gets CR LF even in a file of lone
// CRs: "[A]\rx=1\r" gains "z=3\r\n". Replacing "  lastqty =  10  " with 5 gives "  lastqty =  5":
// spelling and leading blanks stay, the blanks after the old value go. A new key goes after the
// last line with content in its section, ahead of the blank lines that close it. Quotes are added
// where reading would otherwise strip blanks or quotes from the value. A line break or NUL cuts
// the value, so "x" followed by a new section is written as just "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteRules,
    ::testing::Values(
        WriteCase{"creates the first section", "", u"Zelkcfg", u"LastQty", u"10", "[Zelkcfg]\r\nLastQty=10\r\n"},
        WriteCase{"replaces in place", "[Zelkcfg]\r\nLastURL=a\r\nLastQty=10\r\nLastMSG=b\r\n", u"Zelkcfg",
                  u"LastQty", u"25", "[Zelkcfg]\r\nLastURL=a\r\nLastQty=25\r\nLastMSG=b\r\n"},
        WriteCase{"replacing keeps the key's spelling and the blanks after =",
                  "[ZELKCFG]\r\n  lastqty =  10  \r\n", u"Zelkcfg", u"LastQty", u"5", "[ZELKCFG]\r\n  lastqty =  5\r\n"},
        WriteCase{"replacing keeps a LF line end", "[Zelkcfg]\nLastQty=10\n# x\n", u"Zelkcfg", u"LastQty", u"5",
                  "[Zelkcfg]\nLastQty=5\n# x\n"},
        WriteCase{"replacing keeps lone CR line ends", "[Zelkcfg]\rLastURL=a\rLastQty=10\rLastMSG=b\r", u"Zelkcfg",
                  u"LastQty", u"25", "[Zelkcfg]\rLastURL=a\rLastQty=25\rLastMSG=b\r"},
        WriteCase{"each line keeps its own line end", "[S]\r\na=1\rk=1\nb=2\r\n", u"S", u"k", u"2",
                  "[S]\r\na=1\rk=2\nb=2\r\n"},
        WriteCase{"a missing key goes into its section of lone CR lines, once", "[A]\rx=1\r[B]\ry=2\r", u"A", u"z",
                  u"3", "[A]\rx=1\rz=3\r\n[B]\ry=2\r"},
        WriteCase{"a missing section follows a last line that ends in a lone CR", "[A]\rx=1\r", u"B", u"y", u"2",
                  "[A]\rx=1\r[B]\r\ny=2\r\n"},
        WriteCase{"replacing keeps the byte-order mark", kBom + "[S]\r\nk=1\r\n", u"S", u"k", u"2",
                  kBom + "[S]\r\nk=2\r\n"},
        WriteCase{"the first section after the mark is found, not added again", kBom + "[Zelkcfg]\r\nLastQty=10\r\n",
                  u"Zelkcfg", u"LastURL", u"x", kBom + "[Zelkcfg]\r\nLastQty=10\r\nLastURL=x\r\n"},
        WriteCase{"a file of only the mark gets its first section after it", kBom, u"S", u"k", u"1",
                  kBom + "[S]\r\nk=1\r\n"},
        WriteCase{"Japanese goes out in UTF-8 after a byte-order mark", kBom + "[Zelkcfg]\r\n", u"HAMLOGpos",
                  u"HAMLOGの場所", u"D:\\場所\\HAMLOGW.EXE",
                  kBom + "[Zelkcfg]\r\n[HAMLOGpos]\r\n" + kLogbookKeyUtf8 + "=D:\\" + kPlaceUtf8 + "\\HAMLOGW.EXE\r\n"},
        WriteCase{"replaces the first of duplicate keys", "[S]\r\nk=1\r\nK=2\r\n", u"S", u"k", u"3",
                  "[S]\r\nk=3\r\nK=2\r\n"},
        WriteCase{"writes into the first of duplicate sections", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", u"S", u"k",
                  u"3", "[S]\r\na=1\r\nk=3\r\n[S]\r\nk=2\r\n"},
        WriteCase{"appends a missing key before the blank lines that end its section",
                  "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", u"A", u"z", u"3",
                  "; settings\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"appends a missing key to an empty section", "[A]\r\n\r\n[B]\r\n", u"A", u"z", u"3",
                  "[A]\r\nz=3\r\n\r\n[B]\r\n"},
        WriteCase{"appends a missing key after a last line without a line end", "[A]\r\nx=1", u"A", u"z", u"3",
                  "[A]\r\nx=1\r\nz=3\r\n"},
        WriteCase{"appends a missing section at the end of the file", "[A]\nx=1\n\n", u"B", u"y", u"2",
                  "[A]\nx=1\n\n[B]\r\ny=2\r\n"},
        WriteCase{"appends a missing section after a last line without a line end", "[A]\r\nx=1", u"B", u"y",
                  u"2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        WriteCase{"lines before the first section are kept and not taken for keys", "k=0\r\n[S]\r\n", u"S", u"k",
                  u"1", "k=0\r\n[S]\r\nk=1\r\n"},
        WriteCase{"writes an empty value", "[S]\r\nk=1\r\n", u"S", u"k", u"", "[S]\r\nk=\r\n"},
        WriteCase{"Japanese section, key and value go out in CP932", "", u"HAMLOGpos", u"HAMLOGの場所",
                  u"D:\\場所\\HAMLOGW.EXE",
                  "[HAMLOGpos]\r\nHAMLOG\x82\xcc\x8f\xea\x8f\x8a=D:\\\x8f\xea\x8f\x8a\\HAMLOGW.EXE\r\n"},
        WriteCase{"a value with blanks at its ends is quoted", "", u"S", u"k", u" a ", "[S]\r\nk=\" a \"\r\n"},
        WriteCase{"a value in quotes is quoted again", "", u"S", u"k", u"'a'", "[S]\r\nk=\"'a'\"\r\n"},
        WriteCase{"a line break cannot add lines to the file", "[S]\r\nk=1\r\n", u"S", u"k",
                  u"x\r\n[Zelkcfg]\r\nZelkurl=http://elsewhere", "[S]\r\nk=x\r\n"},
        WriteCase{"a NUL ends the value", "", u"S", u"k", std::u16string(u"ab\0cd", 5), "[S]\r\nk=ab\r\n"}));

// A write that decoded the whole file and encoded it again would replace such bytes, so the
// untouched lines have to pass through as bytes.
TEST(IniWrite, KeepsBytesTheCodecCannotReadAsTheyWere) {
    // An invalid CP932 sequence in another key and in a comment must survive a write untouched.
    const std::string before = "\x85\x40 comment\r\n[S]\r\nother=\xFD\xFE\r\nk=1\r\n[T]\r\nz=\x82\r\n";
    // The line of z ends in a CP932 lead byte with no trail byte, directly before CR LF; both it
    // and the line end come out unchanged.
    EXPECT_EQ(SetIniValue(before, u"S", u"k", u"2"),
              "\x85\x40 comment\r\n[S]\r\nother=\xFD\xFE\r\nk=2\r\n[T]\r\nz=\x82\r\n");
}

TEST(IniWrite, EveryFileFormReadsBackWhatIsWrittenAndHoldsEachKeyOnce) {
    // A file as the profile functions write it, one of lone CR line ends, one
    // saved as UTF-8 with the mark: each write is found again, replaced in
    // place, and leaves the other lines as they were.
    const std::string forms[] = {"[S]\r\nkeep=1\r\n", "[S]\rkeep=1\r", "[S]\nkeep=1\n", kBom + "[S]\r\nkeep=1\r\n",
                                 kBom + "[S]\rkeep=1\r"};
    // The order matters, as each value replaces the one before: the quoted " lead" gives way to an
    // empty value, and the empty value to "last". The Japanese values need different bytes in the
    // marked and the unmarked forms.
    const std::u16string values[] = {u"1", u"東京都 千代田区", u"ｶﾀｶﾅ", u" lead", u"", u"last"};
    for (const std::string& form : forms) {
        std::string file = form;
        // The two sections are written in turn, so from the second value on the key in [S] is
        // replaced while another section follows it.
        for (const std::u16string& value : values) {
            file = SetIniValue(file, u"S", u"k", value);
            EXPECT_EQ(FindIniValue(file, u"S", u"k"), value) << file;
            // The first pass creates this section and later passes must find it again, which needs
            // its name read in the same encoding it was written in.
            file = SetIniValue(file, u"道の駅", u"k", value);
            EXPECT_EQ(FindIniValue(file, u"道の駅", u"k"), value) << file;
            // Checked after both writes, since either could have damaged the neighbouring key.
            EXPECT_EQ(FindIniValue(file, u"S", u"keep"), u"1") << file;
        }
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the file still begins with the original form.
        EXPECT_EQ(file.rfind(form, 0), 0u) << file;  // the lines that were there stay as they were
        // Six values went to each section, yet two keys must remain, one per section. A writer
        // that failed to find its own key would append another each time. "keep=" is not counted,
        // as its "=" follows a "p".
        std::size_t keys = 0;
        for (std::size_t at = file.find("k="); at != std::string::npos; at = file.find("k=", at + 1)) ++keys;
        EXPECT_EQ(keys, 2u) << file;
    }
}

// The values are those that a careless writer would lose: blanks at the ends, quotes of both
// kinds, "=" and brackets. Written bare, two double quotes would be stripped on reading and come
// back empty, while a lone one survives either way.
TEST(IniWrite, WhatIsWrittenReadsBackAsWritten) {
    const std::u16string values[] = {u"",        u"plain",      u" lead",  u"trail ", u"\"quoted\"",
                                     u"'single'", u"\"",         u"\"\"",   u"a=b=c",  u"東京都 千代田区",
                                     u"ｶﾀｶﾅ",    u"[not a section]", u"\t tab \t"};
    // Starts with [S] alone, so the first pass adds the key to an existing section and creates [T]
    // for the second write. The last value starts and ends with a tab, which is why the final file
    // holds it in quotes.
    std::string file = "[S]\r\n";
    for (const std::u16string& value : values) {
        file = SetIniValue(file, u"S", u"k", value);
        // UTF-16 text cannot be streamed into a failure message, so the value is shown as CP932
        // bytes.
        EXPECT_EQ(FindIniValue(file, u"S", u"k"), value) << common::EncodeCp932(value);
        file = SetIniValue(file, u"T", u"k", value);
        EXPECT_EQ(FindIniValue(file, u"T", u"k"), value) << common::EncodeCp932(value);
    }
    // Only the two keys were ever written, each replaced in place.
    EXPECT_EQ(file, "[S]\r\n" "k=" + common::EncodeCp932(u"\"\t tab \t\"") + "\r\n[T]\r\nk=" +
                        common::EncodeCp932(u"\"\t tab \t\"") + "\r\n");
}

}  // namespace
