/*
 * Serves navigations from the page table by way of the event queue. Navigate and the history steps
 * raise the navigation start at once, then Start queues a Deliver call; Refresh queues one without
 * that event. Start and Stop both raise generation_, and Deliver compares its own number with it
 * on entry and between events, so a superseded load falls silent. Queued calls share alive_, so
 * one that outlives the engine does nothing.
 */
#include "platform/headless/browser.h"

namespace platform::headless {

void ScriptedWeb::RemovePage(std::u16string_view address) {
    const auto it = pages_.find(address);
    if (it != pages_.end()) pages_.erase(it);
}

const ScriptedPage* ScriptedWeb::Find(std::u16string_view address) const {
    const auto it = pages_.find(address);
    return it == pages_.end() ? nullptr : &it->second;
}

std::u16string WaitingStatusText(std::u16string_view address) {
    std::u16string text = u"Web サイト ";
    text += address;
    text += u" を待機中...";
    return text;
}

ScriptedBrowserEngine::ScriptedBrowserEngine(Browser& browser, ScriptedWeb& web, EventQueue& queue)
    : browser_(&browser), web_(&web), queue_(&queue) {}

ScriptedBrowserEngine::~ScriptedBrowserEngine() { *alive_ = false; }

void ScriptedBrowserEngine::Navigate(const std::u16string& address) {
    browser_->DispatchBeforeNavigate(address);
    Start(address, true);
}

void ScriptedBrowserEngine::Refresh() {
    if (current_.empty()) return;  // nothing shown yet
    Start(current_, false);
}

void ScriptedBrowserEngine::Stop() {
    if (!loading_) return;
    ++generation_;  // the load in flight delivers nothing more
    loading_ = false;
    // Posted, so the event comes from the event loop and not from inside Stop.
    queue_->Post([alive = alive_, this] {
        if (*alive) browser_->DispatchDownloadComplete();
    });
}

// The load leaves the history as it is, so the forward steps survive: from index 2 of three
// entries this loads entry 1, and GoForward can return to 2.
bool ScriptedBrowserEngine::GoBack() {
    if (historyIndex_ <= 0) return false;
    --historyIndex_;
    const std::u16string address = history_[static_cast<std::size_t>(historyIndex_)];
    browser_->DispatchBeforeNavigate(address);
    Start(address, false);
    return true;
}

bool ScriptedBrowserEngine::GoForward() {
    // With no history the index is -1, and 0 >= 0 refuses the step.
    if (historyIndex_ + 1 >= static_cast<int>(history_.size())) return false;
    ++historyIndex_;
    const std::u16string address = history_[static_cast<std::size_t>(historyIndex_)];
    browser_->DispatchBeforeNavigate(address);
    Start(address, false);
    return true;
}

void ScriptedBrowserEngine::Start(std::u16string address, bool addToHistory) {
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    queue_->Post([alive = alive_, this, generation, address = std::move(address), addToHistory] {
        if (*alive) Deliver(generation, address, addToHistory);
    });
}

void ScriptedBrowserEngine::Deliver(std::uint64_t generation, const std::u16string& address, bool addToHistory) {
    if (generation != generation_) return;  // stopped, or another navigation took over
    web_->RecordLoad(address);
    const ScriptedPage* page = web_->Find(address);
    const bool failed = page == nullptr || page->fails;
    // Copies: the handlers below may change the page table.
    const std::u16string location = failed ? std::u16string(kFailedPagePrefix) + address : address;
    const std::u16string title = failed ? std::u16string(kFailedPageTitle) : page->title;
    const std::u16string finalStatus = failed ? std::u16string(kStatusPageShown) : page->finalStatus;
    // The page state is stored before the first event, so handlers already read the new page.
    body_ = failed ? std::optional<std::u16string>(std::u16string(kFailedPageBody)) : page->body;
    refresh_ = failed ? std::nullopt : page->refresh;
    httpStatus_ = failed ? std::nullopt : page->httpStatus;
    current_ = address;
    if (addToHistory) {
        // With A, B, C at index 0, loading D cuts the list to A and leaves A, D at index 1.
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));  // a new step drops the forward steps
        history_.push_back(address);
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }

    browser_->DispatchNavigateComplete(location);
    // A handler may have stopped this load or started another.
    if (generation != generation_) return;
    browser_->DispatchStatusTextChange(WaitingStatusText(address));
    if (generation != generation_) return;
    browser_->DispatchTitleChange(title);
    if (generation != generation_) return;
    // Without a final status the waiting text stays, yet the load still completes.
    if (!finalStatus.empty()) {
        browser_->DispatchStatusTextChange(finalStatus);
        if (generation != generation_) return;
    }
    // Cleared first, so a Stop call in the handler posts no second completion.
    loading_ = false;
    browser_->DispatchDownloadComplete();
}

}  // namespace platform::headless
