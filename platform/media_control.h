#pragma once

// Playing sound files and audio-CD tracks. A sound file is addressed by the
// name it was opened under (its short path); the audio CD is one device,
// opened for each operation. Windows carries each call out as the system's
// media-control command; Linux with GStreamer; the headless player records
// the calls and plays by the virtual clock. The viewer's sound player
// decides which calls to make.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The answer to one call: 0 on success, otherwise an error number (those of
// the media-control interface), and for a query the answer in a buffer of
// the length that was asked for (NUL-padded; empty for other calls).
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

// Every call returns at once (playing goes on in the background).
class MediaControl {
public:
    virtual ~MediaControl() = default;
    // Opens a sound file under its name, ready to play.
    virtual MediaReply OpenFile(std::u16string_view name) = 0;
    // Plays the open file from its start.
    virtual MediaReply PlayFile(std::u16string_view name) = 0;
    // The open file's mode in the interface's words ("playing", "stopped"),
    // in a buffer of `returnLength` characters.
    virtual MediaReply FileMode(std::u16string_view name, std::size_t returnLength) = 0;
    // Stops and closes the file.
    virtual MediaReply CloseFile(std::u16string_view name) = 0;

    // Opens the audio-CD device.
    virtual MediaReply OpenCd() = 0;
    // Has the open device count positions in tracks (track:minute:second:frame).
    virtual MediaReply SetCdTrackTimeFormat() = 0;
    // The number of tracks on the disc as text, in a buffer of `returnLength` characters.
    virtual MediaReply CdTrackCount(std::size_t returnLength) = 0;
    // Plays the disc from this track (the number as the settings hold it) to its end.
    virtual MediaReply PlayCdFrom(std::u16string_view track) = 0;
    // Stops the disc, and closes the device.
    virtual MediaReply StopCd() = 0;
    virtual MediaReply CloseCd() = 0;

    // The short form of an existing path, which keeps blanks out of a
    // command (the path itself where the file system has no short names);
    // empty when the path does not exist.
    virtual std::u16string ShortPath(std::u16string_view path) = 0;
};

}  // namespace platform
