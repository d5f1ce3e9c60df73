#pragma once

// Playing sound files and audio-CD tracks through the media-control string
// commands: "open NAME", "play NAME", "status NAME mode", "close NAME", and
// for the device "cdaudio" "open cdaudio", "set cdaudio time format tmsf",
// "status cdaudio number of tracks", "play cdaudio from TRACK",
// "stop cdaudio", "close  cdaudio". Windows hands each command to the
// system's media-control interface as it stands; Linux carries the same
// commands out with GStreamer; the headless player records them and plays
// by the virtual clock. The viewer's sound player decides what to send.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The answer to one command: 0 on success, otherwise an error number (those
// of the media-control interface), and the return buffer of the length that
// was asked for (NUL-padded; empty when no length was asked for).
struct MediaReply {
    int error = 0;
    std::u16string buffer;
    bool Succeeded() const { return error == 0; }
};

// Error numbers the non-Windows players answer with, as the system's
// interface numbers them.
inline constexpr int kMediaUnrecognizedCommand = 261;  // not a command this player knows
inline constexpr int kMediaInvalidDevice = 263;        // no such device or file opened under that name
inline constexpr int kMediaCannotOpen = 266;           // the file or device cannot be opened
inline constexpr int kMediaFileNotFound = 275;
inline constexpr int kMediaDeviceNotReady = 276;       // no disc, or the drive does not answer
inline constexpr int kMediaCannotPlay = 277;           // opened, but the data does not play

// The replies the non-Windows players build: an answer cut or NUL-padded
// to the return length asked for, and a failure with its error number.
MediaReply MediaAnswer(std::u16string_view text, std::size_t returnLength);
MediaReply MediaError(int error);

class MediaControl {
public:
    virtual ~MediaControl() = default;
    // Carries out one command and returns at once (playing goes on in the
    // background); `returnLength` characters of answer are wanted.
    virtual MediaReply SendCommand(std::u16string_view command, std::size_t returnLength) = 0;
    // The short form of an existing path, which keeps blanks out of a
    // command (the path itself where the file system has no short names);
    // empty when the path does not exist.
    virtual std::u16string ShortPath(std::u16string_view path) = 0;
};

}  // namespace platform
