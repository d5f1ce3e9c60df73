// The Qt shell's ways out while a message box's own event loop runs inside
// an event: a form unloaded under the box (another program's close request)
// keeps its window, page engine and all, until the event below has returned;
// the session manager's quit closes every form as a system shutdown does,
// closes the box and ends the event loop with exit code 0.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"

namespace {

using platform::UnloadReason;

class PageForm : public platform::Form {
public:
    explicit PageForm(platform::Shell& shell) : Form(shell, u"frmBrowser"), Web(*this, u"brwWebBrowser"), Timer1(*this, u"Timer1") {
        Move(0, 0, 4800, 4200);
        Web.Move(0, 0, 4700, 3600);
        onQueryUnload = [this](bool&, UnloadReason reason) { reasons.push_back(reason); };
    }
    platform::Browser Web;
    platform::Timer Timer1;
    std::vector<UnloadReason> reasons;
};

// Runs `act` on the message box once it is up (bounded by the poll count).
void WhenBoxShows(std::function<void(QMessageBox*)> act) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            act(box);
        } else if (++*tries < 1000) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(10, *poll);
}

class QtEnding : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(pages_.isValid());
        QFile page(pages_.filePath(QStringLiteral("list.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>List</title></head><body><p>spots</p></body></html>");
        page.close();
        shell_ = std::make_unique<platform::qt::QtShell>();
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        form_ = std::make_unique<PageForm>(*shell_);
        form_->Show();
        view_ = shell_->ControlWidget(form_->Web);
        window_ = shell_->WindowWidget(*form_);
        ASSERT_FALSE(view_.isNull());
    }
    void TearDown() override {
        form_.reset();
        qt_test::Settle();
        dialogs_.reset();
        shell_.reset();
    }
    std::u16string PageAddress() const {
        return platform::qt::FromQString(QUrl::fromLocalFile(pages_.filePath(QStringLiteral("list.html"))).toString());
    }
    platform::MessageAnswer Tell() { return dialogs_->ShowMessage({u"ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません", u"Zelk"}); }

    QTemporaryDir pages_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<PageForm> form_;
    QPointer<QWidget> view_;
    QPointer<QWidget> window_;
};

TEST_F(QtEnding, AWindowUnloadedUnderABoxGoesOnlyAfterTheEventBelowTheBoxHasReturned) {
    bool completed = false;
    bool handlerReturned = false;
    // A page completion raises a box, and another program's close request
    // arrives while it is open; the box is answered after that.
    form_->Web.onDownloadComplete = [&] {
        if (completed) return;
        completed = true;
        bool viewUnderBox = false;
        WhenBoxShows([&](QMessageBox* box) {
            // The request comes as the window bus hands it over, queued.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { form_->Unload(); }, Qt::QueuedConnection);
            // The box's own loop runs on for a while before it is answered.
            QTimer::singleShot(300, box, [&, box] {
                viewUnderBox = !view_.isNull();
                for (QAbstractButton* button : box->buttons()) button->click();
            });
        });
        Tell();
        // Checked here, before the return into the page engine's report.
        EXPECT_FALSE(form_->IsLoaded());
        EXPECT_TRUE(viewUnderBox) << "the page went while its load-finished report was below the box";
        EXPECT_FALSE(view_.isNull()) << "the page is gone in the handler of its own report";
        EXPECT_TRUE(window_.isNull() || !window_->isVisible()) << "an unloaded form's window stays hidden";
        handlerReturned = true;
    };
    form_->Web.Navigate(PageAddress());
    // The page's report comes from an event loop, as in the program; it ends
    // once the window and its page have gone, or at the guard.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (handlerReturned && view_.isNull() && window_.isNull()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(handlerReturned);
    EXPECT_TRUE(view_.isNull() && window_.isNull()) << "the unloaded form's window did not go after the box";
}

TEST_F(QtEnding, TheSessionManagersQuitUnderABoxClosesEveryFormAsAShutdownAndEndsTheLoop) {
    PageForm second(*shell_);
    second.Show();
    bool boxShown = false;
    bool boxClosedByTheEnd = false;
    platform::MessageAnswer answer = platform::MessageAnswer::Yes;
    form_->Timer1.onTimer = [&] {
        form_->Timer1.SetEnabled(false);
        WhenBoxShows([&](QMessageBox*) {
            boxShown = true;
            // The session manager's last word reaches the application so.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
        answer = Tell();
        boxClosedByTheEnd = QApplication::activeModalWidget() == nullptr;
        // On the way out no further box shows.
        if (dialogs_->ShowMessage({u"Yes or no?", u"Zelk", platform::MessageButtons::YesNo}) != platform::MessageAnswer::No) {
            boxClosedByTheEnd = false;
        }
    };
    form_->Timer1.SetInterval(50);
    form_->Timer1.SetEnabled(true);
    // The event loop ends by itself, bounded by a guard that fails the test.
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        shell_->EndProgram();
    });
    guard.start(15000);
    const int code = shell_->Run();
    guard.stop();
    EXPECT_FALSE(guardFired);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(answer, platform::MessageAnswer::Ok);
    EXPECT_TRUE(boxClosedByTheEnd);
    EXPECT_TRUE(shell_->Ended());
    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(form_->reasons, std::vector<UnloadReason>{UnloadReason::SystemShutdown});
    EXPECT_EQ(second.reasons, std::vector<UnloadReason>{UnloadReason::SystemShutdown});
}

}  // namespace
