// The browser renderer on QtWebEngine. The engine's signals become the
// model's reports in the order the old control raised its events:
// navigation start, load started, title change, then, once the page has
// loaded and its body's HTML has been fetched, the page-loaded tail. The HTML
// comes with the site's own spelling of tags and simple attribute values (see
// platform/inner_html.h). It is fetched before download complete is raised
// (the engine answers scripts later), so the handler sees the page that
// completed.

#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <optional>

#include "platform/browser.h"
#include "platform/inner_html.h"
#include "platform/qt/form_window.h"

namespace platform::qt {

namespace {


class EnginePage : public QWebEnginePage {
public:
    explicit EnginePage(QObject* parent) : QWebEnginePage(parent) {}
    std::function<void(const QUrl&)> onNavigationRequest;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && onNavigationRequest) onNavigationRequest(url);
        return true;  // never cancelled
    }
};

// Addresses are URLs; a local file may come with the Windows separator.
QUrl ToUrl(const std::u16string& address) {
    QString text = ToQString(address).trimmed();
    if (!text.contains(QStringLiteral("://")) && (text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))) {
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QUrl::fromLocalFile(text);
    }
    return QUrl::fromUserInput(text);
}

class BrowserRenderer : public Renderer, public BrowserEngine {
public:
    BrowserRenderer(Browser& browser, QWidget* parent, FormWindow& window)
        : Renderer(browser, new QWebEngineView(parent), window), browser_(browser), view_(static_cast<QWebEngineView*>(Widget())),
          page_(new EnginePage(view_)), alive_(std::make_shared<bool>(true)) {
        view_->setPage(page_);
        page_->onNavigationRequest = [this](const QUrl& url) {
            if (Live()) browser_.DispatchBeforeNavigate(FromQString(url.toString()));
        };
        QObject::connect(page_, &QWebEnginePage::loadStarted, Context(), [this] {
            ++generation_;  // a fetch still running belongs to the page before
            if (Live()) browser_.DispatchLoadStarted();
        });
        QObject::connect(page_, &QWebEnginePage::titleChanged, Context(), [this](const QString& title) {
            if (Live()) browser_.DispatchTitleChange(FromQString(title));
        });
        QObject::connect(page_, &QWebEnginePage::linkHovered, Context(), [this](const QString& url) {
            // An empty text only when the pointer leaves a link.
            if (url.isEmpty() && !overLink_) return;
            overLink_ = !url.isEmpty();
            if (Live()) browser_.DispatchStatusTextChange(FromQString(url));
        });
        QObject::connect(page_, &QWebEnginePage::loadFinished, Context(), [this](bool) { FetchAndComplete(); });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, Context(), [this] {
            ++generation_;
            Complete(std::nullopt);
        });
        browser_.AttachEngine(this);
    }
    ~BrowserRenderer() override {
        *alive_ = false;
        page_->onNavigationRequest = nullptr;  // the page may outlive this renderer
    }

    void Navigate(const std::u16string& address) override { view_->setUrl(ToUrl(address)); }
    void Refresh() override { view_->reload(); }
    void Stop() override { view_->stop(); }
    bool GoBack() override {
        if (!view_->history()->canGoBack()) return false;
        view_->back();
        return true;
    }
    bool GoForward() override {
        if (!view_->history()->canGoForward()) return false;
        view_->forward();
        return true;
    }
    std::optional<std::u16string> BodyInnerHtml() override { return html_; }
    void SetScriptsEnabled(bool enabled) override { page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled); }
    void Focus() override { view_->setFocus(Qt::OtherFocusReason); }

private:
    void FetchAndComplete() {
        const int generation = ++generation_;
        std::weak_ptr<bool> alive = alive_;
        // The application's own script world runs even on pages shown with scripts off.
        page_->runJavaScript(QStringLiteral("document.body ? document.body.innerHTML : null"), QWebEngineScript::ApplicationWorld,
                             [this, alive, generation](const QVariant& result) {
                                 if (alive.expired() || generation != generation_) return;
                                 if (result.isNull() || !result.isValid()) {
                                     Complete(std::nullopt);
                                 } else {
                                     Complete(LikeTheOldControl(FromQString(result.toString())));
                                 }
                             });
    }

    void Complete(std::optional<std::u16string> html) {
        if (!Live()) return;
        html_ = std::move(html);
        browser_.DispatchPageLoaded(FromQString(page_->url().toString()));
    }

    Browser& browser_;
    QWebEngineView* view_;
    EnginePage* page_;
    std::shared_ptr<bool> alive_;
    std::optional<std::u16string> html_;
    int generation_ = 0;
    bool overLink_ = false;
};

}  // namespace

std::unique_ptr<Renderer> MakeBrowserRenderer(Control& control, QWidget* parent, FormWindow& window) {
    return std::make_unique<BrowserRenderer>(static_cast<Browser&>(control), parent, window);
}

}  // namespace platform::qt
