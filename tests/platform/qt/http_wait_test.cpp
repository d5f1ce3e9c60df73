// A fetch on the Qt shell with libcurl: while it waits the form's window
// repaints, its timers do not tick, and a close of the window cancels the
// fetch and closes the window right after it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/posix/http_client.h"
#include "platform/qt/http_client_wait.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "repaint_counter.h"
#include "tests/platform/silent_server.h"

namespace {

using qt_test::RepaintCounter;

// Runs real libcurl fetches on the GUI thread and checks what the Qt window does meanwhile. The
// form supplies a timer and counts its unload queries; the fixture shows it and gives the client a
// wait object built on the same shell. Since Fetch blocks the test body, a helper thread queues
// calls to the window, and these can run during the fetch only if the wait itself processes
// events. Both tests judge the collected values after the helper is joined.
class TickingForm : public platform::Form {
public:
    explicit TickingForm(platform::Shell& shell) : Form(shell, u"QuilletForm") {
        SetCaption(u"Quillet for Zelk/Tolp");
        Move(600, 600, 6000, 2400);
        Label1.Move(120, 120, 3000, 300);
        onQueryUnload = [this](bool&, platform::UnloadReason) { ++closes; };
    }
    platform::Label Label1{*this, u"Label1", u"待機中"};
    platform::Timer Timer1{*this, u"Timer1"};
    int closes = 0;
};

class QtHttpWait : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        shell_ = std::make_unique<platform::qt::QtShell>();
        wait_ = std::make_unique<platform::qt::QtWindowWait>(*shell_);
        form_ = std::make_unique<TickingForm>(*shell_);
        form_->Show();
        qt_test::Settle();
        window_ = shell_->WindowWidget(*form_);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(silent_.Port(), 0);
    }
    void TearDown() override {
        // The closing test may already have unloaded the form, so this is conditional. The form
        // goes before the shell it was built on.
        if (form_->IsLoaded()) form_->Unload();
        form_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    test_support::SilentServer silent_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<TickingForm> form_;
    QWidget* window_ = nullptr;
    std::unique_ptr<platform::qt::QtWindowWait> wait_;
};

TEST_F(QtHttpWait, TheWindowRepaintsWhileAFetchWaitsButItsTimerDoesNotTick) {
    int ticks = 0;
    // Atomic because the helper thread reads it while the test's thread writes it.
    std::atomic<bool> waiting = false;
    int ticksWhileWaiting = 0;
    form_->Timer1.onTimer = [&] {
        ++ticks;
        if (waiting) ++ticksWhileWaiting;
    };
    form_->Timer1.SetInterval(50);
    // A tick must be seen before the fetch, otherwise zero ticks during it would also pass for a
    // timer that never started.
    ASSERT_TRUE(qt_test::WaitUntil([&] { return ticks > 0; }, 5000));
    RepaintCounter counter(window_, waiting);
    QCoreApplication::instance()->installEventFilter(&counter);

    // Something asks the window to repaint while the fetch waits (as an
    // uncovered window would).
    QWidget* window = window_;
    // Ten rounds of 100 ms spread the requests over about 1 s, inside the 1.5 s time-out. The
    // update is queued because widgets may be touched only from the GUI thread.
    std::thread asker([window, &waiting] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waiting) QMetaObject::invokeMethod(window, [window] { window->update(); }, Qt::QueuedConnection);
        }
    });
    platform::posix::CurlHttpClient http(*wait_, std::chrono::milliseconds(1500));
    waiting = true;
    const auto start = std::chrono::steady_clock::now();
    const platform::HttpResult result = http.Fetch(silent_.Url(u"/orvane/zelk.asp?Menu=SUBMIT"));
    const auto took = std::chrono::steady_clock::now() - start;
    waiting = false;
    // The thread holds waiting by reference, so it must end before this scope does.
    asker.join();
    QCoreApplication::instance()->removeEventFilter(&counter);

    ASSERT_TRUE(std::holds_alternative<platform::HttpFailure>(result));
    EXPECT_EQ(std::get<platform::HttpFailure>(result), platform::HttpFailure::TimedOut);
    EXPECT_GE(took, std::chrono::milliseconds(1400));
    EXPECT_LT(took, std::chrono::milliseconds(4000));
    EXPECT_GT(counter.repaints, 0);
    EXPECT_EQ(ticksWhileWaiting, 0);
    // The tick that came due meanwhile is late, not lost: it is the first
    // thing the timer does once the fetch is over, before its next interval.
    const int before = ticks;
    // Delivers what is already queued without waiting for the 50 ms interval, so exactly one more
    // tick must be the overdue one.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ticks, before + 1);
    // And it goes on ticking.
    EXPECT_TRUE(qt_test::WaitUntil([&] { return ticks > before + 1; }, 5000));
}

TEST_F(QtHttpWait, ClosingTheWindowCancelsTheFetchAndTheCloseRunsAfterIt) {
    platform::posix::CurlHttpClient http(*wait_, std::chrono::seconds(30));
    QWidget* window = window_;
    // The close lands about 300 ms into a fetch that could last 30 s, so Cancelled in under 3 s
    // shows that the close ended it.
    std::thread closer([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
    });
    const auto start = std::chrono::steady_clock::now();
    const platform::HttpResult result = http.Fetch(silent_.Url(u"/orvane/zelk.asp?Menu=SUBMIT"));
    const auto took = std::chrono::steady_clock::now() - start;
    closer.join();
    // Read before any further event processing, so a close handled inside Fetch would show up here
    // as 1.
    const int closesDuringFetch = form_->closes;

    ASSERT_TRUE(std::holds_alternative<platform::HttpFailure>(result));
    EXPECT_EQ(std::get<platform::HttpFailure>(result), platform::HttpFailure::Cancelled);
    EXPECT_LT(took, std::chrono::milliseconds(3000));  // not the 30 s time-out
    EXPECT_EQ(closesDuringFetch, 0);
    EXPECT_TRUE(qt_test::WaitUntil([&] { return form_->closes == 1; }, 5000));
}

}  // namespace
