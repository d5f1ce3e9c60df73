#pragma once

// The Linux shell: each loaded form becomes a Qt main window and each of its
// controls a widget, kept in step with the model both ways. Native input goes
// to the model's Dispatch* entry points, which own the order of the events;
// this shell only translates.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/window_services.h"

class QEventLoop;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace platform::qt {

class FormWindow;

class QtShell : public Shell {
public:
    // Sets the page engine's switches (no sandbox when running as root, no
    // GPU), the shared GL contexts it needs, and the software scene graph
    // without GL where the user chose neither; call before QApplication.
    static void PrepareEnvironment();
    // Takes back what PrepareEnvironment set for this process's toolkit
    // only, so the programs it starts choose their own; call once the
    // QApplication is made.
    static void ApplicationMade();

    // Needs a QApplication.
    QtShell();
    ~QtShell() override;
    QtShell(const QtShell&) = delete;
    QtShell& operator=(const QtShell&) = delete;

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

    // Where messages for our own windows go (the window bus's hook
    // delivery): the shell hands it each mouse-wheel turn over a window. The
    // answer is the hook's, nullopt when it passed the message on.
    using MessageSink = std::function<std::optional<std::int64_t>(WindowHandle, const WindowMessage&)>;
    void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }
    // Told when a form's window is made and before it goes (the window
    // services put our windows on the session bus). Set it before forms load,
    // with a listener that outlives the shell.
    using WindowListener = std::function<void(QWidget& window, bool added)>;
    void SetWindowListener(WindowListener listener) { listener_ = std::move(listener); }

    // Runs the event loop until the last form unloads or the program ends.
    int Run();
    // A termination signal (SIGTERM, SIGINT, SIGHUP) closes every form as a
    // system shutdown does, so the unload steps save what they save; what
    // still stays open then ends with the program. The session manager's
    // quit (the application's Quit event) does the same, signals or not.
    void CloseOnTerminationSignals();
    bool Ended() const { return ended_; }

    // Held while an event loop runs inside an event (a modal form or box,
    // "let pending events run", a wait). A form unloaded meanwhile keeps its
    // window until every such loop has ended: the event the loop runs in may
    // belong to that window (a page's load-finished report under a message
    // box), and it returns into the window's code.
    class NestedLoop {
    public:
        explicit NestedLoop(QtShell& shell);
        ~NestedLoop();
        NestedLoop(const NestedLoop&) = delete;
        NestedLoop& operator=(const NestedLoop&) = delete;

    private:
        QtShell& shell_;
    };

    // The native window of a loaded form and the widget of a control;
    // nullptr when there is none (tests and screenshots look at them).
    QWidget* WindowWidget(const Form& form) const;
    QWidget* ControlWidget(const Control& control) const;

    // Grids whose repaint waits for the event loop get it here.
    void FlushPaints();

private:
    class InputFilter;
    friend class InputFilter;
    friend class FormWindow;

    FormWindow* WindowFor(const Form& form) const;
    // Every form closes as at a system shutdown, then the program ends.
    void EndSession();
    // The windows of unloaded forms go once no nested loop runs and the
    // stack is back at the event loop.
    void ReleaseLeavingSoon();
    void ReleaseLeaving();
    // The form window and control a widget belongs to (the nearest mapped ancestor).
    FormWindow* Locate(QObject* object, Control** control) const;

    std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
    std::map<Timer*, std::unique_ptr<QTimer>> timers_;
    std::map<const Form*, QEventLoop*> modalLoops_;
    // Windows of unloaded forms, hidden and detached, waiting to go.
    std::vector<QPointer<QWidget>> leaving_;
    int nestedLoops_ = 0;
    bool releaseQueued_ = false;
    std::unique_ptr<QObject> context_;  // receiver of the shell's queued calls
    std::unique_ptr<InputFilter> filter_;
    QMetaObject::Connection focusConnection_;
    QMetaObject::Connection idleConnection_;
    MessageSink sink_;
    WindowListener listener_;
    QSocketNotifier* terminationNotifier_ = nullptr;
    bool ended_ = false;
    bool running_ = false;  // inside Run(): ending the loop ends the program
};

}  // namespace platform::qt
