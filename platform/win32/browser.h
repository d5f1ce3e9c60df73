#pragma once

// The system's WebBrowser control hosted through OLE in a child window of
// ours, as the page engine of a Browser model. Where the control cannot be
// created (a system without the browser engine), the window stays an empty
// area and the Browser has no engine, so every command is ignored.

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/browser.h"

namespace platform::win32 {

class BrowserSite;

// The body text as the features read it: from document mode 9 (a page that
// opts into a newer mode) as the default mode serialises it, below as the
// control gives it.
std::u16string PageTextForMode(std::u16string html, double documentMode);
// The container's answer to an ambient property query: the download
// control (scripts off for our own pages), every other one "not supported"
// so the control keeps its own default.
HRESULT AmbientProperty(DISPID id, bool scriptsOff, VARIANT* result);
// The page zoom in percent that shows pages at the scale of the window's
// monitor, the control drawing at the system's DPI.
int PageZoomFor(int windowDpi, int systemDpi);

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
    // already (its form is being destroyed), so it is not told. Inside one
    // of the control's own callbacks (a handler unloaded the form) the close
    // runs from the message loop once the callback has returned.
    void Detach(bool modelAlive);
    // The window moved to a monitor of another scale.
    void DpiChanged();
    // Closes what deferred closes are still waiting (the program ends).
    static void FinishDeferredCloses();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void FinishDeferredClose(HWND window);
    Browser& browser_;
    HWND window_ = nullptr;
    BrowserSite* site_ = nullptr;  // COM object, reference counted
    bool detached_ = false;
    std::function<bool()> live_;
};

}  // namespace platform::win32
