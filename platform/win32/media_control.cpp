/*
 * Passes media commands to MCI and looks up short paths, converting the text to wide strings and
 * back around each system call.
 */
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "platform/win32/media_control.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

MediaReply Win32MediaControl::SendCommand(std::u16string_view command, std::size_t returnLength) {
    const std::wstring text = ToWide(command);
    std::wstring buffer(returnLength, L'\0');
    MediaReply reply;
    reply.error = static_cast<int>(mciSendStringW(text.c_str(), returnLength == 0 ? nullptr : buffer.data(),
                                                  static_cast<UINT>(returnLength), nullptr));
    // The whole buffer is passed on, not cut at the terminator: with a length of 128, "playing"
    // has 121 more characters behind it.
    reply.buffer = FromWide(buffer);
    return reply;
}

std::u16string Win32MediaControl::ShortPath(std::u16string_view path) {
    const std::wstring longPath = ToWide(path);
    wchar_t buffer[kShortPathBuffer] = {};
    const DWORD length = GetShortPathNameW(longPath.c_str(), buffer, kShortPathBuffer);
    // 0 is a missing path; a length of the buffer or more did not fit.
    if (length == 0 || length >= kShortPathBuffer) return {};
    // On success the length excludes the terminator, so 255 characters is the longest that fits.
    return FromWide(std::wstring_view(buffer, length));
}

}  // namespace platform::win32
