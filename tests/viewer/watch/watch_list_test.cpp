/*
 * Checks how the bytes of a watch list become conditions. The texts are encoded as CP932, as on
 * disk, and the result is either the full set of records or no value when the file breaks off
 * inside a record.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "common/text.h"
#include "viewer/watch/watch_list.h"

namespace {

using viewer::ReadWatchList;
using viewer::WatchCondition;

std::string Bytes(std::u16string_view text) { return common::EncodeCp932(text); }

// Fields are trimmed, upper-cased and the band cut to its stored form, so the third line yields
// "14.", "JA2" and "01001A".
TEST(WatchListFile, OneRecordPerLineInStoredForm) {
    const auto records = ReadWatchList(Bytes(u"50,,,\r\n,ja1,,東京\r\n14.07, JA2 ,01001a,\r\n"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0], (WatchCondition{u"50.", u"", u"", u""}));
    EXPECT_EQ((*records)[1], (WatchCondition{u"", u"JA1", u"", u"東京"}));
    EXPECT_EQ((*records)[2], (WatchCondition{u"14.", u"JA2", u"01001A", u""}));
}

// A line end closes a field just as a comma does, so the first record spans two lines. The last
// needs no line end.
TEST(WatchListFile, QuotesKeepCommasAndFieldsFlowAcrossLines) {
    // Four fields make a record whatever the line breaks.
    const auto records = ReadWatchList(Bytes(u"\"7\",\"JA1\"\n\"\",\"a,b\"\nALL,,,"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0], (WatchCondition{u"7.", u"JA1", u"", u"A,B"}));
    EXPECT_EQ((*records)[1], (WatchCondition{u"ALL.", u"", u"", u""}));
}

// One broken record fails the whole file: the complete "50,,," before it isn't returned either.
TEST(WatchListFile, AFileEndingInsideARecordIsAnError) {
    // A comma after the fourth field opens the first field of a next record.
    for (std::u16string_view text : {u"50,,,\r\n7,JA1\r\n", u"7", u"50,,,,", u"50,,,,\r\n", u"50,,,\r\n,ja1,,東京,"}) {
        EXPECT_FALSE(ReadWatchList(Bytes(text))) << common::ToUtf8(text);
    }
}

// No records is a valid result, distinct from the error above.
TEST(WatchListFile, EmptyFileAndTrailingBlankLinesHoldNoRecord) {
    ASSERT_TRUE(ReadWatchList(""));
    EXPECT_TRUE(ReadWatchList("")->empty());
    const auto records = ReadWatchList(Bytes(u"50,,,\r\n\r\n  \r\n"));
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 1u);
}

}  // namespace
