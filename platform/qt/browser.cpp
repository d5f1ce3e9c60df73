// The browser renderer on QtWebEngine. The engine's signals become the
// model's reports in the order the system's browser control raises its events:
// navigation start, load started, title change, then, once the page has
// loaded and its body's HTML is here, the page-loaded tail. The HTML comes
// with the site's own spelling of tags and simple attribute values (see
// platform/inner_html.h). It is taken before download complete is raised, so
// the handler sees the page that completed: the page itself sends it as its
// load ends (see kSendBodyAtLoad), ahead of the engine's load-finished; when
// it has not come, it is fetched then (the engine answers scripts later).

#include <QRandomGenerator>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <utility>

#include "platform/browser.h"
#include "platform/inner_html.h"
#include "platform/qt/form_window.h"

namespace platform::qt {

namespace {


// Sends the body's HTML from the application's own script world (which
// runs on pages shown with scripts off too, and which the page's scripts
// cannot reach) as a console message: the marker, the length of the body's
// inner HTML (-1 without a body), a space, the document's address, a line
// end, then the HTML. It sends once the load event and every handler of it
// have run (the page-show event follows them), and again for each change
// until that task ends, so the last text before the engine's load-finished
// is the body as the load completed. MARKER becomes a secret of the page.
constexpr char16_t kSendBodyAtLoad[] = uR"((function () {
    function send() {
        var body = document.body, html = body ? body.innerHTML : "";
        console.log("MARKER" + (body ? html.length : -1) + " " + location.href + "\n" + html);
    }
    addEventListener("pageshow", function () {
        send();
        var changes = new MutationObserver(send);
        changes.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        setTimeout(function () { changes.disconnect(); }, 0);
    });
})();)";

// Sends the content of the document's refresh directive (the META element
// whose HTTP-EQUIV is "Refresh", in any letter case) once the document is
// parsed, as a console message: the marker, then "1" and the content, or
// "0" when there is none. MARKER becomes a secret of the page.
constexpr char16_t kSendRefreshAtReady[] = uR"((function () {
    var meta = document.querySelector('meta[http-equiv="refresh" i]');
    console.log("MARKER" + (meta ? "1" + (meta.getAttribute("content") || "") : "0"));
})();)";

// 128 random bits in hex, unknown to the pages.
QString NewSecret() {
    QString secret;
    for (int i = 0; i < 4; ++i) secret += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return secret;
}

// What a page sent of itself: its address and its body's inner HTML
// (nullopt without a body).
struct SentBody {
    QUrl address;
    std::optional<QString> html;
};

class EnginePage : public QWebEnginePage {
public:
    explicit EnginePage(QObject* parent)
        : QWebEnginePage(parent), marker_(QStringLiteral("zelk-body:") + NewSecret() + QLatin1Char(':')),
          refreshMarker_(QStringLiteral("zelk-refresh:") + NewSecret() + QLatin1Char(':')) {
        QWebEngineScript sendRefresh;
        sendRefresh.setName(QStringLiteral("zelk-send-refresh"));
        sendRefresh.setWorldId(QWebEngineScript::ApplicationWorld);
        sendRefresh.setInjectionPoint(QWebEngineScript::DocumentReady);
        sendRefresh.setRunsOnSubFrames(false);
        sendRefresh.setSourceCode(ToQString(kSendRefreshAtReady).replace(QStringLiteral("MARKER"), refreshMarker_));
        scripts().insert(sendRefresh);
        QWebEngineScript sendBody;
        sendBody.setName(QStringLiteral("zelk-send-body"));
        sendBody.setWorldId(QWebEngineScript::ApplicationWorld);
        sendBody.setInjectionPoint(QWebEngineScript::DocumentReady);
        sendBody.setRunsOnSubFrames(false);
        sendBody.setSourceCode(ToQString(kSendBodyAtLoad).replace(QStringLiteral("MARKER"), marker_));
        scripts().insert(sendBody);
    }
    std::function<void(const QUrl&)> onNavigationRequest;
    // Each report the page sends of its body; nullopt for one that came cut short.
    std::function<void(std::optional<SentBody>)> onBodySent;
    // The page's refresh directive (nullopt: it has none).
    std::function<void(std::optional<QString>)> onRefreshSent;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && onNavigationRequest) onNavigationRequest(url);
        return true;  // never cancelled
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override {
        if (message.startsWith(refreshMarker_)) {
            const QStringView report = QStringView(message).sliced(refreshMarker_.size());
            if (onRefreshSent) onRefreshSent(report.startsWith(QLatin1Char('1')) ? std::optional(report.sliced(1).toString()) : std::nullopt);
            return;
        }
        if (!message.startsWith(marker_)) return QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        if (onBodySent) onBodySent(Read(QStringView(message).sliced(marker_.size())));
    }

private:
    static std::optional<SentBody> Read(QStringView report) {
        const qsizetype lengthEnd = report.indexOf(QLatin1Char(' '));
        const qsizetype addressEnd = lengthEnd < 0 ? -1 : report.indexOf(QLatin1Char('\n'), lengthEnd + 1);
        if (addressEnd < 0) return std::nullopt;
        bool number = false;
        const qsizetype length = report.first(lengthEnd).toLongLong(&number);
        const QStringView html = report.sliced(addressEnd + 1);
        if (!number || length < -1 || (length >= 0 && length != html.size())) return std::nullopt;
        SentBody sent{QUrl(report.sliced(lengthEnd + 1, addressEnd - lengthEnd - 1).toString()), std::nullopt};
        if (length >= 0) sent.html = html.toString();
        return sent;
    }

    const QString marker_;
    const QString refreshMarker_;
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
        // The engine sets a page up (and starts its renderer process) at the
        // page's first use, normally its first load. A script on the empty
        // document it starts with does that now, so the process starts while
        // the rest of the window is made and shown; the empty document has
        // no load, title or history of its own to report.
        page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld);
        page_->onNavigationRequest = [this](const QUrl& url) {
            if (Live()) browser_.DispatchBeforeNavigate(FromQString(url.toString()));
        };
        // A report that came cut short leaves none: the text is fetched then.
        page_->onBodySent = [this](std::optional<SentBody> sent) { sentBody_ = std::move(sent); };
        page_->onRefreshSent = [this](std::optional<QString> content) {
            refresh_ = content ? std::optional(FromQString(*content)) : std::nullopt;
        };
        // An answer with an error status is told as a failed load of its domain.
        QObject::connect(page_, &QWebEnginePage::loadingChanged, Context(), [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) httpStatus_.reset();
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                httpStatus_ = info.errorCode();
            }
        });
        QObject::connect(page_, &QWebEnginePage::loadStarted, Context(), [this] {
            ++generation_;  // a fetch still running belongs to the page before
            sentBody_.reset();
            refresh_.reset();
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
        QObject::connect(page_, &QWebEnginePage::loadFinished, Context(), [this](bool ok) {
            // The page's own report serves when it is of this document; the
            // engine delivers it before load-finished, on the same channel.
            std::optional<SentBody> sent = std::exchange(sentBody_, std::nullopt);
            if (ok && sent && sent->address == page_->url()) {
                ++generation_;  // a fetch still running belongs to an earlier load
                Complete(sent->html ? std::optional(DefaultModeSerialisation(FromQString(*sent->html))) : std::nullopt);
            } else {
                FetchAndComplete();
            }
        });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, Context(), [this] {
            ++generation_;
            sentBody_.reset();
            Complete(std::nullopt);
        });
        browser_.AttachEngine(this);
    }
    ~BrowserRenderer() override {
        *alive_ = false;
        page_->onNavigationRequest = nullptr;  // the page may outlive this renderer
        page_->onBodySent = nullptr;
        page_->onRefreshSent = nullptr;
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
    std::optional<std::u16string> RefreshDirective() override { return refresh_; }
    std::optional<int> HttpStatus() override { return httpStatus_; }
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
                                     Complete(DefaultModeSerialisation(FromQString(result.toString())));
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
    std::optional<std::u16string> refresh_;
    std::optional<int> httpStatus_;
    // The page's last report of its body since its load started.
    std::optional<SentBody> sentBody_;
    int generation_ = 0;
    bool overLink_ = false;
};

}  // namespace

std::unique_ptr<Renderer> MakeBrowserRenderer(Control& control, QWidget* parent, FormWindow& window) {
    return std::make_unique<BrowserRenderer>(static_cast<Browser&>(control), parent, window);
}

}  // namespace platform::qt
