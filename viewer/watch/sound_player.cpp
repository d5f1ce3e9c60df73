/*
 * Plays sound files and CD tracks through the media device and reports failures in a message. For
 * files the state is openName_: it is set before the open, names the file in later commands and is
 * cleared by CloseFile. The CD has no such state, so a CD operation opens the device itself, and a
 * started track keeps it open until StopCd.
 */
#include "viewer/watch/sound_player.h"

#include <array>

#include "common/text.h"
#include "viewer/tell_user.h"

namespace viewer {

namespace {

// What the player takes for a sound file: the extension anywhere in the path.
constexpr std::array<std::u16string_view, 5> kSoundExtensions = {u".MID", u".WMA", u".WMV", u".MP3", u".WAV"};

constexpr std::size_t kShortPathLength = 256;
constexpr std::size_t kModeLength = 64;
constexpr std::size_t kTrackCountLength = 128;

bool NamesSoundFile(std::u16string_view path) {
    const std::u16string upper = common::UCase(path);
    for (std::u16string_view extension : kSoundExtensions) {
        // InStr answers 0 for no match, so a name such as A.WAV.TXT passes too; whether it can be
        // played shows at the open.
        if (common::InStr(upper, extension) != 0) return true;
    }
    return false;
}

}  // namespace

SoundPlayer::SoundPlayer(platform::MediaControl& media, platform::Dialogs& dialogs, platform::Shell& shell)
    : media_(media), dialogs_(dialogs), shell_(shell) {}

void SoundPlayer::Tell(std::u16string_view text) { TellUser(dialogs_, text); }

std::u16string SoundPlayer::ShortPath(std::u16string_view path) {
    return common::Left(common::UpToNul(media_.ShortPath(path)), kShortPathLength);
}

// The path must not be a view of OpenName(), because CloseFile clears that string before the path
// is read.
void SoundPlayer::PlayFile(std::u16string_view path) {
    // A new sound always replaces the one that plays.
    CloseFile();
    if (!NamesSoundFile(path)) {
        Tell(kNoSoundFile);
        return;
    }
    // Set before the open so that the failure branches can close under this name. They close first
    // and show the message afterwards.
    openName_ = ShortPath(path);
    if (!media_.OpenFile(openName_).Succeeded()) {
        CloseFile();
        Tell(kSoundDeviceCannotOpen);
        return;
    }
    if (media_.PlayFile(openName_).Succeeded()) return;
    CloseFile();
    Tell(kSoundFileFaulty);
}

void SoundPlayer::CloseFile() {
    if (openName_.empty()) return;
    media_.CloseFile(openName_);
    openName_.clear();
}

std::u16string SoundPlayer::FileMode() {
    const platform::MediaReply reply = media_.FileMode(openName_, kModeLength);
    if (!reply.Succeeded()) {
        CloseFile();
        return {};
    }
    return common::UCase(common::UpToNul(reply.buffer));
}

std::u16string SoundPlayer::CdTrackCount() {
    media_.OpenCd();
    media_.SetCdTrackTimeFormat();
    const platform::MediaReply reply = media_.CdTrackCount(kTrackCountLength);
    if (!reply.Succeeded()) {
        StopCd();
        Tell(kSetAudioCd);
        return std::u16string(kNoCd);
    }
    const std::size_t nul = reply.buffer.find(u'\0');
    // "8" followed by a NUL gives "8"; a reply without any NUL counts as one track.
    std::u16string count = nul == std::u16string::npos ? std::u16string(u"1") : reply.buffer.substr(0, nul);
    StopCd();
    return count;
}

void SoundPlayer::PlayCdTrack(std::u16string_view track) {
    media_.OpenCd();
    media_.SetCdTrackTimeFormat();
    const bool played = media_.PlayCdFrom(track).Succeeded();
    // Waiting events run here, so other handlers may call this player before a failure is
    // reported.
    shell_.DoEvents();
    if (!played) {
        StopCd();
        Tell(kCdTrackCannotPlay);
    }
}

void SoundPlayer::StopCd() {
    media_.StopCd();
    media_.CloseCd();
}

}  // namespace viewer
