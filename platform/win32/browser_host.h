#pragma once

// The system's WebBrowser control hosted through OLE in a child window of
// ours, as the page engine of a Browser model. Where the control cannot be
// created (a system without the browser engine), the window stays an empty
// area and the Browser has no engine, so every command is ignored.

#include <windows.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/browser.h"

namespace platform::win32 {

class BrowserSite;

class BrowserHost {
public:
    static constexpr const wchar_t* kClassName = L"ZelkBrowserHost";
    BrowserHost(Browser& browser, HWND parent);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    HWND Window() const { return window_; }
    // Whether the control was created and attached as the Browser's engine.
    bool HasEngine() const;
    // Lets the control's own keys (Tab inside the page, Ctrl+C …) run; true
    // when it used the message.
    bool TranslateKey(MSG& message);
    // Whether events may still reach the model (false once the program ended).
    void SetLive(std::function<bool()> live);
    // Closes the control; `modelAlive` false when the Browser is gone
    // already (its form is being destroyed), so it is not told.
    void Detach(bool modelAlive);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    Browser& browser_;
    HWND window_ = nullptr;
    BrowserSite* site_ = nullptr;  // COM object, reference counted
    bool detached_ = false;
    std::function<bool()> live_;
};

}  // namespace platform::win32
