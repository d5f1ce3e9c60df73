#pragma once

// The embedded web browser as a control model. The page engine (a real
// browser component, or the headless scripted one) sits behind
// BrowserEngine, attached by the shell; it reports back through the
// Browser's Dispatch* entry points, which raise the four events the
// features handle.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms.h"

namespace platform {

// The status texts of the browser: "waiting" while a page is loading or
// idle, and the one that follows a shown page.
inline constexpr std::u16string_view kStatusWaiting = u"待機中";
inline constexpr std::u16string_view kStatusPageShown = u"ページが表示されました";

// What a shell's page engine does for a Browser. Navigation is asynchronous:
// the engine reports progress later, from the event loop.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    virtual void Navigate(const std::u16string& address) = 0;
    // Reloads the current page.
    virtual void Refresh() = 0;
    // Ends the navigation in progress (a download complete follows).
    virtual void Stop() = 0;
    // History steps; false (and nothing happens) when the history cannot make them.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    // The inner HTML of the shown page's body; nullopt when there is no document.
    virtual std::optional<std::u16string> BodyInnerHtml() = 0;
    // Scripts off for pages we build ourselves from site text.
    virtual void SetScriptsEnabled(bool enabled) = 0;
    // Keyboard focus into the page.
    virtual void Focus() = 0;

    // What the engine tells of the shown document, for the feed's health and
    // the diagnostics report; nullopt where it cannot tell.
    // The content of the document's refresh directive (<META HTTP-EQUIV=
    // "Refresh" CONTENT="30">), by which the page reloads itself.
    virtual std::optional<std::u16string> RefreshDirective() { return std::nullopt; }
    // The HTTP status of the shown document's answer.
    virtual std::optional<int> HttpStatus() { return std::nullopt; }
    // The document mode the engine shows the page in (Windows' browser control).
    virtual std::optional<std::u16string> DocumentMode() { return std::nullopt; }
};

class Browser : public Control {
public:
    Browser(Form& form, std::u16string name, int index = -1);

    // The shell attaches its engine when it creates the form (nullptr detaches).
    void AttachEngine(BrowserEngine* engine) { engine_ = engine; }
    BrowserEngine* Engine() const { return engine_; }

    // Commands; each is ignored without an engine. A history step the
    // history cannot make is ignored.
    void Navigate(const std::u16string& address);
    void Refresh();
    void Stop();
    void GoBack();
    void GoForward();
    void SetScriptsEnabled(bool enabled);

    // Address and title of the shown document.
    const std::u16string& LocationURL() const { return location_; }
    const std::u16string& LocationName() const { return title_; }
    // The body's inner HTML, nullopt when there is no document (or engine).
    std::optional<std::u16string> BodyInnerHtml() const;
    // The engine's facts of the shown document (BrowserEngine), nullopt
    // without an engine.
    std::optional<std::u16string> RefreshDirective() const;
    std::optional<int> HttpStatus() const;
    std::optional<std::u16string> DocumentMode() const;

    // The four events: navigation start (target address), title change (new
    // title), status text change (new text), download complete.
    std::function<void(const std::u16string& address)> onBeforeNavigate;
    std::function<void(const std::u16string& title)> onTitleChange;
    std::function<void(const std::u16string& text)> onStatusTextChange;
    std::function<void()> onDownloadComplete;

    // Engine reports, in the order the engine makes them.
    void DispatchBeforeNavigate(const std::u16string& address);
    // The document at `address` is now shown (no event of its own).
    void DispatchNavigateComplete(const std::u16string& address);
    void DispatchTitleChange(const std::u16string& title);
    void DispatchStatusTextChange(const std::u16string& text);
    void DispatchDownloadComplete();
    // The engine began loading a page (a navigation or a reload): the
    // waiting status text.
    void DispatchLoadStarted();
    // The engine finished loading a page: the document at `address` (when
    // the engine names it) is shown, then the page-shown status text, then
    // download complete. A handler that detaches the engine (its form
    // unloads) ends the tail there.
    void DispatchPageLoaded(const std::optional<std::u16string>& address);

private:
    BrowserEngine* engine_ = nullptr;
    std::u16string location_;
    std::u16string title_;
};

}  // namespace platform
