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

// Lines of a box text, as the shells break them.
std::size_t LineCount(std::u16string_view text) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++lines;
    }
    return lines;
}

TEST(MessageBoxText, TheSystemsOwnTextsAreShownAsTheyAre) {
    const std::u16string_view texts[] = {
        u"書き込みエラーです。",
        u"パスワードが違います。\r\n\r\n\r\n書き込みエラーです。",
        u"すみません、お使いのHAMLOGのﾊﾞｰｼﾞｮﾝが古すぎます\r\nVer4.49 以上が必要です",
        u"lone\rCR and\nLF",
        u"",
    };
    for (std::u16string_view text : texts) EXPECT_EQ(MessageBoxText(text), text);
    // Right at the bounds: 600 characters in runs of 60, and 16 lines.
    std::u16string full;
    for (int i = 0; i < 10; ++i) full += std::u16string(59, u'あ') + u" ";
    ASSERT_EQ(full.size(), kMaxMessageChars);
    EXPECT_EQ(MessageBoxText(full), full);
    std::u16string sixteen = u"1";
    for (int i = 2; i <= static_cast<int>(kMaxMessageLines); ++i) sixteen += u"\r\na";
    EXPECT_EQ(LineCount(sixteen), kMaxMessageLines);
    EXPECT_EQ(MessageBoxText(sixteen), sixteen);
}

TEST(MessageBoxText, ARunTooLongToWrapGetsABreakAfterEachSixtyCharacters) {
    const std::u16string address = u"http://spot.test/" + std::u16string(133, u'x');  // 150 without a blank
    EXPECT_EQ(MessageBoxText(u"送れません: " + address),
              u"送れません: " + address.substr(0, 60) + u"\r\n" + address.substr(60, 60) + u"\r\n" + address.substr(120));
    // A blank ends a run; line breaks are kept as they are.
    const std::u16string words = std::u16string(60, u'w') + u" " + std::u16string(60, u'w') + u"\n" + std::u16string(60, u'w');
    EXPECT_EQ(MessageBoxText(words), words);
}

TEST(MessageBoxText, ALongTextKeepsItsFirstLinesAndItsLastLine) {
    // A refusal of a site that sent megabytes: the reason, many lines, and
    // the write error at the end.
    std::u16string refusal = u"パスワードが違います。\r\n";
    for (int i = 0; i < 20000; ++i) refusal += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    refusal += u"\r\n書き込みエラーです。";
    // One line of 3 million characters, thousands of lone breaks, and a
    // long last line.
    const std::u16string oneLine(3000000, u'x');
    const std::u16string breaks = u"a" + std::u16string(5000, u'\n') + u"question?";
    std::u16string longLast = u"head\r\n";
    for (int i = 0; i < 100; ++i) longLast += u"question ";

    const std::u16string shown = MessageBoxText(refusal);
    EXPECT_EQ(shown.substr(0, 13), u"パスワードが違います。\r\n");
    EXPECT_EQ(shown.substr(shown.size() - 15), u"\r\n…\r\n書き込みエラーです。");
    EXPECT_EQ(LineCount(shown), kMaxMessageLines);

    const std::u16string run(kMaxMessageRun, u'x');
    EXPECT_EQ(MessageBoxText(oneLine).substr(0, 124), run + u"\r\n" + run + u"\r\n");
    EXPECT_EQ(MessageBoxText(oneLine).substr(MessageBoxText(oneLine).size() - 4), u"x\r\n…");
    EXPECT_EQ(MessageBoxText(breaks), u"a" + std::u16string(kMaxMessageLines - 3, u'\n') + u"\r\n…\r\nquestion?");
    EXPECT_EQ(MessageBoxText(longLast), u"head\r\n" + longLast.substr(6, kMaxMessageChars / 3) + u"…");

    for (const std::u16string* text : std::initializer_list<const std::u16string*>{&refusal, &oneLine, &breaks, &longLast}) {
        const std::u16string cut = MessageBoxText(*text);
        EXPECT_LE(cut.size(), kMaxMessageChars + 4);
        EXPECT_LE(LineCount(cut), kMaxMessageLines);
        EXPECT_NE(cut.find(kMessageCutMark), std::u16string::npos);
    }
}

TEST(MessageBoxText, ACutNeverSplitsACharacter) {
    // 𠮷 is two UTF-16 units; the bound falls between them.
    std::u16string text;
    for (int i = 0; i < 199; ++i) text += u"ab ";
    text += u"a";
    const std::u16string head = text;
    for (int i = 0; i < 10; ++i) text += u"𠮷";
    EXPECT_EQ(MessageBoxText(text), head + u"\r\n…");
}

TEST(MessageBoxScript, RecordsTheTextAsTheBoxShowsIt) {
    HeadlessPlatform headless;
    const std::u16string huge = u"<ERROR>" + std::u16string(100000, u'x') + u"\r\n書き込みエラーです。";
    headless.dialogs.ShowMessage(MessageBoxRequest{huge, u"Quillet"});
    ASSERT_EQ(headless.dialogs.Messages().size(), 1u);
    EXPECT_EQ(headless.dialogs.Messages()[0].text, MessageBoxText(huge));
    EXPECT_LT(headless.dialogs.Messages()[0].text.size(), huge.size());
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
