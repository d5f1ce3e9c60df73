/*
 * Checks the search for a roadside station in a CSV file and the reader that splits the file into
 * records of five items. A lookup passes over the header line, reads record by record and stops at
 * the first whose name holds the wanted text; it returns the location code and a remark made of
 * station name and municipality. A missing, empty or broken file gives an empty match rather than
 * an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "bridge_fixture.h"
#include "common/cp932.h"
#include "viewer/bridge/roadside_data.h"

namespace {

using viewer::RoadsideData;
using viewer::RoadsideMatch;
using viewer::RoadsideRecord;
using viewer::RoadsideRecordReader;

std::u16string WriteFile(const std::filesystem::path& folder, const char* name, std::u16string_view text) {
    const auto path = folder / name;
    // Binary mode keeps the line ends as written. The temporary stream is destroyed at the end of
    // the statement, so the file is flushed and closed before a lookup opens it.
    std::ofstream(path, std::ios::binary) << common::EncodeCp932(text);
    return common::FromUtf8(path.generic_string());
}

TEST(RoadsideLookup, FindsARealStationsCodeAndRemark) {
    platform::headless::HeadlessPlatform hp;
    RoadsideData lookup(hp.shell);
    lookup.SetDataFile(bridge_test::SampleStations());
    ASSERT_TRUE(lookup.DataFileExists());
    const struct {
        std::u16string name;
        RoadsideMatch match;
    } cases[] = {
        {u"なとわ・えさん", {u"0104", u"道の駅 なとわ・えさん,函館市"}},
        {u"八王子滝山", {u"1002", u"道の駅 八王子滝山,八王子市"}},
        // Several records hold the name: the first in file order wins.
        {u"おおの", {u"03005", u"道の駅 おおの,九戸郡洋野町"}},
        {u"はが", {u"15008", u"道の駅 はが,芳賀郡芳賀町"}},
        {u"公方の郷なかがわ", {u"3704", u"道の駅 公方の郷なかがわ,阿南市"}},
        {u"どこにもない", {}},
        {u"ナトワ", {}},  // exact, case- and kana-sensitive
    };
    for (const auto& c : cases) EXPECT_EQ(lookup.Lookup(c.name), c.match) << common::ToUtf8(c.name);
}

TEST(RoadsideLookup, TheWholeListOfStationsIsSearched) {
    platform::headless::HeadlessPlatform hp;
    RoadsideData lookup(hp.shell);
    lookup.SetDataFile(bridge_test::AllStations());
    // Stations far down the list, one with the CP932 extension character 﨑.
    EXPECT_EQ(lookup.LocationCodeOf(u"﨑津"), u"4315");
    EXPECT_EQ(lookup.Lookup(u"ゆいゆい国頭").code, u"47001");
}

TEST(RoadsideLookup, ComparesNamesInUpperCaseWithoutBlanksAndInTheFilesForms) {
    // The grid hands the name over upper-cased, the transfer without its blanks.
    platform::headless::HeadlessPlatform hp;
    RoadsideData lookup(hp.shell);
    lookup.SetDataFile(bridge_test::AllStations());
    // Case and blanks are ignored only for the comparison: SANPIN中津 finds San Pin 中津, and the
    // remark keeps the file's spelling. A name of blanks alone shrinks to nothing and matches no
    // record.
    const struct {
        std::u16string name;
        RoadsideMatch match;
    } cases[] = {
        {u"うり坊の郷KATAMATA", {u"3304", u"道の駅 うり坊の郷katamata,萩市"}},
        {u"うり坊の郷katamata", {u"3304", u"道の駅 うり坊の郷katamata,萩市"}},
        {u"縄文ロマン南かやべ", {u"0104", u"道の駅 縄文ロマン 南かやべ,函館市"}},
        {u"縄文ロマン 南かやべ", {u"0104", u"道の駅 縄文ロマン 南かやべ,函館市"}},
        {u"SANPIN中津", {u"26007", u"道の駅 San Pin 中津,日高郡日高川町"}},
        // The wave dash as a page engine gives it; the file reads as the full-width tilde.
        {u"みなとま\u301Cれ寿都", {u"01039", u"道の駅 みなとま\uFF5Eれ寿都,寿都郡寿都町"}},
        {u"ナトワ・エサン", {}},  // kana are not letters: no match
        {u"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup.Lookup(c.name), c.match) << common::ToUtf8(c.name);
}

TEST(RoadsideLookup, EmptyResultsForEveryKindOfTrouble) {
    const auto folder = test_support::FreshFolder("zelk_bridge_");
    platform::headless::HeadlessPlatform hp;
    RoadsideData lookup(hp.shell);
    // An unclosed quote swallows the rest of the file, and the short record has three of its five
    // items when the file ends. Neither counts as a record, so even the right name finds nothing.
    const struct {
        const char* rule;
        std::u16string path;
    } cases[] = {
        {"header line only", WriteFile(folder, "header.MCSV", u"\"道の駅名\",\"所在地\",\"JCC/JCG\",\"都道府県\",\"駅番号\"\r\n")},
        {"empty file", WriteFile(folder, "empty.MCSV", u"")},
        {"missing file", common::FromUtf8((folder / "missing.MCSV").generic_string())},
        {"unclosed quote", WriteFile(folder, "quote.MCSV", u"h\r\n\"道の駅 はが,芳賀郡,15008,栃木県,279\r\n")},
        {"record cut short", WriteFile(folder, "short.MCSV", u"h\r\n\"道の駅 はが\",\"芳賀郡\",15008\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        lookup.SetDataFile(c.path);
        EXPECT_EQ(lookup.Lookup(u"はが"), RoadsideMatch{});
    }
    // A name that is empty would match every record; it matches none.
    lookup.SetDataFile(bridge_test::SampleStations());
    EXPECT_EQ(lookup.Lookup(u""), RoadsideMatch{});
}

TEST(RoadsideLookup, APathWithoutMcsvIsNoDataFile) {
    platform::headless::HeadlessPlatform hp;
    RoadsideData lookup(hp.shell);
    lookup.SetDataFile(u"C:\\DATA\\MICHI.CSV");
    EXPECT_EQ(lookup.DataFile(), u"");
    EXPECT_FALSE(lookup.DataFileExists());
    // MCSV is recognised in lower case too, and the path is kept as given.
    lookup.SetDataFile(u"C:\\DATA\\michi.mcsv");
    EXPECT_EQ(lookup.DataFile(), u"C:\\DATA\\michi.mcsv");
}

// Counts the passes of pending events the lookup lets run.
class CountingShell : public platform::headless::HeadlessShell {
public:
    using HeadlessShell::HeadlessShell;
    // Hands on to the base after counting, so queued events still run.
    void DoEvents() override {
        ++passes;
        HeadlessShell::DoEvents();
    }
    int passes = 0;
};

TEST(RoadsideLookup, PendingEventsRunBeforeEachRecord) {
    platform::headless::HeadlessPlatform hp;
    CountingShell shell(hp.queue, hp.windows, hp.web);
    RoadsideData lookup(shell);
    lookup.SetDataFile(bridge_test::SampleStations());
    lookup.Lookup(u"どこにもない");
    EXPECT_EQ(shell.passes, 10);  // nine records and the end of the file
    shell.passes = 0;
    // なとわ is only the beginning of なとわ・えさん: part of a name is enough for a match, and the scan
    // stops there.
    lookup.Lookup(u"なとわ");
    EXPECT_EQ(shell.passes, 1);  // the first record matches
}

TEST(RoadsideRecordReader, ReadsItemsAcrossCommasAndLineEnds) {
    // Line ends separate items just as commas do, and a record is complete after five items, so
    // the second one runs on over the line end after c. The empty line before it is skipped, a
    // line end inside quotes stays in the item, and a doubled quote stands for one.
    const std::u16string text =
        u"header,line\r\n"
        u"\"a, with comma\",  b  ,0104,x,y\n"
        u"\r\n"
        u"\"say \"\"hi\"\"\",c\r\n1002,\"multi\nline\",z\r"
        u"last,d,47001,,";
    RoadsideRecordReader reader(text);
    // One object serves all calls, so Next has to overwrite each item, also with the empty ones of
    // the third record.
    RoadsideRecord record;
    ASSERT_EQ(reader.Next(record), RoadsideRecordReader::Step::Record);
    EXPECT_EQ(record, (RoadsideRecord{u"a, with comma", u"b", u"0104", u"x", u"y"}));
    ASSERT_EQ(reader.Next(record), RoadsideRecordReader::Step::Record);
    EXPECT_EQ(record, (RoadsideRecord{u"say \"hi\"", u"c", u"1002", u"multi\nline", u"z"}));
    ASSERT_EQ(reader.Next(record), RoadsideRecordReader::Step::Record);
    // The text stops right after the last comma; the item behind it counts as empty and completes
    // the five without a line end.
    EXPECT_EQ(record, (RoadsideRecord{u"last", u"d", u"47001", u"", u""}));
    EXPECT_EQ(reader.Next(record), RoadsideRecordReader::Step::End);
}

}  // namespace
