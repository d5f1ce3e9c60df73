#pragma once

// The media commands on Windows: each goes to the media-control interface
// (mciSendStringW) as it stands, and short paths come from GetShortPathNameW.

#include "platform/media_control.h"

namespace platform::win32 {

class Win32MediaControl : public MediaControl {
public:
    MediaReply SendCommand(std::u16string_view command, std::size_t returnLength) override;
    std::u16string ShortPath(std::u16string_view path) override;

    // The buffer the short path is asked for with, in characters.
    static constexpr unsigned kShortPathBuffer = 256;
};

}  // namespace platform::win32
