#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/media_control.h"
#include "viewer/feed/last_n_collaborators.h"

namespace viewer {

// The messages of the sound player, shown with an OK button.
inline constexpr std::u16string_view kNoSoundFile = u"ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません";
inline constexpr std::u16string_view kSoundDeviceCannotOpen = u"ｻｳﾝﾄﾞﾃﾞﾊﾞｲｽが開けません";
inline constexpr std::u16string_view kSoundFileFaulty = u"ｻｳﾝﾄﾞﾌｧｲﾙ異状です";
inline constexpr std::u16string_view kSetAudioCd = u"音楽CDをSetしてください";
inline constexpr std::u16string_view kCdTrackCannotPlay =
    u"音楽CDがSetされていないのでは？\r\nもしくはトラック番号不正かも知れません";
// CdTrackCount's answer when no audio CD can be read.
inline constexpr std::u16string_view kNoCd = u"KARA";

// The viewer's one player for sound files and audio-CD tracks: the update
// sound, the hit sound and the test commands all go through it, so only one
// file plays at a time. A file is addressed by its short path; the CD is
// one device, opened for each operation.
class SoundPlayer final : public FilePlayer {
public:
    SoundPlayer(platform::MediaControl& media, platform::Dialogs& dialogs, platform::Shell& shell);

    // The short (8.3) form of an existing path, empty for a missing one.
    std::u16string ShortPath(std::u16string_view path);
    // Replaces what plays by this file and returns at once.
    void PlayFile(std::u16string_view path) override;
    // Stops and closes the open file; nothing is sent when none is open.
    void CloseFile();
    // The open file's state in upper case ("PLAYING", "STOPPED"); empty when
    // it cannot be had (the file is closed then).
    std::u16string FileMode();
    // The number of tracks on the audio CD, or "KARA" when none can be read.
    std::u16string CdTrackCount();
    // Plays the CD from this track to the end of the disc.
    void PlayCdTrack(std::u16string_view track);
    // Stops and closes the CD device.
    void StopCd();

    // The short name of the open file; empty when none is open.
    const std::u16string& OpenName() const { return openName_; }

private:
    void Tell(std::u16string_view text);

    platform::MediaControl& media_;
    platform::Dialogs& dialogs_;
    platform::Shell& shell_;
    std::u16string openName_;
};

}  // namespace viewer
