#pragma once

// The window services on Linux: each top-level window of our programs is an
// object on the user's session bus (D-Bus), so programs find, ask, close,
// front and type into each other's windows as Windows programs do with
// window messages. The bus is the user's own: other users cannot reach it.
//
// On the bus a program is the service "org.zelk.Windows.p<pid>"; its object
// /org/zelk/Windows (interface org.zelk.Windows) lists its windows, and each
// window is /org/zelk/Windows/w<handle in hex> (interface org.zelk.Window)
// with the properties Class, Title, ProcessId, ExecutablePath,
// ProgramVersion, Minimized, TopMost and the methods CopyData, Close,
// Activate, Minimize, SetTopMost, SendKeys.
//
// The bus connection's own thread answers the bus, so a program whose window
// is busy is still found and its title read (as Windows reads a hung window's
// title); copy-data and keystrokes reach the window on its own thread, and a
// program that waits for its own send handles them at once, nested. Every
// message the bus brings in is read and released on the connection's thread:
// the window's thread gets copies of what they carry and hands back answers.
// The names on the bus, the bus object and the connection are in window_bus.*.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_services.h"

class QDBusMessage;
class QObject;
class QWidget;

namespace platform::qt {

class QtShell;

// The handle other programs know one of our windows by: the process id in
// the high 32 bits, the native window id it first had in the low 32 (it stays
// the window's handle for the window's life).
WindowHandle BusHandleOf(const QWidget& window);

class QtWindowServices : public WindowServices {
public:
    // Joins the session bus when there is one (needs a QApplication); without
    // it only this program's own windows are reachable.
    QtWindowServices();
    ~QtWindowServices() override;
    QtWindowServices(const QtWindowServices&) = delete;
    QtWindowServices& operator=(const QtWindowServices&) = delete;

    // True when our windows are on the session bus.
    bool OnBus() const;
    // Follows the shell's windows (made, gone) and takes the messages it
    // sees for them; the services must outlive the shell.
    void Attach(QtShell& shell);
    // The class our windows are found by from now on (the Win32 window class).
    void SetWindowClass(std::u16string className);
    // A form's window came or goes (the shell tells).
    void AddWindow(QWidget& window);
    void RemoveWindow(QWidget& window);
    // A message for one of our windows (a wheel turn the shell saw): the
    // hook's answer, nullopt when it passed the message on.
    std::optional<std::int64_t> Deliver(WindowHandle window, const WindowMessage& message);

    WindowHandle FindWindowByClass(std::u16string_view className) override;
    WindowHandle FindWindowByTitle(std::u16string_view title) override;
    std::optional<std::u16string> WindowTitle(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    bool Minimize(WindowHandle window) override;
    std::optional<std::int64_t> SendCopyData(WindowHandle to, const CopyDataMessage& message) override;
    bool PostClose(WindowHandle window) override;
    bool BringToFront(std::u16string_view title) override;
    // One call to the window's program, without listing the bus.
    bool BringWindowToFront(WindowHandle window) override;
    bool SendKeys(const std::vector<KeyStroke>& keys) override;
    // One call to the window's program, without listing the bus.
    bool SendKeysTo(WindowHandle window, const std::vector<KeyStroke>& keys) override;
    WindowFailure LastFailure() const override { return failure_; }
    bool SetTopMost(WindowHandle window, bool topMost) override;
    bool InstallMessageHook(WindowHandle ownWindow, MessageHook hook) override;
    void RemoveMessageHook(WindowHandle ownWindow) override;
    // Linux runs our programs as the NT line would: the logbook access asks
    // for the path and version of a window's program.
    OsPlatform QueryOsPlatform() override { return OsPlatform::WindowsNT; }
    std::optional<std::u16string> ModulePathOfWindow(WindowHandle window) override;
    std::optional<FileVersion> FileVersionOf(std::u16string_view path) override;
    void RegisterProgramVersion(const FileVersion& version) override;
    // The toolkit's own answer: the application is active (one of its
    // windows has the desktop's focus).
    bool ProgramHoldsFocus() override;

    struct Shared;

private:
    class Bus;
    struct Listed;

    // Every window on the bus (ours first), in the order their programs list them.
    std::vector<Listed> ListWindows();
    // Handles the messages others sent to our windows; only sent ones (copy
    // data, keys) when `sentOnly`, as a send that waits nests them.
    void HandleIncoming(bool sentOnly);
    // Sends a call to another program and waits for its answer, handling
    // what is sent to us meanwhile, and every event of ours when
    // `runOwnEvents`, else only repaints; nullopt, with the failure noted,
    // when none came.
    std::optional<std::int64_t> CallAndWait(const QDBusMessage& call, bool runOwnEvents);
    bool IsOurs(WindowHandle window) const;
    void ActivateOwn(WindowHandle window);
    void TypeInto(WindowHandle window, const std::vector<KeyStroke>& keys);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QObject> context_;  // receives the bus thread's wake-ups on the GUI thread
    std::unique_ptr<Bus> bus_;
    std::map<WindowHandle, QWidget*> widgets_;  // our windows (GUI thread only)
    std::map<WindowHandle, MessageHook> hooks_;
    QtShell* shell_ = nullptr;  // the shell whose nested loops our waits are
    int holdingPosted_ = 0;  // sends waiting now that hold back what others posted to us
    WindowFailure failure_ = WindowFailure::None;
};

}  // namespace platform::qt
