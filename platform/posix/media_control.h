#pragma once

// The media calls on Linux, carried out with GStreamer: a sound file
// plays through "playbin", its mode comes from the pipeline's state and its
// end of stream ("playing" turns "stopped" when the sound has ended); the
// audio CD plays through GStreamer's CD source from a track to the end of
// the disc, where a drive exists.

#include <memory>
#include <string>

#include "platform/media_control.h"

namespace platform::posix {

class PosixMediaControl : public MediaControl {
public:
    struct Options {
        // A sink description ("fakesink sync=true"); empty: the desktop's own
        // audio output.
        std::string audioSink;
        // The CD drive's device file.
        std::string cdDevice = "/dev/cdrom";
    };
    // ZELK_AUDIO_SINK and ZELK_CD_DEVICE, when set, choose the sink and the drive.
    static Options OptionsFromEnvironment();

    explicit PosixMediaControl(Options options);
    ~PosixMediaControl() override;
    PosixMediaControl(const PosixMediaControl&) = delete;
    PosixMediaControl& operator=(const PosixMediaControl&) = delete;

    MediaReply OpenFile(std::u16string_view name) override;
    MediaReply PlayFile(std::u16string_view name) override;
    MediaReply FileMode(std::u16string_view name, std::size_t returnLength) override;
    MediaReply CloseFile(std::u16string_view name) override;
    MediaReply OpenCd() override;
    MediaReply SetCdTrackTimeFormat() override;
    MediaReply CdTrackCount(std::size_t returnLength) override;
    MediaReply PlayCdFrom(std::u16string_view track) override;
    MediaReply StopCd() override;
    MediaReply CloseCd() override;
    // Linux has no short names: an existing path is its own short form.
    std::u16string ShortPath(std::u16string_view path) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::posix
