#pragma once

// The window services on Windows: other programs' windows found, sent
// copy-data messages and keystrokes, brought to the front; the message hook.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "platform/window_services.h"

namespace platform::win32 {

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
    bool ProgramHoldsFocus() override;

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
