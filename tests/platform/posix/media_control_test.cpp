#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/platform.h"
#include "tests/support/wav_file.h"
#include "platform/posix/media_control.h"
#include "viewer/watch/sound_player.h"

namespace {

void WriteWav(const std::filesystem::path& path, int ms) {
    std::ofstream out(path, std::ios::binary);
    test_support::WriteWav(out, ms);
}

class GStreamerPlayer : public ::testing::Test {
protected:
    GStreamerPlayer() {
        // The test name keeps the folders of different tests apart, and the blank in the name
        // makes every path used here contain one.
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("zelk media ") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~GStreamerPlayer() override { std::filesystem::remove_all(folder_); }

    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const auto& box : hp.dialogs.Messages()) texts.push_back(box.text);
        return texts;
    }
    // Asks for the mode until it is `wanted` or the time is up.
    bool ModeBecomes(std::u16string_view wanted, std::chrono::milliseconds limit) {
        // A steady clock keeps the limit right even if the system time is changed during the wait.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (player.FileMode() == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::filesystem::path folder_;
    platform::headless::HeadlessPlatform hp;
    // A sink that keeps the sound's own pace and needs no sound card.
    platform::posix::PosixMediaControl media{{"fakesink sync=true", (folder_ / "no-cd-drive").string()}};
    // Built from media and hp, so it must be declared after them; it is then also destroyed before
    // them.
    viewer::SoundPlayer player{media, hp.dialogs, hp.shell};
};

TEST_F(GStreamerPlayer, AWavPlaysThenStopsAtItsEnd) {
    // A folder with a blank in its name, as sound folders often have.
    const auto wav = folder_ / "Bell.wav";
    WriteWav(wav, 400);
    player.PlayFile(wav.u16string());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(player.OpenName(), wav.u16string());
    EXPECT_EQ(player.FileMode(), u"PLAYING");
    EXPECT_TRUE(ModeBecomes(u"STOPPED", std::chrono::seconds(5)));
    // Ended but still open, as the hit window's polling expects; closing ends it.
    EXPECT_EQ(player.OpenName(), wav.u16string());
    player.CloseFile();
    EXPECT_TRUE(player.OpenName().empty());
    EXPECT_FALSE(media.FileMode(wav.u16string(), 64).Succeeded());
}

TEST_F(GStreamerPlayer, ASecondPlayReplacesTheFirstAndCloseStopsIt) {
    const auto first = folder_ / "first.wav";
    const auto second = folder_ / "second.wav";
    WriteWav(first, 3000);
    WriteWav(second, 3000);
    player.PlayFile(first.u16string());
    player.PlayFile(second.u16string());
    EXPECT_FALSE(media.FileMode(first.u16string(), 64).Succeeded());
    EXPECT_EQ(player.FileMode(), u"PLAYING");
    player.CloseFile();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GStreamerPlayer, MissingAndNonSoundFilesGiveTheirMessages) {
    player.PlayFile((folder_ / "missing.wav").u16string());
    const auto text = folder_ / "notes.wav";
    // The temporary stream is closed at the end of this statement, so the words are on disk before
    // the player opens the file.
    std::ofstream(text) << "these are no sound samples at all, just words\n";
    player.PlayFile(text.u16string());
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません", u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません"}));
    EXPECT_TRUE(player.OpenName().empty());
}

TEST_F(GStreamerPlayer, WithoutACdDriveTheCountIsKaraAndATrackDoesNotPlay) {
    EXPECT_EQ(player.CdTrackCount(), u"KARA");
    player.PlayCdTrack(u"1");
    // The dialogs collect messages over both calls, so the list is compared in order.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{
                              u"音楽CDをSetしてください",
                              u"音楽CDがSetされていないのでは？\r\nもしくはトラック番号不正かも知れません"}));
}

}  // namespace
