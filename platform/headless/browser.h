#pragma once

// A browser engine that serves pages from a table and raises the events in
// the order the system's browser control does: navigation start (inside the
// Navigate call), then, from the event loop, a status text containing
// "待機中", the title change, the status text "ページが表示されました" and
// download complete. An address missing from the table, or a page marked as
// failing, shows the error page instead. Refresh reloads without a
// navigation start, as that control does.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/headless/event_queue.h"

namespace platform::headless {

struct ScriptedPage {
    std::u16string title;
    std::optional<std::u16string> body = std::u16string();  // nullopt: no document
    bool fails = false;
    // The last status text; empty to leave the page waiting.
    std::u16string finalStatus = u"ページが表示されました";
    // The page's refresh directive ("30"), and the status of its answer.
    std::optional<std::u16string> refresh = std::nullopt;
    std::optional<int> httpStatus = std::nullopt;
};

// The error page of a failed navigation; its address holds the target.
inline constexpr std::u16string_view kFailedPageTitle = u"ナビゲーションは取り消されました";
inline constexpr std::u16string_view kFailedPagePrefix = u"about:navcancel#";
inline constexpr std::u16string_view kFailedPageBody = u"<h1>ナビゲーションは取り消されました</h1>";

// The pages of the scripted web; a test changes them between loads.
class ScriptedWeb {
public:
    void SetPage(std::u16string address, ScriptedPage page) { pages_[std::move(address)] = std::move(page); }
    void RemovePage(std::u16string_view address);
    const ScriptedPage* Find(std::u16string_view address) const;
    // Every address loaded, in order (navigations, history steps, reloads).
    const std::vector<std::u16string>& Loads() const { return loads_; }
    void RecordLoad(std::u16string address) { loads_.push_back(std::move(address)); }

private:
    std::map<std::u16string, ScriptedPage, std::less<>> pages_;
    std::vector<std::u16string> loads_;
};

// The status text the engine shows while it waits for `address`.
std::u16string WaitingStatusText(std::u16string_view address);

class ScriptedBrowserEngine : public BrowserEngine {
public:
    ScriptedBrowserEngine(Browser& browser, ScriptedWeb& web, EventQueue& queue);
    ~ScriptedBrowserEngine() override;

    void Navigate(const std::u16string& address) override;
    void Refresh() override;
    void Stop() override;
    bool GoBack() override;
    bool GoForward() override;
    std::optional<std::u16string> BodyInnerHtml() override { return body_; }
    void SetScriptsEnabled(bool enabled) override { scriptsEnabled_ = enabled; }
    void Focus() override { ++focusCount_; }
    std::optional<std::u16string> RefreshDirective() override { return refresh_; }
    std::optional<int> HttpStatus() override { return httpStatus_; }

    const std::vector<std::u16string>& History() const { return history_; }
    int HistoryIndex() const { return historyIndex_; }
    bool ScriptsEnabled() const { return scriptsEnabled_; }
    bool Loading() const { return loading_; }
    int FocusCount() const { return focusCount_; }

private:
    void Start(std::u16string address, bool addToHistory);
    void Deliver(std::uint64_t generation, const std::u16string& address, bool addToHistory);

    Browser* browser_;
    ScriptedWeb* web_;
    EventQueue* queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t generation_ = 0;
    bool loading_ = false;
    std::vector<std::u16string> history_;
    int historyIndex_ = -1;
    std::u16string current_;  // the address asked for last (the error page keeps it)
    std::optional<std::u16string> body_;
    std::optional<std::u16string> refresh_;
    std::optional<int> httpStatus_;
    bool scriptsEnabled_ = true;
    int focusCount_ = 0;
};

}  // namespace platform::headless
