#pragma once

// The in-process window bus: a registry of top-level windows (ours and the
// stand-ins a test registers) with the same semantics as the real window
// services. Sends are direct calls, so a window that sends back to us while
// our send waits is handled at once, nested, as Windows does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/event_queue.h"
#include "platform/window_services.h"

namespace platform::headless {

class HeadlessWindowBus : public WindowServices {
public:
    explicit HeadlessWindowBus(EventQueue& queue) : queue_(&queue) {}

    // Adds a top-level window in front of the others. `procedure` is its own
    // handling of messages (a stand-in's, or a form's), run after its hook.
    WindowHandle RegisterWindow(std::u16string className, std::u16string title, MessageHook procedure = {},
                                std::u16string modulePath = {});
    void UnregisterWindow(WindowHandle window);
    bool Exists(WindowHandle window) const { return windows_.count(window) != 0; }
    void SetTitle(WindowHandle window, std::u16string title);
    // A hung peer: sends to it time out and keystrokes are not taken (no answer).
    void SetHung(WindowHandle window, bool hung);
    void SetOsPlatform(OsPlatform platform) { osPlatform_ = platform; }
    void SetFileVersion(std::u16string path, FileVersion version) { versions_[std::move(path)] = version; }
    // Delivers any message at once, as the system does (a mouse-wheel turn
    // over our window); nullopt when no hook or handling answered it.
    std::optional<std::int64_t> Send(WindowHandle window, const WindowMessage& message) { return Deliver(window, message); }
    // Puts the window in front of the others (a shown or activated form).
    void Raise(WindowHandle window);
    // The window in front (0 when there is none).
    WindowHandle FrontWindow() const { return zOrder_.empty() ? 0 : zOrder_.front(); }
    bool IsTopMost(WindowHandle window) const;
    bool HasHook(WindowHandle window) const;
    // Sends in progress right now (1 inside a send, 2 inside a nested one).
    int SendDepth() const { return depth_; }

    // What happened, for the tests to read.
    struct SentCopyData {
        WindowHandle to = 0;
        CopyDataMessage message;
        int depth = 0;                       // 1 for a send made outside any other send
        std::optional<std::int64_t> result;  // nullopt: no window, or no answer
    };
    struct SentKeys {
        WindowHandle front = 0;
        std::vector<KeyStroke> keys;
    };
    struct FrontRequest {
        std::u16string title;
        bool found = false;
    };
    const std::vector<SentCopyData>& Sent() const { return sent_; }
    const std::vector<WindowHandle>& PostedCloses() const { return closes_; }
    const std::vector<SentKeys>& Keystrokes() const { return keystrokes_; }
    const std::vector<FrontRequest>& FrontRequests() const { return fronts_; }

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
    OsPlatform QueryOsPlatform() override { return osPlatform_; }
    std::optional<std::u16string> ModulePathOfWindow(WindowHandle window) override;
    std::optional<FileVersion> FileVersionOf(std::u16string_view path) override;
    void RegisterProgramVersion(const FileVersion&) override {}  // no other program reads it here
    // Our program holds the focus until a test says the user went to another
    // program (and back).
    bool ProgramHoldsFocus() override { return holdsFocus_; }
    void SetProgramHoldsFocus(bool holds) { holdsFocus_ = holds; }

private:
    struct Window {
        std::u16string className;
        std::u16string title;
        std::u16string modulePath;
        MessageHook procedure;
        MessageHook hook;
        bool minimized = false;
        bool topMost = false;
        bool hung = false;
    };
    // The hook first, then the window's own handling; nullopt when neither answers.
    std::optional<std::int64_t> Deliver(WindowHandle window, const WindowMessage& message);
    void ToFront(WindowHandle window);

    EventQueue* queue_;
    std::map<WindowHandle, Window> windows_;
    std::vector<WindowHandle> zOrder_;  // front first
    WindowHandle next_ = 0x10010;
    int depth_ = 0;
    WindowFailure failure_ = WindowFailure::None;
    OsPlatform osPlatform_ = OsPlatform::WindowsNT;
    bool holdsFocus_ = true;
    std::map<std::u16string, FileVersion, std::less<>> versions_;
    std::vector<SentCopyData> sent_;
    std::vector<WindowHandle> closes_;
    std::vector<SentKeys> keystrokes_;
    std::vector<FrontRequest> fronts_;
};

}  // namespace platform::headless
