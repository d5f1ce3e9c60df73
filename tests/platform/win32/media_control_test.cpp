// The sound player on the system's media-control interface, under Wine: the
// exact command strings reach mciSendStringW, short paths come from
// GetShortPathNameW, and without a device the player's messages appear.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/platform.h"
#include "tests/support/wav_file.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/media_control.h"
#include "viewer/watch/sound_player.h"

namespace {

using platform::win32::FromWide;

// Keeps every command string on its way to the real interface, with its answer.
class RecordingMedia : public platform::win32::Win32MediaControl {
public:
    struct Sent {
        std::u16string command;
        int error = 0;
    };
    std::vector<Sent> sent;

protected:
    platform::MediaReply SendString(std::u16string_view command, std::size_t returnLength) override {
        platform::MediaReply reply = Win32MediaControl::SendString(command, returnLength);
        sent.push_back({std::u16string(command), reply.error});
        return reply;
    }
};

void WriteWav(const std::wstring& path, int ms) {
    std::ofstream out(path.c_str(), std::ios::binary);
    test_support::WriteWav(out, ms);
}

class MciPlayer : public ::testing::Test {
protected:
    MciPlayer() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk sound folder " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    ~MciPlayer() override {
        DeleteFileW((folder_ + L"\\Bell Sound.wav").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const auto& box : hp.dialogs.Messages()) texts.push_back(box.text);
        return texts;
    }
    std::vector<std::u16string> Commands() const {
        std::vector<std::u16string> texts;
        for (const auto& sent : media.sent) texts.push_back(sent.command);
        return texts;
    }

    std::wstring folder_;
    platform::headless::HeadlessPlatform hp;
    RecordingMedia media;
    viewer::SoundPlayer player{media, hp.dialogs, hp.shell};
};

TEST_F(MciPlayer, AFileIsOpenedAndPlayedByItsShortPath) {
    const std::wstring wav = folder_ + L"\\Bell Sound.wav";
    WriteWav(wav, 300);
    const std::u16string shortPath = player.ShortPath(FromWide(wav));
    ASSERT_FALSE(shortPath.empty());
    // Short names keep blanks out of the command text.
    EXPECT_EQ(shortPath.find(u' '), std::u16string::npos) << std::string(shortPath.begin(), shortPath.end());
    EXPECT_TRUE(player.ShortPath(FromWide(folder_ + L"\\missing.wav")).empty());

    player.PlayFile(FromWide(wav));
    ASSERT_GE(media.sent.size(), 1u);
    EXPECT_EQ(media.sent[0].command, u"open " + shortPath);
    if (media.sent[0].error == 0) {
        // The device took the file: it plays, and closing sends the close.
        ASSERT_GE(media.sent.size(), 2u);
        EXPECT_EQ(media.sent[1].command, u"play " + shortPath);
        EXPECT_EQ(media.sent[1].error, 0);
        // The interface's own words, upper-cased (Wine without an audio
        // device ends the play at once).
        const std::u16string first = player.FileMode();
        EXPECT_TRUE(first == u"PLAYING" || first == u"STOPPED") << std::string(first.begin(), first.end());
        // The sound ends by itself: the mode turns to stopped.
        std::u16string mode;
        for (int i = 0; i < 250 && mode != u"STOPPED"; ++i) {
            Sleep(20);
            mode = player.FileMode();
        }
        EXPECT_EQ(mode, u"STOPPED");
        EXPECT_EQ(Commands()[2], u"status " + shortPath + u" mode");
        player.CloseFile();
        EXPECT_EQ(Commands().back(), u"close " + shortPath);
    } else {
        // No sound device on this machine: the player's message, nothing open.
        EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません"}));
        EXPECT_TRUE(player.OpenName().empty());
    }
}

TEST_F(MciPlayer, AMissingFileCannotBeOpened) {
    player.PlayFile(FromWide(folder_ + L"\\missing.wav"));
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{u"open "}));
    EXPECT_NE(media.sent[0].error, 0);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません"}));
}

TEST_F(MciPlayer, WithoutAnAudioCdTheCountIsKaraAndTheTrackDoesNotPlay) {
    EXPECT_EQ(player.CdTrackCount(), u"KARA");
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{u"open cdaudio", u"set cdaudio time format tmsf",
                                                       u"status cdaudio number of tracks", u"stop cdaudio",
                                                       u"close  cdaudio"}));
    EXPECT_NE(media.sent[2].error, 0);
    media.sent.clear();
    player.PlayCdTrack(u"2");
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{u"open cdaudio", u"set cdaudio time format tmsf",
                                                       u"play cdaudio from 2", u"stop cdaudio", u"close  cdaudio"}));
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{
                              u"音楽CDをSetしてください",
                              u"音楽CDがSetされていないのでは？\r\nもしくはトラック番号不正かも知れません"}));
}

}  // namespace
