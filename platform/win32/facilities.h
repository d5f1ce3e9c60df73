#pragma once

// The Windows facilities behind the platform headers: message boxes and
// the file-open dialog, the program's environment, the clipboard, and the
// window services other programs are reached by.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "platform/window_services.h"

namespace platform::win32 {

class Win32Shell;

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(Win32Shell& shell) : shell_(shell) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) override;

private:
    HWND OwnerWindow(const Form* owner) const;
    Win32Shell& shell_;
};

// The filter text of GetOpenFileNameW: each description and pattern ended
// by a NUL, the whole list by a second one.
std::wstring NativeFileFilter(std::u16string_view filter);
// The flags and buttons of MessageBoxW for a request, and its answer.
UINT MessageBoxStyle(const MessageBoxRequest& request);
MessageAnswer MessageBoxAnswer(MessageButtons buttons, int result);

class Win32Environment : public Environment {
public:
    Win32Environment() = default;
    ~Win32Environment() override;
    Win32Environment(const Win32Environment&) = delete;
    Win32Environment& operator=(const Win32Environment&) = delete;

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override;
    bool AnotherInstanceRunning(std::u16string_view instanceName) override;
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) override;
    bool OpenDocument(std::u16string_view path) override;
    bool OpenHelp(std::u16string_view helpFile, int context) override;

private:
    std::vector<HANDLE> instanceMutexes_;
};

// The argument text of a command line: what follows the program name
// (quoted or not) and the blanks after it.
std::u16string ArgumentsOf(std::u16string_view commandLine);
// The command line CreateProcessW gets: the quoted program, a blank, the arguments.
std::u16string ProcessCommandLine(std::u16string_view executable, std::u16string_view arguments);

// A device-independent bitmap as the clipboard holds it (CF_DIB: the info
// header, colour masks or palette, then the pixels) as a Picture; nullopt
// for a layout we do not read (compressed, or cut short).
std::optional<Picture> DecodeDib(const std::uint8_t* data, std::size_t size);

class Win32Clipboard : public Clipboard {
public:
    explicit Win32Clipboard(Win32Shell& shell) : shell_(shell) {}
    bool HasBitmap() override;
    std::optional<Picture> TakeBitmap() override;
    bool PutText(std::u16string_view text) override;
    bool Clear() override;

private:
    bool Open();
    Win32Shell& shell_;
};

// Lets copy-data messages from programs with fewer rights reach our window
// (an elevated viewer still hears a logbook that is not); false when the
// system refused.
bool AllowCopyDataFromLowerRights(HWND window);
// Whether the window's program runs with higher rights than ours (elevated),
// so that the system drops our messages and keystrokes to it.
bool RunsWithHigherRights(HWND window);
// The keyboard input of keystrokes: each key with its scan code, the keys of
// the navigation block marked extended (else they read as the number pad's).
std::vector<INPUT> KeyInputs(const std::vector<KeyStroke>& keys);

class Win32WindowServices : public WindowServices {
public:
    // Without a shell, the waits of SendKeys and BringToFront dispatch this
    // thread's messages themselves.
    Win32WindowServices() = default;
    explicit Win32WindowServices(Shell& shell) : shell_(&shell) {}
    ~Win32WindowServices() override;
    Win32WindowServices(const Win32WindowServices&) = delete;
    Win32WindowServices& operator=(const Win32WindowServices&) = delete;

    WindowHandle FindWindowByClass(std::u16string_view className) override;
    WindowHandle FindWindowByTitle(std::u16string_view title) override;
    std::optional<std::u16string> WindowTitle(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    bool Minimize(WindowHandle window) override;
    std::optional<std::int64_t> SendCopyData(WindowHandle to, const CopyDataMessage& message) override;
    bool PostClose(WindowHandle window) override;
    bool BringToFront(std::u16string_view title) override;
    bool SendKeys(const std::vector<KeyStroke>& keys) override;
    WindowFailure LastFailure() const override { return failure_; }
    bool SetTopMost(WindowHandle window, bool topMost) override;
    bool InstallMessageHook(WindowHandle ownWindow, MessageHook hook) override;
    void RemoveMessageHook(WindowHandle ownWindow) override;
    OsPlatform QueryOsPlatform() override;
    std::optional<std::u16string> ModulePathOfWindow(WindowHandle window) override;
    std::optional<FileVersion> FileVersionOf(std::u16string_view path) override;
    void RegisterProgramVersion(const FileVersion&) override {}  // the version resource speaks for us

    // How long a copy-data send waits for a peer before it counts as no answer.
    static constexpr UINT kSendTimeoutMs = static_cast<UINT>(platform::kSendTimeoutMs);

private:
    struct Hooked {
        WNDPROC previous = nullptr;
        MessageHook hook;
    };
    static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Our own events (the shell's), while a wait for another window runs.
    void LetEventsRun();
    bool WaitFor(const std::function<bool()>& done, ULONGLONG limitMs);
    Shell* shell_ = nullptr;
    WindowFailure failure_ = WindowFailure::None;
    std::map<HWND, Hooked> hooks_;
};

}  // namespace platform::win32
