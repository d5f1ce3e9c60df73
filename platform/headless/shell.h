#pragma once

// The headless shell: forms live in memory, timers count on a virtual
// clock, every form window is on the in-process window bus, and every
// browser gets a scripted engine. Nothing blocks: a modal show runs the
// script a test gave for that form, then returns.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/browser.h"
#include "platform/headless/event_queue.h"
#include "platform/headless/window_services.h"

namespace platform::headless {

class HeadlessShell : public Shell {
public:
    HeadlessShell(EventQueue& queue, HeadlessWindowBus& bus, ScriptedWeb& web);
    ~HeadlessShell() override;

    // The window class our forms register on the bus with.
    void SetFormClassName(std::u16string className) { formClassName_ = std::move(className); }
    // The executable path reported for our windows.
    void SetModulePath(std::u16string path) { modulePath_ = std::move(path); }
    void SetScreen(ScreenInfo screen) { screen_ = screen; }
    // On by default: a form shown is activated and its first control in tab
    // order takes the focus. Off: the user keeps working in another program
    // while ours starts, so forms are shown without activation and no
    // control has the focus until the user gives it.
    void SetActivateOnShow(bool activate) { activateOnShow_ = activate; }

    // Virtual clock, in ms since the shell started.
    std::int64_t Now() const { return now_; }
    // Moves the clock on, firing each due timer at its own time (earliest
    // first) and letting pending events run after every tick.
    void AdvanceClock(std::int64_t ms);
    // The wall clock reads `start` when the virtual clock is at 0 and moves
    // on with it (by default 2026-12-20 12:00:00).
    void SetWallClockStart(WallTime start) { wallStart_ = start; }
    // When the timer fires next; nullopt while it does not run.
    std::optional<std::int64_t> NextTick(const Timer& timer) const;

    // Runs `script` the next time a form with this name is shown modally,
    // as the user would work that dialog before the show returns.
    void OnModalShow(std::u16string formName, std::function<void(Form&)> script);

    struct ShowRecord {
        std::u16string form;
        ShowMode mode = ShowMode::Modeless;
        std::u16string owner;  // empty: no owner
    };
    const std::vector<ShowRecord>& Shows() const { return shows_; }
    bool IsShown(const Form& form) const;
    bool Ended() const { return ended_; }
    ScriptedBrowserEngine* EngineOf(const Browser& browser) const;

    void CreateForm(Form& form) override;
    void ShowForm(Form& form, ShowMode mode, Form* owner) override;
    void HideForm(Form& form) override;
    void DestroyForm(Form& form) override;
    void TimerChanged(Timer& timer) override;
    void TimerRemoved(Timer& timer) override;
    void DoEvents() override;
    ScreenInfo Screen() const override { return screen_; }
    WallTime WallClock() const override;
    WindowHandle WindowOf(const Form& form) const override;
    void EndProgram() override;

private:
    struct FormWindow {
        WindowHandle handle = 0;
        bool shown = false;
        std::vector<std::unique_ptr<ScriptedBrowserEngine>> engines;
    };
    void FlushPaints();

    EventQueue* queue_;
    HeadlessWindowBus* bus_;
    ScriptedWeb* web_;
    std::u16string formClassName_ = u"ZelkFormWindow";
    std::u16string modulePath_;
    ScreenInfo screen_{15360, 11520, 15, 15};  // 1024 × 768 pixels
    bool activateOnShow_ = true;
    std::int64_t now_ = 0;
    WallTime wallStart_{2026, 12, 20, 12, 0, 0, 0};
    std::uint64_t timerSequence_ = 0;
    struct Due {
        std::int64_t at = 0;
        std::uint64_t sequence = 0;  // equal times fire in the order they were set
    };
    std::map<Timer*, Due> timers_;
    std::map<const Form*, FormWindow> forms_;
    std::multimap<std::u16string, std::function<void(Form&)>> modalScripts_;
    std::vector<ShowRecord> shows_;
    bool ended_ = false;
};

}  // namespace platform::headless
