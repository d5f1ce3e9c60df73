/*
 * Builds each media command as text and passes it through SendString, which widens it, runs it and
 * returns the interface's error number together with its answer. Plain commands ask for a return
 * length of 0, while the two status queries leave the length to the caller. A file or the CD has
 * to be opened before the other commands can address it, and closed at the end.
 */
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "platform/win32/media_control.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The CD's device name in every command.
constexpr std::u16string_view kCdDevice = u"cdaudio";

}  // namespace

// No alias is given, so the later play, status and close commands must use this same name. It goes
// in unquoted: a blank in it would end the name early.
MediaReply Win32MediaControl::OpenFile(std::u16string_view name) { return SendString(u"open " + std::u16string(name), 0); }

MediaReply Win32MediaControl::PlayFile(std::u16string_view name) { return SendString(u"play " + std::u16string(name), 0); }

MediaReply Win32MediaControl::FileMode(std::u16string_view name, std::size_t returnLength) {
    return SendString(u"status " + std::u16string(name) + u" mode", returnLength);
}

MediaReply Win32MediaControl::CloseFile(std::u16string_view name) { return SendString(u"close " + std::u16string(name), 0); }

MediaReply Win32MediaControl::OpenCd() { return SendString(u"open " + std::u16string(kCdDevice), 0); }

// With tmsf positions start with the track, so a plain "3" in PlayCdFrom means track 3.
MediaReply Win32MediaControl::SetCdTrackTimeFormat() {
    return SendString(u"set " + std::u16string(kCdDevice) + u" time format tmsf", 0);
}

MediaReply Win32MediaControl::CdTrackCount(std::size_t returnLength) {
    return SendString(u"status " + std::u16string(kCdDevice) + u" number of tracks", returnLength);
}

MediaReply Win32MediaControl::PlayCdFrom(std::u16string_view track) {
    return SendString(u"play " + std::u16string(kCdDevice) + u" from " + std::u16string(track), 0);
}

MediaReply Win32MediaControl::StopCd() { return SendString(u"stop " + std::u16string(kCdDevice), 0); }

MediaReply Win32MediaControl::CloseCd() {
    // Written with two blanks, which the interface reads as one.
    return SendString(u"close  " + std::u16string(kCdDevice), 0);
}

MediaReply Win32MediaControl::SendString(std::u16string_view command, std::size_t returnLength) {
    const std::wstring text = ToWide(command);
    std::wstring buffer(returnLength, L'\0');
    MediaReply reply;
    // 0 means success. Without a callback window or a "wait" in the command, a play returns once
    // playback has started.
    reply.error = static_cast<int>(mciSendStringW(text.c_str(), returnLength == 0 ? nullptr : buffer.data(),
                                                  static_cast<UINT>(returnLength), nullptr));
    reply.buffer = FromWide(buffer);
    return reply;
}

std::u16string Win32MediaControl::ShortPath(std::u16string_view path) {
    const std::wstring longPath = ToWide(path);
    wchar_t buffer[kShortPathBuffer] = {};
    const DWORD length = GetShortPathNameW(longPath.c_str(), buffer, kShortPathBuffer);
    // 0 is a missing path; a length of the buffer or more did not fit.
    if (length == 0 || length >= kShortPathBuffer) return {};
    return FromWide(std::wstring_view(buffer, length));
}

}  // namespace platform::win32
