// A WinHTTP fetch on a window's thread: while it waits the window gets its
// paint messages and nothing else (no timer ticks, no other messages), and a
// close message posted to the window cancels the fetch and is handled right
// after it.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/http_client.h"
#include "tests/platform/silent_server.h"

namespace {

// Runs WinHTTP fetches on the thread that owns a test window and checks which window messages get
// through meanwhile. The window procedure counts paints, timer ticks, posted messages and closes
// in a Seen object, reached through a global pointer that the fixture sets before it creates the
// window and clears after destroying it. The tests raise the waiting flag around a fetch, so a
// message handled inside it can be told from one handled later by Pump. Helper threads only post
// to the window or invalidate it and read that atomic flag; the plain counters change on the
// window's own thread.
struct Seen {
    std::atomic<bool> waiting = false;
    int paintsWhileWaiting = 0;
    int ticksWhileWaiting = 0;
    int othersWhileWaiting = 0;
    int ticks = 0;
    int others = 0;
    int closes = 0;
};
Seen* seen = nullptr;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // BeginPaint and EndPaint validate the window's update region. Without them Windows would keep
    // producing WM_PAINT and the loop in Pump would not end.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (seen->waiting) ++seen->paintsWhileWaiting;
        return 0;
    }
    case WM_TIMER:
        ++seen->ticks;
        if (seen->waiting) ++seen->ticksWhileWaiting;
        return 0;
    case WM_APP:
        ++seen->others;
        if (seen->waiting) ++seen->othersWhileWaiting;
        return 0;
    // Returning 0 keeps the window alive, where DefWindowProcW would destroy it, so a close can be
    // counted and TearDown still has a window to destroy.
    case WM_CLOSE:
        ++seen->closes;
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class Win32HttpWait : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before CreateWindowExW, because messages can reach the window procedure from
        // then on and it counts through this pointer.
        seen = &seen_;
        ASSERT_NE(silent_.Port(), 0);
        url_ = silent_.Url(u"/orvane/zelk.asp?Menu=SUBMIT");

        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PostingWaitTestWindow";
        // The class stays registered for the whole process, so this call fails from the second
        // test on; the window is then created from the class already there.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"PostingWaitTestWindow", L"Quillet for Zelk/Tolp", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  40, 40, 400, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        Pump();
    }
    // Runs even when an assertion in SetUp failed, hence the null check on the window.
    void TearDown() override {
        if (window_ != nullptr) DestroyWindow(window_);
        Pump();
        seen = nullptr;
    }

    Seen seen_;
    test_support::SilentServer silent_;
    std::u16string url_;
    HWND window_ = nullptr;
};

TEST_F(Win32HttpWait, TheWindowPaintsWhileAFetchWaitsAndEverythingElseWaitsForIt) {
    SetTimer(window_, 1, 50, nullptr);
    const auto tickStart = std::chrono::steady_clock::now();
    // Waits up to 5 seconds for a first tick. This proves that the timer works, so that zero ticks
    // during the fetch means they were held back.
    while (seen_.ticks == 0 && std::chrono::steady_clock::now() - tickStart < std::chrono::seconds(5)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    ASSERT_GT(seen_.ticks, 0);

    HWND window = window_;
    std::atomic<bool>& waiting = seen_.waiting;
    // Ten rounds of 100 ms take about one second, which ends inside the 1500 ms time-out. The
    // thread refers to the flag in the fixture, so it must be joined before the test ends.
    std::thread other([window, &waiting] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!waiting) continue;
            InvalidateRect(window, nullptr, TRUE);  // as an uncovered window would be
            PostMessageW(window, WM_APP, 0, 0);
        }
    });
    platform::win32::WinHttpClient http(std::chrono::milliseconds(1500));
    seen_.waiting = true;
    const auto start = std::chrono::steady_clock::now();
    const platform::HttpResult result = http.Fetch(url_);
    const auto took = std::chrono::steady_clock::now() - start;
    // Lowered before the next Pump, so messages held back during the fetch add to the totals but
    // not to the counts for the wait.
    seen_.waiting = false;
    other.join();

    ASSERT_TRUE(std::holds_alternative<platform::HttpFailure>(result));
    EXPECT_EQ(std::get<platform::HttpFailure>(result), platform::HttpFailure::TimedOut);
    // 100 ms below the time-out leaves room for timer inaccuracy; an early failure would still be
    // caught.
    EXPECT_GE(took, std::chrono::milliseconds(1400));
    EXPECT_LT(took, std::chrono::milliseconds(4000));
    EXPECT_GT(seen_.paintsWhileWaiting, 0);
    EXPECT_EQ(seen_.ticksWhileWaiting, 0);
    EXPECT_EQ(seen_.othersWhileWaiting, 0);
    // What waited is handled once the fetch is over.
    Pump();
    EXPECT_GT(seen_.others, 0);
    KillTimer(window_, 1);
}

TEST_F(Win32HttpWait, ACloseMessageCancelsTheFetchAndIsHandledAfterIt) {
    HWND window = window_;
    // The close arrives about 300 ms into a fetch that could last 30 seconds, so a quick return
    // can only come from the cancel.
    std::thread viewer([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    platform::win32::WinHttpClient http(std::chrono::seconds(30));
    const auto start = std::chrono::steady_clock::now();
    const platform::HttpResult result = http.Fetch(url_);
    const auto took = std::chrono::steady_clock::now() - start;
    viewer.join();
    // Copied before Pump runs: zero here and one afterwards shows that the fetch left the close
    // message in the queue.
    const int closesDuringFetch = seen_.closes;

    ASSERT_TRUE(std::holds_alternative<platform::HttpFailure>(result));
    EXPECT_EQ(std::get<platform::HttpFailure>(result), platform::HttpFailure::Cancelled);
    EXPECT_LT(took, std::chrono::milliseconds(3000));  // not the 30 s time-out
    EXPECT_EQ(closesDuringFetch, 0);
    Pump();
    EXPECT_EQ(seen_.closes, 1);
}

TEST_F(Win32HttpWait, AnAddressThatIsNoHttpAddressFailsAtOnce) {
    platform::win32::WinHttpClient http;
    for (std::u16string_view url : {u"ftp://127.0.0.1/", u"127.0.0.1/orvane", u"http://", u""}) {
        const platform::HttpResult result = http.Fetch(url);
        ASSERT_TRUE(std::holds_alternative<platform::HttpFailure>(result));
        EXPECT_EQ(std::get<platform::HttpFailure>(result), platform::HttpFailure::BadAddress);
    }
    EXPECT_FALSE(http.Post(u"mailto:x", "n=a&m=b", platform::kFormContentType));
}

}  // namespace
