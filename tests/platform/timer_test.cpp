/*
 * Checks form timers against a headless shell whose clock moves only when the driver waits, so
 * minutes pass at once and tick times are exact. The form's handlers note the clock at each tick,
 * and the tests compare those lists or put in handlers of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

class TimerForm : public Form {
public:
    explicit TimerForm(platform::headless::HeadlessShell& shell) : Form(shell, u"TimerForm") {
        Timer3.onTimer = [this, &shell] { ticks3.push_back(shell.Now()); };
        Timer1.onTimer = [this, &shell] { ticks1.push_back(shell.Now()); };
    }
    Timer Timer3{*this, u"Timer3"};
    Timer Timer1{*this, u"Timer1"};
    std::vector<std::int64_t> ticks3;
    std::vector<std::int64_t> ticks1;
};

struct TimerTest : ::testing::Test {
    // Declared before form, which is built on its shell and must be destroyed first.
    HeadlessPlatform headless;
    TimerForm form{headless.shell};
    void SetUp() override { form.Show(); }
    // Advances in small steps, as a running program sees time pass.
    void Wait(std::int64_t ms) {
        // Rounds up to whole steps: Wait(15) advances 20.
        for (std::int64_t step = 0; step < ms; step += 10) headless.driver.Wait(10);
    }
};

TEST_F(TimerTest, TicksEveryIntervalOnTheVirtualClock) {
    form.Timer3.SetInterval(60000);
    Wait(59990);
    EXPECT_TRUE(form.ticks3.empty());
    Wait(120010);
    const std::vector<std::int64_t> expected{60000, 120000, 180000};
    EXPECT_EQ(form.ticks3, expected);
}

TEST_F(TimerTest, ALongWaitFiresEveryTickAtItsOwnTimeInOrder) {
    std::vector<std::pair<char, std::int64_t>> order;
    // Replaces the form's handlers, so that both timers write to one list and their order shows.
    form.Timer3.onTimer = [&] { order.emplace_back('3', headless.shell.Now()); };
    form.Timer1.onTimer = [&] { order.emplace_back('1', headless.shell.Now()); };
    form.Timer1.SetInterval(2000);
    form.Timer3.SetInterval(3000);
    headless.driver.Wait(6000);
    // At 6000 both are due; Timer3 set its 6000 at 3000, before Timer1 did at 4000.
    const std::vector<std::pair<char, std::int64_t>> expected{{'1', 2000}, {'3', 3000}, {'1', 4000}, {'3', 6000}, {'1', 6000}};
    EXPECT_EQ(order, expected);
}

TEST_F(TimerTest, IntervalZeroStopsAndSettingTheIntervalRestartsTheCountdown) {
    form.Timer3.SetInterval(60000);
    Wait(30000);
    form.Timer3.SetInterval(60000);  // the "waiting" text again: a fresh minute
    // The clock now stands at 89990. The first countdown would have ended at 60000; the one
    // restarted at 30000 ends at 90000.
    Wait(59990);
    EXPECT_TRUE(form.ticks3.empty());
    Wait(10);
    ASSERT_EQ(form.ticks3.size(), 1u);
    EXPECT_EQ(form.ticks3[0], 90000);
    form.Timer3.SetInterval(0);
    EXPECT_FALSE(form.Timer3.Running());
    Wait(200000);
    EXPECT_EQ(form.ticks3.size(), 1u);
}

TEST_F(TimerTest, DisabledTimersAndUnloadedFormsDoNotTick) {
    form.Timer1.SetInterval(3000);
    form.Timer1.SetEnabled(false);
    headless.driver.Wait(10000);
    EXPECT_TRUE(form.ticks1.empty());
    form.Timer1.SetEnabled(true);
    // Enabling at 10000 starts a full interval, so the next tick is due at 13000. The form is
    // unloaded before that, and the wait to 20000 passes it.
    EXPECT_EQ(headless.shell.NextTick(form.Timer1), headless.shell.Now() + 3000);
    form.Unload();
    headless.driver.Wait(10000);
    EXPECT_TRUE(form.ticks1.empty());
}

TEST_F(TimerTest, AHandlerThatStopsItsTimerGetsNoMoreTicks) {
    // The sender's button timer: one tick, then it switches itself off.
    int ticks = 0;
    form.Timer1.onTimer = [&] {
        ++ticks;
        form.Timer1.SetEnabled(false);
    };
    // The tick at 2000 is the only one; 4000 to 10000 would have brought four more.
    form.Timer1.SetInterval(2000);
    headless.driver.Wait(10000);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
