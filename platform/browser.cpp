/*
 * Stands between a form and a browser engine. Commands and queries go to engine_, and the Dispatch
 * methods carry events the other way, to the handlers that are set. Without an engine, commands do
 * nothing and queries give nullopt. location_ and title_ keep the last reported address and title.
 */
#include "platform/browser.h"

namespace platform {

Browser::Browser(Form& form, std::u16string name, int index) : Control(form, ControlKind::Browser, std::move(name), index) {}

void Browser::Navigate(const std::u16string& address) {
    if (engine_ != nullptr) engine_->Navigate(address);
}

void Browser::Refresh() {
    if (engine_ != nullptr) engine_->Refresh();
}

void Browser::Stop() {
    if (engine_ != nullptr) engine_->Stop();
}

void Browser::GoBack() {
    if (engine_ != nullptr) engine_->GoBack();  // false: the history has no step back; ignored
}

void Browser::GoForward() {
    if (engine_ != nullptr) engine_->GoForward();
}

void Browser::SetScriptsEnabled(bool enabled) {
    if (engine_ != nullptr) engine_->SetScriptsEnabled(enabled);
}

std::optional<std::u16string> Browser::BodyInnerHtml() const {
    if (engine_ == nullptr) return std::nullopt;
    return engine_->BodyInnerHtml();
}

std::optional<std::u16string> Browser::RefreshDirective() const {
    if (engine_ == nullptr) return std::nullopt;
    return engine_->RefreshDirective();
}

std::optional<int> Browser::HttpStatus() const {
    if (engine_ == nullptr) return std::nullopt;
    return engine_->HttpStatus();
}

std::optional<std::u16string> Browser::DocumentMode() const {
    if (engine_ == nullptr) return std::nullopt;
    return engine_->DocumentMode();
}

// The handler's result is not used, so it cannot call the navigation off from here.
void Browser::DispatchBeforeNavigate(const std::u16string& address) {
    if (onBeforeNavigate) onBeforeNavigate(address);
}

void Browser::DispatchNavigateComplete(const std::u16string& address) {
    // Stored before Notify, so that whatever reacts to it finds the new address.
    location_ = address;
    Notify(Property::Address);
}

void Browser::DispatchTitleChange(const std::u16string& title) {
    title_ = title;
    Notify(Property::Address);
    if (onTitleChange) onTitleChange(title);
}

void Browser::DispatchStatusTextChange(const std::u16string& text) {
    if (onStatusTextChange) onStatusTextChange(text);
}

void Browser::DispatchDownloadComplete() {
    if (onDownloadComplete) onDownloadComplete();
}

// The start of a load reaches the program only as a status text.
void Browser::DispatchLoadStarted() { DispatchStatusTextChange(std::u16string(kStatusWaiting)); }

// Reports a shown page in a fixed order: the address if there is one, the status text, then the
// end of the download. Without an address, location_ stays as it was.
void Browser::DispatchPageLoaded(const std::optional<std::u16string>& address) {
    if (address) {
        DispatchNavigateComplete(*address);
        // Code run by the notification may have taken the engine away; the remaining events are
        // then dropped.
        if (engine_ == nullptr) return;
    }
    DispatchStatusTextChange(std::u16string(kStatusPageShown));
    // Looked at again because the status handler has run in between and may have done the same.
    if (engine_ == nullptr) return;
    DispatchDownloadComplete();
}

}  // namespace platform
