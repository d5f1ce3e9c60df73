#pragma once

// Talking to other programs' top-level windows: find them, send them
// copy-data texts, close them, front them, type into them; and the hook by
// which our own window sees the messages others send it. Win32 maps each
// member to the real call; Linux puts our windows on the user's session bus;
// the headless bus is an in-process registry for tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/copy_data.h"

namespace platform {

// Opaque window handle; 0 is "no window".
using WindowHandle = std::uint64_t;

// How long a copy-data send (or keystrokes to another program) waits for the
// peer before it counts as no answer: a hung peer never freezes us for longer.
inline constexpr int kSendTimeoutMs = 5000;

// The largest copy-data a window of ours reads. The texts peers send are a
// few hundred bytes; a larger one is refused unread, with the answer of a
// window that does not handle the message (0), so no peer keeps our window
// busy with it.
inline constexpr std::size_t kMaxCopyDataBytes = 64 * 1024;

// A copy-data message: the sender's window, the data tag, and the bytes as
// they travel (the CopyDataText form builds them).
struct CopyDataMessage {
    WindowHandle from = 0;
    std::uint64_t tag = 0;
    std::string bytes;
};

// A CopyDataText as it travels: the receiver gets cbData bytes of the field.
inline CopyDataMessage ToCopyDataMessage(WindowHandle from, const common::CopyDataText& text) {
    return CopyDataMessage{from, text.dwData, text.lpData.substr(0, text.cbData)};
}

// One keystroke for SendKeys: a key code (keys:: in forms.h, letters as
// upper-case ASCII) with the Shift/Ctrl/Alt mask held while it is pressed.
struct KeyStroke {
    int keyCode = 0;
    int shift = 0;
    bool operator==(const KeyStroke&) const = default;
};

// What reaches a window's message hook.
struct WindowMessage {
    enum class Kind { CopyData, Close, MouseWheel, Keys };
    Kind kind = Kind::CopyData;
    CopyDataMessage copyData;        // Kind::CopyData
    int wheelDelta = 0;              // Kind::MouseWheel: > 0 away from the user
    std::vector<KeyStroke> keys;     // Kind::Keys (delivered to the front window)
};

// A hook answers a message (its result) or passes it on (nullopt), as a
// window procedure that calls the previous one does.
using MessageHook = std::function<std::optional<std::int64_t>(const WindowMessage&)>;

// Why the last send, front step or keystrokes failed. AccessDenied: the
// other program runs with higher rights (elevated), so the system drops
// what we send; NoAnswer: it did not answer (or take the input) in time;
// NotInFront: the system kept another window in front.
enum class WindowFailure { None, NoWindow, NoAnswer, AccessDenied, NotInFront };

// The Windows platform families that choose the process queries.
enum class OsPlatform { Win32s = 0, Windows9x = 1, WindowsNT = 2 };

// A file's version resource: major.minor.build.revision.
struct FileVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    bool operator==(const FileVersion&) const = default;
};

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // A top-level window of this class (any title); 0 when none.
    virtual WindowHandle FindWindowByClass(std::u16string_view className) = 0;
    // A top-level window with exactly this title (any class); 0 when none.
    virtual WindowHandle FindWindowByTitle(std::u16string_view title) = 0;
    // The window's title; nullopt when the handle is no window.
    virtual std::optional<std::u16string> WindowTitle(WindowHandle window) = 0;
    // Whether the window is minimised, and minimising it.
    virtual bool IsMinimized(WindowHandle window) = 0;
    virtual bool Minimize(WindowHandle window) = 0;
    // Sends a copy-data message and waits for the result; messages sent to
    // our own windows meanwhile are handled at once, nested, and our windows
    // repaint (nothing else of ours runs). nullopt: no such window, or no
    // answer in time (a hung peer never freezes us).
    virtual std::optional<std::int64_t> SendCopyData(WindowHandle to, const CopyDataMessage& message) = 0;
    // Posts the close message; no waiting. False when there is no window.
    virtual bool PostClose(WindowHandle window) = 0;
    // Brings the window with exactly this title to the front; false when
    // there is none or the system kept another window in front.
    virtual bool BringToFront(std::u16string_view title) = 0;
    // The same for a window the caller already holds (an answer naming it):
    // where windows are found by title that is the window's own title; a
    // back end that reaches the window by its handle spares the search.
    virtual bool BringWindowToFront(WindowHandle window) {
        const std::optional<std::u16string> title = WindowTitle(window);
        return title && BringToFront(*title);
    }
    // Types the keystrokes into whatever window is in front and returns once
    // that window has taken them (our own events run meanwhile); false when
    // they could not be sent or were not taken in time.
    virtual bool SendKeys(const std::vector<KeyStroke>& keys) = 0;
    // The same right after the caller brought `window` to the front: the
    // system's input goes to the front window, which is that one; a back end
    // that must ask every program which window is in front types into
    // `window` without asking.
    virtual bool SendKeysTo(WindowHandle window, const std::vector<KeyStroke>& keys) {
        static_cast<void>(window);
        return SendKeys(keys);
    }
    // Why the last SendCopyData, BringToFront or SendKeys failed (None after a success).
    virtual WindowFailure LastFailure() const = 0;
    // Makes a top-level window topmost or not.
    virtual bool SetTopMost(WindowHandle window, bool topMost) = 0;
    // Our own window's hook: sees every message sent to it before the default
    // handling. One per window; installing again replaces it.
    virtual bool InstallMessageHook(WindowHandle ownWindow, MessageHook hook) = 0;
    // Puts the default handling back; harmless when no hook is installed.
    virtual void RemoveMessageHook(WindowHandle ownWindow) = 0;
    // The platform family the logbook access chooses its queries by.
    virtual OsPlatform QueryOsPlatform() = 0;
    // Full path of the executable that owns the window; nullopt when unknown.
    virtual std::optional<std::u16string> ModulePathOfWindow(WindowHandle window) = 0;
    // The version resource of an executable; nullopt when it has none. On
    // Linux: the version a running program of that path registered.
    virtual std::optional<FileVersion> FileVersionOf(std::u16string_view path) = 0;
    // Linux has no version resources: this program's version, as FileVersionOf
    // reports it to others (Win32: the resource in the executable decides).
    virtual void RegisterProgramVersion(const FileVersion& version) = 0;
    // Whether one of this program's windows is the active one, holding the
    // keyboard focus: the transfer waits for it before it brings the
    // logbook's window to the front, as the user left the focus with us.
    virtual bool ProgramHoldsFocus() = 0;
};

}  // namespace platform
