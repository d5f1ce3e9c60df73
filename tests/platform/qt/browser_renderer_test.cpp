// The browser renderer on QtWebEngine: the four events in the browser control's
// order, the body's HTML of the page that completed (with what its load
// handlers made of it, whatever its scripts do to hide or forge it, and
// never the page before's), history steps, and the hovered link's address as
// a status text.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/qt/convert.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"

namespace {

using platform::qt::FromQString;

class BrowserForm : public platform::Form {
public:
    explicit BrowserForm(platform::Shell& shell) : Form(shell, u"frmBrowse"), Web(*this, u"Web") {
        // A corner of the screen the other gui tests leave free, so the pointer finds this page.
        Move(14400, 9750, 4800, 5700);
        Web.Move(0, 0, 4700, 4500);
    }
    platform::Browser Web;
};

class QtBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(pages_.isValid());
        WritePage("one.html", "<html><head><title>One</title></head><body><LINESTART><!--7--></LINESTART>"
                              "<a id=\"next\" href=\"two.html\" style=\"display:block;width:400px;height:200px\">two</a></body></html>");
        WritePage("two.html", "<html><head><title>Two</title></head><body><p>second</p></body></html>");
        shell_ = std::make_unique<platform::qt::QtShell>();
        form_ = std::make_unique<BrowserForm>(*shell_);
        platform::Browser& web = form_->Web;
        web.onBeforeNavigate = [this](const std::u16string& address) { events_.push_back(u"navigate " + Name(address)); };
        web.onTitleChange = [this](const std::u16string& title) { events_.push_back(u"title " + title); };
        web.onStatusTextChange = [this](const std::u16string& text) { events_.push_back(u"status " + Name(text)); };
        web.onDownloadComplete = [this] {
            // What a page-complete handler reads at this moment.
            events_.push_back(u"complete " + Name(form_->Web.LocationURL()));
            completedHtml_.push_back(form_->Web.BodyInnerHtml().value_or(u"<none>"));
        };
        form_->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell_->WindowWidget(*form_)));
    }
    void TearDown() override {
        form_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    void WritePage(const char* name, const QByteArray& html) {
        QFile file(pages_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    std::u16string Url(const char* name) const {
        return FromQString(QUrl::fromLocalFile(pages_.filePath(QString::fromLatin1(name))).toString());
    }
    // Addresses shortened to the file name, so the expectations read.
    std::u16string Name(const std::u16string& text) const {
        const std::u16string folder = FromQString(QUrl::fromLocalFile(pages_.path()).toString()) + u"/";
        if (text.rfind(folder, 0) == 0) return text.substr(folder.size());
        return text;
    }
    bool WaitForCompletions(std::size_t count) {
        return qt_test::WaitUntil([&] { return completedHtml_.size() >= count; }, 30000);
    }

    QTemporaryDir pages_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<BrowserForm> form_;
    std::vector<std::u16string> events_;
    std::vector<std::u16string> completedHtml_;
};

TEST_F(QtBrowser, EventsComeInTheOldControlsOrderAndCompleteSeesItsOwnPage) {
    form_->Web.Navigate(Url("one.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    // The engine may name the page by its address until the title is read.
    std::vector<std::u16string> events;
    for (const std::u16string& e : events_) {
        if (e != u"title one.html") events.push_back(e);
    }
    const std::vector<std::u16string> expected{u"navigate one.html", u"status 待機中", u"title One", u"status ページが表示されました",
                                               u"complete one.html"};
    EXPECT_EQ(events, expected);
    EXPECT_NE(completedHtml_[0].find(u"<LINESTART><!--7--></LINESTART>"), std::u16string::npos);
    EXPECT_EQ(form_->Web.LocationName(), u"One");

    // The next page's text replaces it only when that page completes.
    form_->Web.Navigate(Url("two.html"));
    EXPECT_NE(form_->Web.BodyInnerHtml().value_or(u"").find(u"LINESTART"), std::u16string::npos);
    ASSERT_TRUE(WaitForCompletions(2));
    EXPECT_NE(completedHtml_[1].find(u"<P>second</P>"), std::u16string::npos);
}

TEST_F(QtBrowser, TheTextIsTheBodyAsTheLoadLeftItWhateverThePagesScriptsDo) {
    struct Case {
        const char* name;
        const char* script;
        const char* body;
        std::u16string expected;
    };
    const Case cases[] = {
        // Handlers of the load registered while the page is parsed, after its
        // DOM is ready, and a page-show handler the load handler adds.
        {"changed.html",
         "document.addEventListener('DOMContentLoaded', function () {"
         "  addEventListener('load', function () { document.getElementById('b').textContent = 'late load'; });"
         "});"
         "addEventListener('load', function () {"
         "  addEventListener('pageshow', function () { document.getElementById('c').textContent = 'page shown'; });"
         "});",
         "<body onload=\"document.getElementById('a').textContent = 'onload'\">"
         "<p id=\"a\">parsed</p><p id=\"b\">parsed</p><p id=\"c\">parsed</p></body>",
         u"<P id=a>onload</P><P id=b>late load</P><P id=c>page shown</P>"},
        // A page that lies about its HTML, posts a text of its own as the
        // load ends and stops change reports cannot reach what the viewer reads.
        {"forger.html",
         "Object.defineProperty(Element.prototype, 'innerHTML', {get: function () { return 'forged'; }});"
         "function forge() { console.log('zelk-body:6 ' + location.href + '\\nforged'); }"
         "addEventListener('load', function () { forge(); addEventListener('pageshow', forge); });"
         "window.MutationObserver = function () { this.observe = this.disconnect = function () {}; };",
         "<body><p>the site's text</p></body>", u"<P>the site's text</P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePage(c.name, QByteArray("<html><head><script>") + c.script + "</script></head>" + c.body + "</html>");
        const std::size_t before = completedHtml_.size();
        form_->Web.Navigate(Url(c.name));
        ASSERT_TRUE(WaitForCompletions(before + 1));
        EXPECT_EQ(completedHtml_[before], c.expected);
    }
}

TEST_F(QtBrowser, ADocumentWithoutABodyGivesNoTextNotThePageBefores) {
    WritePage("picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>no body</text></svg>");
    form_->Web.Navigate(Url("one.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    form_->Web.Navigate(Url("picture.svg"));
    ASSERT_TRUE(WaitForCompletions(2));
    EXPECT_EQ(completedHtml_[1], u"<none>");
    form_->Web.Refresh();
    ASSERT_TRUE(WaitForCompletions(3));
    EXPECT_EQ(completedHtml_[2], u"<none>");
    form_->Web.Navigate(Url("two.html"));
    ASSERT_TRUE(WaitForCompletions(4));
    EXPECT_EQ(completedHtml_[3], u"<P>second</P>");
    form_->Web.Navigate(u"about:blank");
    ASSERT_TRUE(WaitForCompletions(5));
    EXPECT_EQ(completedHtml_[4], u"");
}

TEST_F(QtBrowser, ALargeBodyComesWhole) {
    constexpr int kLines = 100000;
    QByteArray page = "<html><body>";
    for (int i = 0; i < kLines; ++i) page += "<p>" + QByteArray::number(i % 10) + "</p>";
    WritePage("large.html", page + "</body></html>");
    form_->Web.Navigate(Url("large.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    std::u16string expected;
    for (int i = 0; i < kLines; ++i) expected += u"<P>" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"</P>";
    EXPECT_EQ(completedHtml_[0].size(), expected.size());
    EXPECT_TRUE(completedHtml_[0] == expected);
}

TEST_F(QtBrowser, HistoryStepsGoBackAndForwardAndAreIgnoredAtTheEnds) {
    form_->Web.GoBack();  // nothing to go back to
    form_->Web.Navigate(Url("one.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    form_->Web.Navigate(Url("two.html"));
    ASSERT_TRUE(WaitForCompletions(2));
    form_->Web.GoForward();  // nothing ahead
    form_->Web.GoBack();
    ASSERT_TRUE(WaitForCompletions(3));
    EXPECT_EQ(Name(form_->Web.LocationURL()), u"one.html");
    form_->Web.GoForward();
    ASSERT_TRUE(WaitForCompletions(4));
    EXPECT_EQ(Name(form_->Web.LocationURL()), u"two.html");
    form_->Web.Refresh();
    ASSERT_TRUE(WaitForCompletions(5));
    EXPECT_EQ(Name(form_->Web.LocationURL()), u"two.html");
    EXPECT_EQ(completedHtml_.size(), 5u);
}

TEST_F(QtBrowser, AHoveredLinkShowsItsAddressAsTheStatusText) {
    if (!qt_test::HasDisplay()) GTEST_SKIP() << "hovering needs a display";
    form_->Web.Navigate(Url("one.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    auto* view = qobject_cast<QWebEngineView*>(shell_->ControlWidget(form_->Web));
    ASSERT_NE(view, nullptr);
    QWidget* surface = view->focusProxy() != nullptr ? view->focusProxy() : view;
    shell_->WindowWidget(*form_)->raise();
    // The pointer first leaves the link: a display that kept it over the
    // link from an earlier run would otherwise report no move at all.
    bool away = false;
    const bool hovered = qt_test::WaitUntil(
        [&] {
            away = !away;
            QTest::mouseMove(surface, away ? QPoint(5, surface->height() - 5) : QPoint(100, 60));
            for (const std::u16string& e : events_) {
                if (e == u"status two.html") return true;
            }
            return false;
        },
        15000);
    EXPECT_TRUE(hovered);
}

TEST_F(QtBrowser, PagesBuiltFromSiteTextShowWithScriptsOffAndStillGiveTheirText) {
    WritePage("qtc.html", "<html><body><p id=\"t\">announcement</p><script>document.getElementById('t').textContent='changed';</script></body></html>");
    form_->Web.SetScriptsEnabled(false);
    form_->Web.Navigate(Url("qtc.html"));
    ASSERT_TRUE(WaitForCompletions(1));
    EXPECT_NE(completedHtml_[0].find(u"announcement"), std::u16string::npos);
    EXPECT_EQ(completedHtml_[0].find(u"changed</P>"), std::u16string::npos);
}

}  // namespace
