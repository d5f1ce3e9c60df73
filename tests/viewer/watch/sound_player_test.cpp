/*
 * Checks which media calls the sound player makes, in which order, and what message and clean-up
 * follow a failure. The headless media device logs the calls and knows the files the fixture adds;
 * the message boxes are read back from the headless dialogs. A file is opened, played and left
 * open until CloseFile or the next PlayFile closes it, and the player keeps the name it opened for
 * those later calls. A CD track goes through its own set of calls, so the two can play side by
 * side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/platform.h"
#include "viewer/watch/sound_player.h"

namespace {

using Texts = std::vector<std::u16string>;
using Calls = std::vector<platform::headless::MediaCall>;
using Op = platform::headless::MediaOp;

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        // Each file has its long path, the short path the player has to use, and its length in
        // milliseconds. The false on the last one lets it open but makes playing fail.
        hp.media.AddFile(u"C:\\My Sounds\\Bell.wav", u"C:\\MYSOUN~1\\Bell.wav", 3000);
        hp.media.AddFile(u"C:\\Sound\\Gong.mp3", u"C:\\Sound\\Gong.mp3", 2000);
        hp.media.AddFile(u"C:\\Sound\\Bell.wav.bak", u"C:\\Sound\\BELLWA~1.BAK", 1000);
        hp.media.AddFile(u"C:\\Sound\\Broken.wav", u"C:\\Sound\\Broken.wav", 1000, false);
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const auto& box : hp.dialogs.Messages()) texts.push_back(box.text);
        return texts;
    }

    platform::headless::HeadlessPlatform hp;
    // The player is built from parts of hp, so hp has to be declared before it.
    viewer::SoundPlayer player{hp.media, hp.dialogs, hp.shell};
};

TEST_F(SoundPlayerTest, PlayFileOpensByTheShortPathAndPlaysToItsEnd) {
    player.PlayFile(u"C:\\My Sounds\\Bell.wav");
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::OpenFile, u"C:\\MYSOUN~1\\Bell.wav"}, {Op::PlayFile, u"C:\\MYSOUN~1\\Bell.wav"}}));
    EXPECT_EQ(player.FileMode(), u"PLAYING");
    EXPECT_EQ(hp.media.Calls().back().call, (platform::headless::MediaCall{Op::FileMode, u"C:\\MYSOUN~1\\Bell.wav"}));
    // The mode is asked for with a return buffer of 64, while the CD track count below uses 128.
    EXPECT_EQ(hp.media.Calls().back().returnLength, 64u);
    // This is the whole length of Bell.wav, so the file has just reached its end.
    hp.driver.Wait(3000);
    EXPECT_EQ(player.FileMode(), u"STOPPED");
    // The file stays open after its end until it is closed.
    EXPECT_EQ(hp.media.OpenFiles(), (Texts{u"C:\\MYSOUN~1\\Bell.wav"}));
    player.CloseFile();
    EXPECT_EQ(hp.media.Calls().back().call, (platform::headless::MediaCall{Op::CloseFile, u"C:\\MYSOUN~1\\Bell.wav"}));
    EXPECT_TRUE(hp.media.OpenFiles().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SoundPlayerTest, ASecondFileReplacesTheFirst) {
    player.PlayFile(u"C:\\My Sounds\\Bell.wav");
    player.PlayFile(u"C:\\Sound\\Gong.mp3");
    // The first file is closed before the second is opened, so one file at most is open at a time.
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::OpenFile, u"C:\\MYSOUN~1\\Bell.wav"}, {Op::PlayFile, u"C:\\MYSOUN~1\\Bell.wav"},
                                          {Op::CloseFile, u"C:\\MYSOUN~1\\Bell.wav"}, {Op::OpenFile, u"C:\\Sound\\Gong.mp3"},
                                          {Op::PlayFile, u"C:\\Sound\\Gong.mp3"}}));
    EXPECT_EQ(hp.media.OpenFiles(), (Texts{u"C:\\Sound\\Gong.mp3"}));
}

TEST_F(SoundPlayerTest, CloseFileWithNothingOpenSendsNothing) {
    player.CloseFile();
    EXPECT_TRUE(hp.media.Calls().empty());
}

// The path to play, the one message expected and the complete list of calls up to the failure. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    std::u16string path;
    std::u16string message;
    Calls calls;
};

class SoundPlayerFailures : public SoundPlayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SoundPlayerFailures, ShowTheirMessageAndLeaveNothingOpen) {
    player.PlayFile(GetParam().path);
    EXPECT_EQ(Messages(), (Texts{GetParam().message}));
    EXPECT_EQ(hp.media.CallsMade(), GetParam().calls);
    EXPECT_TRUE(hp.media.OpenFiles().empty());
    EXPECT_TRUE(player.OpenName().empty());
}

// The cases fail at successive points. Without a sound extension no call is made, a missing file
// stops at the open, and Broken.wav opens but cannot play, so it is the one that has to be closed
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPlayerFailures,
    ::testing::Values(FailureCase{"no_sound_extension", u"C:\\Sound\\notes.txt", u"ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません", {}},
                      FailureCase{"empty_path", u"", u"ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません", {}},
                      FailureCase{"missing_file", u"C:\\Sound\\Missing.wav", u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません", {{Op::OpenFile, u""}}},
                      FailureCase{"cannot_play",
                                  u"C:\\Sound\\Broken.wav",
                                  u"ｻｳﾝﾄﾞﾌｧｲﾙ異状です",
                                  {{Op::OpenFile, u"C:\\Sound\\Broken.wav"}, {Op::PlayFile, u"C:\\Sound\\Broken.wav"}, {Op::CloseFile, u"C:\\Sound\\Broken.wav"}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SoundPlayerTest, TheExtensionIsLookedForAnywhereInThePath) {
    player.PlayFile(u"C:\\Sound\\Bell.wav.bak");
    EXPECT_TRUE(Messages().empty());
    // The short path has lost the .wav, so the extension must be looked for in the path as given,
    // before it is shortened.
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::OpenFile, u"C:\\Sound\\BELLWA~1.BAK"}, {Op::PlayFile, u"C:\\Sound\\BELLWA~1.BAK"}}));
}

TEST_F(SoundPlayerTest, CdTrackCountOpensAsksAndClosesTheDevice) {
    hp.media.SetCd(12);
    EXPECT_EQ(player.CdTrackCount(), u"12");
    // The count is only a question to the drive, so the device is stopped and closed again
    // afterwards and nothing is left playing.
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::OpenCd, {}}, {Op::SetCdTrackTimeFormat, {}}, {Op::CdTrackCount, {}}, {Op::StopCd, {}}, {Op::CloseCd, {}}}));
    EXPECT_EQ(hp.media.Calls()[2].returnLength, 128u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SoundPlayerTest, WithoutACdTheCountIsKaraWithItsMessage) {
    // The count is a text, and KARA stands in for the number when there is none. The device is
    // closed on this way out too.
    EXPECT_EQ(player.CdTrackCount(), u"KARA");
    EXPECT_EQ(Messages(), (Texts{u"音楽CDをSetしてください"}));
    EXPECT_EQ(hp.media.CallsMade().back(), (platform::headless::MediaCall{Op::CloseCd, {}}));
}

TEST_F(SoundPlayerTest, PlayCdTrackPlaysFromTheTrackAndAFailureClosesTheDevice) {
    hp.media.SetCd(5);
    player.PlayCdTrack(u"3");
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::OpenCd, {}}, {Op::SetCdTrackTimeFormat, {}}, {Op::PlayCdFrom, u"3"}}));
    EXPECT_EQ(hp.media.CdPlayingFrom(), 3);
    // The first play left the device open and its calls in the log. Clearing the log makes the
    // list below cover the failing track alone: 9 does not exist on a disc of five.
    hp.media.ClearCalls();
    player.PlayCdTrack(u"9");
    EXPECT_EQ(Messages(), (Texts{u"音楽CDがSetされていないのでは？\r\nもしくはトラック番号不正かも知れません"}));
    EXPECT_EQ(hp.media.CallsMade(),
              (Calls{{Op::OpenCd, {}}, {Op::SetCdTrackTimeFormat, {}}, {Op::PlayCdFrom, u"9"}, {Op::StopCd, {}}, {Op::CloseCd, {}}}));
}

TEST_F(SoundPlayerTest, TheCdAndAFilePlayApart) {
    hp.media.SetCd(5);
    player.PlayFile(u"C:\\Sound\\Gong.mp3");
    player.PlayCdTrack(u"1");
    // Closing the file must leave the CD running, and further down stopping the CD must leave the
    // file playing.
    player.CloseFile();
    EXPECT_EQ(hp.media.CdPlayingFrom(), 1);
    player.PlayFile(u"C:\\Sound\\Gong.mp3");
    player.StopCd();
    EXPECT_TRUE(hp.media.Playing(u"C:\\Sound\\Gong.mp3"));
    EXPECT_FALSE(hp.media.CdPlayingFrom());
}

TEST_F(SoundPlayerTest, FileModeFailureClosesTheFile) {
    player.PlayFile(u"C:\\Sound\\Gong.mp3");
    // Something else closed it behind the player's back.
    hp.media.CloseFile(u"C:\\Sound\\Gong.mp3");
    // With no mode to be had, the player returns an empty text and forgets the name, so it no
    // longer takes the file for open.
    EXPECT_EQ(player.FileMode(), u"");
    EXPECT_TRUE(player.OpenName().empty());
}

}  // namespace
