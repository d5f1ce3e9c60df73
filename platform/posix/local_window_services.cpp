/*
 * Keeps one message hook per window handle and calls it directly on the caller's thread. Deliver
 * looks the hook up and runs it, and SendCopyData wraps its data as a message and goes the same
 * way. Searches and actions on windows give a fixed "nothing found" or "not done".
 */
#include "platform/posix/local_window_services.h"

namespace platform::posix {

std::optional<std::int64_t> LocalWindowServices::Deliver(WindowHandle window, const WindowMessage& message) {
    const auto it = hooks_.find(window);
    // An empty hook may have been installed; it counts as none and is not called.
    if (it == hooks_.end() || !it->second) return std::nullopt;
    // Copy: the hook may remove itself while it runs.
    const MessageHook hook = it->second;
    return hook(message);
}

WindowHandle LocalWindowServices::FindWindowByClass(std::u16string_view) { return 0; }
WindowHandle LocalWindowServices::FindWindowByTitle(std::u16string_view) { return 0; }
std::optional<std::u16string> LocalWindowServices::WindowTitle(WindowHandle) { return std::nullopt; }
bool LocalWindowServices::IsMinimized(WindowHandle) { return false; }
bool LocalWindowServices::Minimize(WindowHandle) { return false; }

std::optional<std::int64_t> LocalWindowServices::SendCopyData(WindowHandle to, const CopyDataMessage& message) {
    // Only our own windows are reachable: the send is a direct call of the hook.
    if (hooks_.count(to) == 0) return std::nullopt;
    WindowMessage wrapped;
    wrapped.kind = WindowMessage::Kind::CopyData;
    wrapped.copyData = message;
    // The sender gets nullopt also when the hook exists but passes the message on.
    return Deliver(to, wrapped);
}

bool LocalWindowServices::PostClose(WindowHandle) { return false; }
bool LocalWindowServices::BringToFront(std::u16string_view) { return false; }
bool LocalWindowServices::SendKeys(const std::vector<KeyStroke>&) { return false; }
bool LocalWindowServices::SetTopMost(WindowHandle, bool) { return false; }

// Handle 0 is refused, as the searches use it for "no window". A second hook for the same window
// replaces the first.
bool LocalWindowServices::InstallMessageHook(WindowHandle ownWindow, MessageHook hook) {
    if (ownWindow == 0) return false;
    hooks_[ownWindow] = std::move(hook);
    return true;
}

// Removing a hook that is not there does nothing.
void LocalWindowServices::RemoveMessageHook(WindowHandle ownWindow) { hooks_.erase(ownWindow); }

std::optional<std::u16string> LocalWindowServices::ModulePathOfWindow(WindowHandle) { return std::nullopt; }
std::optional<FileVersion> LocalWindowServices::FileVersionOf(std::u16string_view) { return std::nullopt; }

}  // namespace platform::posix
