/*
 * Keeps windows in a map and their handles in a front-first list, and turns sends into direct
 * calls of the target's handlers. SendCopyData, SendKeys and the task queued by PostClose all end
 * in Deliver. The map and the list must hold the same handles, since the searches read the map
 * with at() for every listed handle. SendCopyData, SendKeys and BringToFront record a request even
 * when it fails, and they alone set the failure that LastFailure returns.
 */
#include "platform/headless/window_services.h"

#include <algorithm>

namespace platform::headless {

WindowHandle HeadlessWindowBus::RegisterWindow(std::u16string className, std::u16string title, MessageHook procedure,
                                               std::u16string modulePath) {
    // Handles run 0x10010, 0x10020 and so on and are not given out again, so the handle of an
    // unregistered window finds nothing instead of a newer window. 0 stays free to mean no window.
    const WindowHandle handle = next_;
    next_ += 0x10;
    Window window;
    window.className = std::move(className);
    window.title = std::move(title);
    window.modulePath = std::move(modulePath);
    window.procedure = std::move(procedure);
    windows_.emplace(handle, std::move(window));
    zOrder_.insert(zOrder_.begin(), handle);
    return handle;
}

void HeadlessWindowBus::UnregisterWindow(WindowHandle window) {
    windows_.erase(window);
    // The handle must leave the list too, or the next search that reaches it would throw from
    // at().
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
}

void HeadlessWindowBus::SetTitle(WindowHandle window, std::u16string title) {
    const auto it = windows_.find(window);
    if (it != windows_.end()) it->second.title = std::move(title);
}

void HeadlessWindowBus::SetHung(WindowHandle window, bool hung) {
    const auto it = windows_.find(window);
    if (it != windows_.end()) it->second.hung = hung;
}

bool HeadlessWindowBus::IsTopMost(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() && it->second.topMost;
}

bool HeadlessWindowBus::HasHook(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() && static_cast<bool>(it->second.hook);
}

// Searches from front to back, so among several windows of one class the frontmost wins. The
// comparison is exact, case included.
WindowHandle HeadlessWindowBus::FindWindowByClass(std::u16string_view className) {
    for (WindowHandle handle : zOrder_) {
        if (windows_.at(handle).className == className) return handle;
    }
    return 0;
}

WindowHandle HeadlessWindowBus::FindWindowByTitle(std::u16string_view title) {
    for (WindowHandle handle : zOrder_) {
        if (windows_.at(handle).title == title) return handle;
    }
    return 0;
}

std::optional<std::u16string> HeadlessWindowBus::WindowTitle(WindowHandle window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return std::nullopt;
    return it->second.title;
}

bool HeadlessWindowBus::IsMinimized(WindowHandle window) {
    const auto it = windows_.find(window);
    return it != windows_.end() && it->second.minimized;
}

bool HeadlessWindowBus::Minimize(WindowHandle window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    it->second.minimized = true;
    return true;
}

std::optional<std::int64_t> HeadlessWindowBus::Deliver(WindowHandle window, const WindowMessage& message) {
    // Copies: a handler may unregister the window or replace its hook.
    const auto it = windows_.find(window);
    if (it == windows_.end()) return std::nullopt;
    const MessageHook hook = it->second.hook;
    const MessageHook procedure = it->second.procedure;
    if (hook) {
        // Any value from the hook ends the delivery, 0 included; only nullopt lets the message go
        // on to the window's own procedure.
        if (auto answer = hook(message)) return answer;
    }
    if (procedure) return procedure(message);
    return std::nullopt;
}

std::optional<std::int64_t> HeadlessWindowBus::SendCopyData(WindowHandle to, const CopyDataMessage& message) {
    // An index and not a reference, because a handler that sends in turn appends to the same
    // vector and may move its elements. The outer send is recorded with depth 1, one made from its
    // handler with depth 2.
    const std::size_t record = sent_.size();
    sent_.push_back(SentCopyData{to, message, depth_ + 1, std::nullopt});
    const auto it = windows_.find(to);
    if (it == windows_.end()) {
        failure_ = WindowFailure::NoWindow;
        return std::nullopt;
    }
    if (it->second.hung) {
        failure_ = WindowFailure::NoAnswer;
        return std::nullopt;
    }
    failure_ = WindowFailure::None;
    // The size is checked before any handler runs, and a refusal counts as an answered send: the
    // result is 0 and the failure stays None. A message of exactly the limit still goes through.
    if (message.bytes.size() > kMaxCopyDataBytes) {
        // Refused unread, as every window of ours does.
        sent_[record].result = 0;
        return 0;
    }
    ++depth_;
    WindowMessage wrapped;
    wrapped.kind = WindowMessage::Kind::CopyData;
    wrapped.copyData = message;
    const std::optional<std::int64_t> answer = Deliver(to, wrapped);
    --depth_;
    // A window that does not handle the message answers 0, as the default handling does.
    const std::int64_t result = answer.value_or(0);
    sent_[record].result = result;
    // Set a second time because a nested send made by the handler may have left its own failure
    // here.
    failure_ = WindowFailure::None;
    return result;
}

bool HeadlessWindowBus::PostClose(WindowHandle window) {
    if (!Exists(window)) return false;
    closes_.push_back(window);
    // The close is delivered when the queue runs the task, and its answer is dropped. The window
    // is looked up again then, so one unregistered in the meantime is passed over. The task holds
    // a pointer to the bus, which must still exist at that point.
    queue_->Post([this, window] {
        WindowMessage close;
        close.kind = WindowMessage::Kind::Close;
        Deliver(window, close);
    });
    return true;
}

void HeadlessWindowBus::Raise(WindowHandle window) {
    if (Exists(window)) ToFront(window);
}

// Puts the handle in front without checking it, so callers first make sure the window is
// registered. An unknown handle would get into the list without a map entry.
void HeadlessWindowBus::ToFront(WindowHandle window) {
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    zOrder_.insert(zOrder_.begin(), window);
}

bool HeadlessWindowBus::BringToFront(std::u16string_view title) {
    const WindowHandle window = FindWindowByTitle(title);
    fronts_.push_back(FrontRequest{std::u16string(title), window != 0});
    failure_ = window == 0 ? WindowFailure::NoWindow : WindowFailure::None;
    if (window == 0) return false;
    // A minimized window is restored as it comes to the front, which Raise does not do.
    windows_.at(window).minimized = false;
    ToFront(window);
    return true;
}

bool HeadlessWindowBus::SendKeys(const std::vector<KeyStroke>& keys) {
    // Keys go to whichever window is in front at this moment, so a caller brings its target
    // forward first. With no window at all the attempt is recorded with front 0.
    const WindowHandle front = FrontWindow();
    keystrokes_.push_back(SentKeys{front, keys});
    if (front == 0) {
        failure_ = WindowFailure::NoWindow;
        return false;
    }
    // Needs no check against end(), as a listed handle is also in the map.
    const auto it = windows_.find(front);
    if (it->second.hung) {
        failure_ = WindowFailure::NoAnswer;  // the keys stay queued for it
        return false;
    }
    // The window has taken the keys when the call returns, so a message sent
    // next reaches it after them.
    WindowMessage typed;
    typed.kind = WindowMessage::Kind::Keys;
    typed.keys = keys;
    Deliver(front, typed);
    failure_ = WindowFailure::None;
    return true;
}

bool HeadlessWindowBus::SetTopMost(WindowHandle window, bool topMost) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    it->second.topMost = topMost;
    return true;
}

bool HeadlessWindowBus::InstallMessageHook(WindowHandle ownWindow, MessageHook hook) {
    const auto it = windows_.find(ownWindow);
    if (it == windows_.end()) return false;
    // A window has one hook, so installing another replaces the first.
    it->second.hook = std::move(hook);
    return true;
}

void HeadlessWindowBus::RemoveMessageHook(WindowHandle ownWindow) {
    const auto it = windows_.find(ownWindow);
    if (it != windows_.end()) it->second.hook = nullptr;
}

std::optional<std::u16string> HeadlessWindowBus::ModulePathOfWindow(WindowHandle window) {
    const auto it = windows_.find(window);
    // An empty path, the default at registration, is reported as unknown, just like a missing
    // window.
    if (it == windows_.end() || it->second.modulePath.empty()) return std::nullopt;
    return it->second.modulePath;
}

std::optional<FileVersion> HeadlessWindowBus::FileVersionOf(std::u16string_view path) {
    // The map's std::less<> allows the search by view without building a string. The path must
    // match exactly as it was registered.
    const auto it = versions_.find(path);
    if (it == versions_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::headless
