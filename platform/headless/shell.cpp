/*
 * Runs forms, timers and posted work on a clock that moves only in AdvanceClock. CreateForm gives
 * a form its bus window, browser engines and observer, kept together in forms_ until DestroyForm
 * or the destructor takes them back. AdvanceClock fires due timers and calls DoEvents after each,
 * which runs the queue and then paints the grids. Once EndProgram sets ended_, shows and events do
 * nothing and timers no longer start.
 */
#include "platform/headless/shell.h"

#include <algorithm>

#include "platform/browser.h"
#include "platform/grid.h"

namespace platform::headless {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 gives
    // era -1 and year 399 of that era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Check with 1970-01-01: year 1969, era 4, year 369 of the era, day 306 of the year, day
    // 135080 of the era; 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, WallTime& time) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing. On the era's last day, 146096, this gives (146096 -
    // 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Month index 0 is March; 10 and 11 are January and February, which the next line moves to the
    // following year.
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
}

// Frame borders, caption and menu bar, in twips at 15 twips a pixel.
constexpr int kFrameWidth = 120;
// 27 pixels; the menu bar's 19 are added only for a form that has a menu item.
constexpr int kFrameHeight = 405;
constexpr int kMenuBarHeight = 285;

}  // namespace

HeadlessShell::HeadlessShell(EventQueue& queue, HeadlessWindowBus& bus, ScriptedWeb& web)
    : queue_(&queue), bus_(&bus), web_(&web) {}

HeadlessShell::~HeadlessShell() {
    for (auto& [form, window] : forms_) {
        for (Control* c : form->Controls()) {
            // The engines are freed with forms_, so a browser that outlives the shell must let go
            // of its engine first.
            if (c->Kind() == ControlKind::Browser) static_cast<Browser*>(c)->AttachEngine(nullptr);
        }
        bus_->UnregisterWindow(window.handle);
    }
}

WallTime HeadlessShell::WallClock() const {
    const std::int64_t startOfDay = DaysFromCivil(wallStart_.year, wallStart_.month, wallStart_.day) * 86400;
    const std::int64_t local = startOfDay + wallStart_.hour * 3600 + wallStart_.minute * 60 + wallStart_.second + now_ / 1000;
    WallTime time;
    // Rounds down to whole days, also before 1970: -1 second gives day -1, which leaves second
    // 86399 of that day.
    CivilFromDays(local >= 0 ? local / 86400 : (local - 86399) / 86400, time);
    const std::int64_t secondOfDay = local - DaysFromCivil(time.year, time.month, time.day) * 86400;
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
    // Counted on from the start value, not derived from the date, so SetWallClockStart has to be
    // given a matching value.
    time.seconds = wallStart_.seconds + now_ / 1000;
    return time;
}

void HeadlessShell::AdvanceClock(std::int64_t ms) {
    // A negative step counts as 0, so the clock never runs back.
    const std::int64_t target = now_ + std::max<std::int64_t>(0, ms);
    while (!ended_) {
        auto next = timers_.end();
        // Searched afresh for every tick, because the handler or the events after it may add,
        // change or remove timers.
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.at > target) continue;
            if (next == timers_.end() || it->second.at < next->second.at ||
                (it->second.at == next->second.at && it->second.sequence < next->second.sequence)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        Timer* timer = next->first;
        now_ = next->second.at;
        // Set again before the handler runs, so a handler that stops or changes the timer has the
        // last word. With interval 100, a step of 250 from 0 ticks at 100 and 200, and the next
        // tick is due at 300.
        next->second = Due{now_ + timer->Interval(), ++timerSequence_};
        timer->DispatchTimer();
        DoEvents();
    }
    now_ = target;
    DoEvents();
}

std::optional<std::int64_t> HeadlessShell::NextTick(const Timer& timer) const {
    const auto it = timers_.find(const_cast<Timer*>(&timer));
    if (it == timers_.end()) return std::nullopt;
    return it->second.at;
}

void HeadlessShell::OnModalShow(std::u16string formName, std::function<void(Form&)> script) {
    // Several scripts can wait under one name; each modal show uses up one of them.
    modalScripts_.emplace(std::move(formName), std::move(script));
}

bool HeadlessShell::IsShown(const Form& form) const {
    const auto it = forms_.find(&form);
    return it != forms_.end() && it->second.shown;
}

ScriptedBrowserEngine* HeadlessShell::EngineOf(const Browser& browser) const {
    // Gives nullptr for a browser with no engine or with an engine of another kind.
    return dynamic_cast<ScriptedBrowserEngine*>(browser.Engine());
}

void HeadlessShell::CreateForm(Form& form) {
    FormWindow window;
    // The handler answers only Close, by running the form's own close handling. It holds the form
    // by reference, so the window must be unregistered before the form is gone.
    window.handle = bus_->RegisterWindow(
        formClassName_, form.Caption(),
        [&form](const WindowMessage& message) -> std::optional<std::int64_t> {
            if (message.kind != WindowMessage::Kind::Close) return std::nullopt;
            form.DispatchClose(UnloadReason::CloseBox);
            return 0;
        },
        modulePath_);
    bool hasMenu = false;
    for (Control* c : form.Controls()) {
        if (c->Kind() == ControlKind::MenuItem) hasMenu = true;
        if (c->Kind() != ControlKind::Browser) continue;
        auto* browser = static_cast<Browser*>(c);
        window.engines.push_back(std::make_unique<ScriptedBrowserEngine>(*browser, *web_, *queue_));
        // The engine sits behind a unique_ptr, so this raw pointer stays good when the vector
        // grows and when the window record is moved into forms_.
        browser->AttachEngine(window.engines.back().get());
    }
    form.SetNonClientSize(kFrameWidth, kFrameHeight + (hasMenu ? kMenuBarHeight : 0));
    const WindowHandle handle = window.handle;
    form.SetObserver([this, &form, handle](FormProperty property) {
        if (property == FormProperty::Caption) bus_->SetTitle(handle, form.Caption());
        if (property == FormProperty::TopMost) bus_->SetTopMost(handle, form.TopMost());
    });
    // The observer reports later changes only, so the present state is passed on once here; the
    // caption went in with the registration.
    bus_->SetTopMost(handle, form.TopMost());
    forms_[&form] = std::move(window);
}

void HeadlessShell::ShowForm(Form& form, ShowMode mode, Form* owner) {
    if (ended_) return;
    const auto it = forms_.find(&form);
    if (it == forms_.end()) return;
    it->second.shown = true;
    bus_->Raise(it->second.handle);
    shows_.push_back(ShowRecord{form.Name(), mode, owner != nullptr ? owner->Name() : std::u16string()});
    if (activateOnShow_) {
        form.DispatchActivate();
        // The activation handler may have chosen a control already, and that choice is kept.
        if (form.ActiveControl() == nullptr) {
            // The control first in tab order that can take the focus gets it.
            if (Control* first = form.NextInTabOrder(nullptr, false)) form.DispatchFocus(first);
        }
    }
    if (mode != ShowMode::Modal) return;
    const auto script = modalScripts_.find(form.Name());
    // Without a script a modal show returns at once, and the form stays marked as shown.
    if (script == modalScripts_.end()) return;
    auto run = std::move(script->second);
    // Removed before it runs, so a modal show of the same name from inside the script cannot start
    // it again.
    modalScripts_.erase(script);
    run(form);
    DoEvents();
}

void HeadlessShell::HideForm(Form& form) {
    const auto it = forms_.find(&form);
    if (it != forms_.end()) it->second.shown = false;
}

void HeadlessShell::DestroyForm(Form& form) {
    const auto it = forms_.find(&form);
    if (it == forms_.end()) return;
    // While the form is destroyed its controls are gone already, and the list is empty.
    for (Control* c : form.Controls()) {
        if (c->Kind() == ControlKind::Browser) static_cast<Browser*>(c)->AttachEngine(nullptr);
    }
    // The observer and the bus window both refer to the form, so they are cut before the entry
    // goes; erasing it frees the engines.
    form.SetObserver(nullptr);
    bus_->UnregisterWindow(it->second.handle);
    forms_.erase(it);
}

void HeadlessShell::TimerChanged(Timer& timer) {
    if (timer.Running() && !ended_) {
        // Any change restarts the full interval: a timer due at 1000 that is changed at 800 with
        // interval 500 is now due at 1300. The new sequence number puts it behind timers already
        // set for that time.
        timers_[&timer] = Due{now_ + timer.Interval(), ++timerSequence_};
    } else {
        timers_.erase(&timer);
    }
}

void HeadlessShell::TimerRemoved(Timer& timer) { timers_.erase(&timer); }

void HeadlessShell::DoEvents() {
    if (ended_) return;
    queue_->RunPending();
    // Checked again, since one of the tasks may have ended the program.
    if (!ended_) FlushPaints();
}

void HeadlessShell::FlushPaints() {
    for (auto& entry : forms_) {
        for (Control* c : entry.first->Controls()) {
            if (c->Kind() == ControlKind::Grid) static_cast<Grid*>(c)->FlushPaint();
        }
    }
}

WindowHandle HeadlessShell::WindowOf(const Form& form) const {
    const auto it = forms_.find(&form);
    return it == forms_.end() ? 0 : it->second.handle;
}

void HeadlessShell::EndProgram() {
    // Forms and their windows stay registered; a running AdvanceClock loop stops after its current
    // tick.
    ended_ = true;
    queue_->Clear();
    timers_.clear();
}

}  // namespace platform::headless
