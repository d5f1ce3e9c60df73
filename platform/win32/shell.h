#pragma once

// The Windows shell: renders the form models with native windows and
// controls, runs the message loop and feeds native input to the models'
// Dispatch entry points. It decides nothing: the order of events and what
// a key does live in the models.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms.h"

namespace platform::win32 {

class FormWindow;
class GridView;
class BrowserHost;

class Win32Shell : public platform::Shell {
public:
    // The window class of the forms' windows when the program names none
    // (the shell's own tests).
    static constexpr const wchar_t* kDefaultFormClassName = L"ZelkForm";

    // Every form's window has the class `formClassName`, the program's own,
    // so other programs find its windows by class.
    explicit Win32Shell(std::wstring formClassName = kDefaultFormClassName);
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    // Runs the event loop until EndProgram or until no form is loaded;
    // returns the program's exit code.
    int Run();
    bool Ended() const { return ended_; }
    const std::wstring& FormClassName() const { return formClassName_; }

    // Native handles, for the facilities (message box owners) and the tests.
    HWND NativeWindowOf(const Form& form) const;
    HWND NativeControl(const Control& control) const;
    GridView* GridViewOf(const Control& grid) const;
    BrowserHost* BrowserHostOf(const Control& browser) const;
    // The hidden window that owns the timers and the clipboard.
    HWND MessageWindow() const { return messageWindow_; }

    // One message from a queue: key preview and the browser's own keys first,
    // then the usual translation and dispatch.
    void ProcessMessage(MSG& message);
    // The session ends (WM_ENDSESSION): every form unloads as at a system
    // shutdown, then the program ends, also from inside a message box's
    // own loop, which ends with it.
    void EndSession();

    // platform::Shell
    void CreateForm(Form& form) override;
    void ShowForm(Form& form, ShowMode mode, Form* owner) override;
    void HideForm(Form& form) override;
    void DestroyForm(Form& form) override;
    void TimerChanged(Timer& timer) override;
    void TimerRemoved(Timer& timer) override;
    void DoEvents() override;
    ScreenInfo Screen() const override;
    WindowHandle WindowOf(const Form& form) const override;
    void EndProgram() override;

private:
    friend class FormWindow;
    static LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    FormWindow* FormOfWindow(HWND window) const;
    // True when the key message went to the models and must not reach the control.
    bool PreviewKey(MSG& message);
    void Dispatch(MSG& message);
    void FlushGridPaints();
    // Handles the queued messages; stops early once `stop` holds. False when
    // the program ended.
    bool PumpPending(const std::function<bool()>& stop = {});

    HWND messageWindow_ = nullptr;
    bool oleReady_ = false;
    bool ended_ = false;
    std::wstring formClassName_;
    std::map<const Form*, std::unique_ptr<FormWindow>> forms_;
    // Windows of unloaded forms, kept until no message of theirs is being
    // handled any more (a handler may unload the form it runs in).
    std::vector<std::unique_ptr<FormWindow>> closed_;
    int dispatchDepth_ = 0;
    std::map<UINT_PTR, Timer*> timers_;
    std::map<const Timer*, UINT_PTR> timerIds_;
    UINT_PTR nextTimerId_ = 1;
};

}  // namespace platform::win32
