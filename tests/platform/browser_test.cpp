/*
 * Runs the Browser model on the headless platform, where each test scripts pages by address,
 * starts navigations and compares one shared log of the events that the handlers append. Navigate
 * raises the navigation start inside the call, and the later load events are delivered when
 * DoEvents runs the queue, so a test sees a half-done load by acting between the two. Visit joins
 * both steps for tests that need only the finished page. The later tests bypass the scripted pages
 * to call the model's Dispatch methods directly, and check that an endless reload still lets the
 * event loop return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;
using platform::headless::ScriptedPage;

constexpr char16_t kTop[] = u"http://orvane.test/index.html";
constexpr char16_t kList[] = u"http://orvane.test/list1.html";
constexpr char16_t kEng[] = u"http://orvane.test/eng.html";

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t ch : text) out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
}

// Member order matters: the form is built on the headless shell and the browser on the form, and
// destruction runs in reverse.
struct BrowserTest : ::testing::Test {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    Browser brwWebBrowser{form, u"brwWebBrowser"};
    std::vector<std::u16string> events;

    // Showing the form adds nothing to the log, which the history test relies on when it expects
    // no events before its first visit.
    void SetUp() override {
        headless.web.SetPage(kTop, ScriptedPage{u"Top", u"<p>top</p>"});
        headless.web.SetPage(kList, ScriptedPage{u"List", u"<LINESTART>…<LINEEND>"});
        headless.web.SetPage(kEng, ScriptedPage{u"English", u"<p>eng</p>"});
        brwWebBrowser.onBeforeNavigate = [this](const std::u16string& a) { events.push_back(u"start " + a); };
        brwWebBrowser.onTitleChange = [this](const std::u16string& t) { events.push_back(u"title " + t); };
        brwWebBrowser.onStatusTextChange = [this](const std::u16string& s) { events.push_back(u"status " + s); };
        // The address is read when the event fires, not when the load was asked for, so the entry
        // tells which page the browser was really showing.
        brwWebBrowser.onDownloadComplete = [this] {
            events.push_back(u"complete " + brwWebBrowser.LocationURL());
        };
        form.Show();
    }
    void Visit(const char16_t* address) {
        brwWebBrowser.Navigate(address);
        headless.shell.DoEvents();
    }
};

TEST_F(BrowserTest, EventsComeInTheOrderTheFeaturesRelyOn) {
    brwWebBrowser.Navigate(kList);
    ASSERT_EQ(events.size(), 1u) << "navigation start comes inside the call, the rest from the event loop";
    headless.shell.DoEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], std::u16string(u"start ") + kList);
    // rfind with position 0 is a "starts with" check: it gives 0 only if the text begins with the
    // prefix.
    EXPECT_EQ(events[1].rfind(u"status ", 0), 0u);
    EXPECT_NE(events[1].find(u"待機中"), std::u16string::npos) << Narrow(events[1]);
    EXPECT_EQ(events[2], u"title List");
    EXPECT_EQ(events[3], u"status ページが表示されました");
    EXPECT_EQ(events[4], std::u16string(u"complete ") + kList);
    EXPECT_EQ(brwWebBrowser.BodyInnerHtml(), u"<LINESTART>…<LINEEND>");
    EXPECT_EQ(brwWebBrowser.LocationName(), u"List");
}

// No page was set for this address. The load still gives five events, but the title and
// LocationURL are those of the error page, not of the address asked for.
TEST_F(BrowserTest, FailedNavigationShowsTheErrorPageWithTheSameEvents) {
    Visit(u"http://nowhere.test/x.html");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2], u"title ナビゲーションは取り消されました");
    EXPECT_EQ(events[3], u"status ページが表示されました");
    EXPECT_NE(brwWebBrowser.LocationURL().find(u"navcancel"), std::u16string::npos);
    EXPECT_TRUE(brwWebBrowser.BodyInnerHtml().has_value());
}

// A missing body is nullopt, distinct from an empty string. It is checked both before any
// navigation and after loading a page scripted without one.
TEST_F(BrowserTest, NoDocumentGivesNoBody) {
    EXPECT_FALSE(brwWebBrowser.BodyInnerHtml().has_value());
    headless.web.SetPage(u"about:blank", ScriptedPage{u"", std::nullopt});
    Visit(u"about:blank");
    EXPECT_FALSE(brwWebBrowser.BodyInnerHtml().has_value());
}

TEST_F(BrowserTest, HistoryStepsItCannotMakeAreIgnored) {
    brwWebBrowser.GoBack();
    brwWebBrowser.GoForward();
    headless.shell.DoEvents();
    EXPECT_TRUE(events.empty());

    Visit(kTop);
    Visit(kList);
    Visit(kEng);
    // Both steps are made before the loop runs, from index 2 (kEng) to index 0 (kTop). The
    // position must therefore move at the call: if it waited for the load, the second step would
    // also start from kEng and end at kList.
    brwWebBrowser.GoBack();
    brwWebBrowser.GoBack();
    headless.shell.DoEvents();  // the second step supersedes the first
    EXPECT_EQ(brwWebBrowser.LocationURL(), kTop);
    events.clear();
    brwWebBrowser.GoBack();  // nothing before the first page
    headless.shell.DoEvents();
    EXPECT_TRUE(events.empty());
    brwWebBrowser.GoForward();
    headless.shell.DoEvents();
    EXPECT_EQ(brwWebBrowser.LocationURL(), kList);
    // The browser stands on kList, so the visit cuts off kEng and appends kTop. The address is
    // then in the history twice, as entries are not merged.
    Visit(kTop);  // a new page drops the forward steps
    events.clear();
    brwWebBrowser.GoForward();
    headless.shell.DoEvents();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(headless.shell.EngineOf(brwWebBrowser)->History(),
              (std::vector<std::u16string>{kTop, kList, kTop}));
}

TEST_F(BrowserTest, RefreshReloadsTheChangedPageWithoutANavigationStart) {
    Visit(kList);
    headless.web.SetPage(kList, ScriptedPage{u"List", u"newer spots"});
    events.clear();
    brwWebBrowser.Refresh();
    headless.shell.DoEvents();
    // A navigation's five events less the start, so the title moves from index 2 to index 1.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], u"title List");
    EXPECT_EQ(brwWebBrowser.BodyInnerHtml(), u"newer spots");
}

TEST_F(BrowserTest, StopEndsTheLoadWithADownloadCompleteOnly) {
    Visit(kTop);
    brwWebBrowser.Navigate(kList);
    brwWebBrowser.Stop();
    // Drops the "start" entry that Navigate logged at once, leaving only what the event loop
    // delivers after the stop. The completion still names kTop because the load of kList never got
    // as far as changing the address.
    events.clear();
    headless.shell.DoEvents();
    EXPECT_EQ(events, (std::vector<std::u16string>{std::u16string(u"complete ") + kTop}));
    brwWebBrowser.Stop();  // nothing loading: nothing happens
    headless.shell.DoEvents();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(BrowserTest, AWaitingPageLeavesOutTheFinalStatus) {
    headless.web.SetPage(kList, ScriptedPage{u"List", u"", false, u""});
    Visit(kList);
    // Without the closing status text, four events remain and the completion moves up from index 4
    // to index 3.
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], std::u16string(u"complete ") + kList);
}

TEST_F(BrowserTest, NavigatingFromAHandlerSupersedesTheRestOfTheLoad) {
    brwWebBrowser.onTitleChange = [this](const std::u16string& t) {
        events.push_back(u"title " + t);
        // The condition keeps this from looping: the title "List" starts no further navigation.
        // The single DoEvents in Visit then carries the second load to its end.
        if (t == u"Top") brwWebBrowser.Navigate(kList);
    };
    Visit(kTop);
    EXPECT_EQ(events.back(), std::u16string(u"complete ") + kList);
    for (const auto& e : events) EXPECT_NE(e, std::u16string(u"complete ") + kTop);
}

}  // namespace

namespace {

// The shells report engine events; the tail after a loaded page is the
// model's: shown address, the page-shown text, download complete.
TEST_F(BrowserTest, ThePageLoadedTailIsRaisedByTheModelInItsOrder) {
    // An engine that does nothing, so every logged event comes from the Dispatch calls below. It
    // is declared before the browser that is given its address and so outlives it.
    struct NoEngine : BrowserEngine {
        void Navigate(const std::u16string&) override {}
        void Refresh() override {}
        void Stop() override {}
        bool GoBack() override { return false; }
        bool GoForward() override { return false; }
        std::optional<std::u16string> BodyInnerHtml() override { return std::nullopt; }
        void SetScriptsEnabled(bool) override {}
        void Focus() override {}
    } engine;
    Browser browser{form, u"other"};
    browser.AttachEngine(&engine);
    browser.onStatusTextChange = [this](const std::u16string& s) { events.push_back(u"status " + s); };
    browser.onDownloadComplete = [this, &browser] { events.push_back(u"complete " + browser.LocationURL()); };

    browser.DispatchLoadStarted();
    // Each loaded page adds a status and a completion. With the one status from the load start,
    // the two calls make five entries.
    browser.DispatchPageLoaded(std::u16string(kList));
    browser.DispatchPageLoaded(std::nullopt);  // an engine that reports no address keeps the shown one
    EXPECT_EQ(events, (std::vector<std::u16string>{u"status 待機中", u"status ページが表示されました",
                                                   std::u16string(u"complete ") + kList, u"status ページが表示されました",
                                                   std::u16string(u"complete ") + kList}));

    // A handler whose form goes away (the engine detaches) ends the tail.
    events.clear();
    // Detaches the engine in the middle of DispatchPageLoaded. The completion is then left out,
    // but LocationURL is already kTop, since the address is set before the status text is raised.
    browser.onStatusTextChange = [this, &browser](const std::u16string& s) {
        events.push_back(u"status " + s);
        browser.AttachEngine(nullptr);
    };
    browser.DispatchPageLoaded(std::u16string(kTop));
    EXPECT_EQ(events, std::vector<std::u16string>{u"status ページが表示されました"});
    EXPECT_EQ(browser.LocationURL(), kTop);
}

TEST(ScriptedBrowserLoop, APageThatReloadsItselfForeverCannotHangTheEventLoop) {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    Browser brwWebBrowser{form, u"brwWebBrowser"};
    headless.web.SetPage(kList, ScriptedPage{u"List", u"x"});
    // Each completion asks for another load, so the queue never runs dry by itself and DoEvents
    // has to return with work still waiting.
    brwWebBrowser.onDownloadComplete = [&] { brwWebBrowser.Refresh(); };
    form.Show();
    brwWebBrowser.Navigate(kList);
    headless.shell.DoEvents();  // returns
    EXPECT_GT(headless.web.Loads().size(), 1u);
    EXPECT_FALSE(headless.queue.Empty()) << "the next reload is still waiting";
}

}  // namespace
