#pragma once

// Window services for this program's own windows on Linux: the message hooks
// of our windows and the messages the shell hands them. Other programs'
// windows are not reachable through it (nothing to find, send to, close or
// type into), so the features that talk to peers report "no such window".

#include <map>

#include "platform/window_services.h"

namespace platform::posix {

class LocalWindowServices : public WindowServices {
public:
    // A message for one of our windows: its hook's answer, nullopt when the
    // hook passed it on (or there is none).
    std::optional<std::int64_t> Deliver(WindowHandle window, const WindowMessage& message);

    WindowHandle FindWindowByClass(std::u16string_view className) override;
    WindowHandle FindWindowByTitle(std::u16string_view title) override;
    std::optional<std::u16string> WindowTitle(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    bool Minimize(WindowHandle window) override;
    std::optional<std::int64_t> SendCopyData(WindowHandle to, const CopyDataMessage& message) override;
    bool PostClose(WindowHandle window) override;
    bool BringToFront(std::u16string_view title) override;
    bool SendKeys(const std::vector<KeyStroke>& keys) override;
    // Only our own windows exist here: every failure is "no such window".
    WindowFailure LastFailure() const override { return WindowFailure::NoWindow; }
    bool SetTopMost(WindowHandle window, bool topMost) override;
    bool InstallMessageHook(WindowHandle ownWindow, MessageHook hook) override;
    void RemoveMessageHook(WindowHandle ownWindow) override;
    OsPlatform QueryOsPlatform() override { return OsPlatform::WindowsNT; }
    std::optional<std::u16string> ModulePathOfWindow(WindowHandle window) override;
    std::optional<FileVersion> FileVersionOf(std::u16string_view path) override;

private:
    std::map<WindowHandle, MessageHook> hooks_;
};

}  // namespace platform::posix
