#pragma once

// The media calls on Windows: each becomes the media-control interface's
// command string (mciSendStringW), the one place those strings are written;
// short paths come from GetShortPathNameW.

#include <string>

#include "platform/media_control.h"

namespace platform::win32 {

class Win32MediaControl : public MediaControl {
public:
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
    std::u16string ShortPath(std::u16string_view path) override;

    // The buffer the short path is asked for with, in characters.
    static constexpr unsigned kShortPathBuffer = 256;

protected:
    // Hands one command string to the interface, with a return buffer of
    // `returnLength` characters; every call above goes through here.
    virtual MediaReply SendString(std::u16string_view command, std::size_t returnLength);
};

}  // namespace platform::win32
