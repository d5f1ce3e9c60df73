/*
 * Checks four things the programs lean on: scripted message boxes, scripted file-open dialogs, the
 * splitting of filter strings, and bitmap encoding and saving. The dialog tests queue answers
 * first, then show boxes and read the recorded requests back; a fresh HeadlessPlatform in each
 * keeps queues and counters apart. The filter and bitmap tests call free functions and need no
 * platform object. Saving is compared with the encoder's output, so the byte layout is spelled out
 * in one test only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "platform/dialogs.h"
#include "platform/headless/platform.h"
#include "platform/picture.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

TEST(MessageBoxScript, AnswersInOrderAndRecordsWhatWasShown) {
    HeadlessPlatform headless;
    headless.dialogs.AnswerNextMessage(MessageAnswer::Yes);
    headless.dialogs.AnswerNextMessage(MessageAnswer::Ok);
    const MessageBoxRequest question{u"HAMLOGを起動しますか？", u"Zelk", MessageButtons::YesNo, MessageIcon::Question};
    const MessageBoxRequest note{u"音楽CDをSetしてください", u"Zelk", MessageButtons::Ok, MessageIcon::Exclamation};
    EXPECT_EQ(headless.dialogs.ShowMessage(question), MessageAnswer::Yes);
    EXPECT_EQ(headless.dialogs.ShowMessage(note), MessageAnswer::Ok);
    EXPECT_EQ(headless.dialogs.ShowMessage(question), MessageAnswer::No) << "an unanswered question counts as closed";
    EXPECT_EQ(headless.dialogs.Unscripted(), 1);
    // A wrong count must stop the test here, because the indexing below would otherwise read past
    // the end. The unanswered third box is recorded like the others.
    ASSERT_EQ(headless.dialogs.Messages().size(), 3u);
    EXPECT_EQ(headless.dialogs.Messages()[1].text, u"音楽CDをSetしてください");
    EXPECT_EQ(headless.dialogs.Messages()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(headless.dialogs.Messages()[2].buttons, MessageButtons::YesNo);
}

TEST(MessageBoxScript, AnAnswerTheBoxDoesNotOfferIsNotGiven) {
    HeadlessPlatform headless;
    headless.dialogs.AnswerNextMessage(MessageAnswer::Yes);
    EXPECT_EQ(headless.dialogs.ShowMessage(MessageBoxRequest{u"text", u"title"}), MessageAnswer::Ok);
    headless.dialogs.AnswerNextMessage(MessageAnswer::Ok);
    // The refused Yes was used up by the first box: had it stayed queued, this Yes/No box would
    // have returned it. The Ok is not on offer here, so the result is No, and both mismatches
    // count as unscripted.
    EXPECT_EQ(headless.dialogs.ShowMessage(MessageBoxRequest{u"text", u"title", MessageButtons::YesNo}), MessageAnswer::No);
    EXPECT_EQ(headless.dialogs.Unscripted(), 2);
}

TEST(FileOpenScript, ChoosesOrCancelsAndRecordsTheRequest) {
    HeadlessPlatform headless;
    headless.dialogs.AnswerNextFileOpen(u"C:\\HAMLOG\\HAMLOGW.EXE");
    // The request leaves mustExist unset, so the last check below shows that it defaults to true.
    FileOpenRequest request{u"Turbo HAMLOGの場所指定", u"(HAMLOGW.EXE)|HAMLOGW.EXE|", u"C:\\HAMLOG", u"HAMLOGW.EXE"};
    EXPECT_EQ(headless.dialogs.ShowFileOpen(request), u"C:\\HAMLOG\\HAMLOGW.EXE");
    // The single queued path is spent, so the same request now comes back without a value, as if
    // cancelled. It is still recorded.
    EXPECT_FALSE(headless.dialogs.ShowFileOpen(request).has_value());
    ASSERT_EQ(headless.dialogs.FileOpens().size(), 2u);
    EXPECT_EQ(headless.dialogs.FileOpens()[0].initialFolder, u"C:\\HAMLOG");
    EXPECT_TRUE(headless.dialogs.FileOpens()[0].mustExist);
}

// Pieces are taken two at a time. A last description without a pattern is dropped, as in the third
// case, and so is a pair whose halves are both empty: the leading "||" of the fourth case yields
// nothing.
TEST(FileFilters, SplitIntoDescriptionAndPatternPairs) {
    struct Case {
        const char16_t* filter;
        std::vector<FileFilter> expected;
    } cases[] = {
        {u"(HAMLOGW.EXE)|HAMLOGW.EXE|", {{u"(HAMLOGW.EXE)", u"HAMLOGW.EXE"}}},
        {u"Sound (*.wav)|*.wav;*.mid|All|*.*", {{u"Sound (*.wav)", u"*.wav;*.mid"}, {u"All", u"*.*"}}},
        {u"dangling|*.mcsv|description only", {{u"dangling", u"*.mcsv"}}},
        {u"||道の駅|*.MCSV|", {{u"道の駅", u"*.MCSV"}}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter), c.expected);
}

TEST(BitmapFiles, HeaderRowsAndPaddingAreThoseOfAWindowsBitmap) {
    // 2 × 2: red, green on top; blue, white below.
    const Picture picture{2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
    const std::string bmp = EncodeBitmapFile(picture);
    // The two headers take 14 + 40 = 54 bytes. Two pixels are 6 bytes, padded to 8, so two rows
    // add 16 and the file has 70.
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Plain char may be signed, so the cast keeps bytes above 127 positive. One byte is enough for
    // each field checked, as the values fit in the low byte, which is stored first.
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bmp[i]); };
    EXPECT_EQ(at(2), 70);   // file size
    EXPECT_EQ(at(10), 54);  // pixel offset
    EXPECT_EQ(at(28), 24);  // bits per pixel
    // The bottom row comes first, each pixel blue, green, red, rows padded to 4 bytes.
    const std::string bottom{"\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8};
    // The length is given because the literal starts with a zero byte and would otherwise make an
    // empty string. Red gives 00 00 FF, green 00 FF 00, then two bytes of padding.
    const std::string top{"\x00\x00\xFF\x00\xFF\x00\x00\x00", 8};
    EXPECT_EQ(bmp.substr(54, 8), bottom);
    EXPECT_EQ(bmp.substr(62, 8), top);
    EXPECT_TRUE(EncodeBitmapFile(Picture{2, 2, {1, 2, 3}}).empty()) << "pixels that do not fill the size";
    EXPECT_TRUE(EncodeBitmapFile(Picture{}).empty());
}

TEST(BitmapFiles, SaveReplacesAnOlderFile) {
    const auto folder = std::filesystem::temp_directory_path() / "zelk_platform_bitmap_test";
    std::filesystem::create_directories(folder);
    const auto path = folder / "shot.bmp";
    const std::u16string text = path.u16string();
    ASSERT_TRUE(SavePictureFile(Picture{1, 1, {0x123456}}, text));
    // The second picture differs in size, so the comparison below fails if the first file's
    // content survives or is appended to.
    ASSERT_TRUE(SavePictureFile(Picture{2, 1, {0, 0}}, text));
    const auto bytes = common::ReadWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, EncodeBitmapFile(Picture{2, 1, {0, 0}}));
    EXPECT_FALSE(SavePictureFile(Picture{}, text));
    std::filesystem::remove_all(folder);
}

}  // namespace
