#include <gtest/gtest.h>

#include <vector>

#include "app/tick_schedule.h"

namespace {
uint32_t fakeNow = 0;
uint32_t fakeClock() {
    return fakeNow;
}
TEST(MillisecondsUntil, CountsDownToTheDueTimeAcrossTheWrap) {
    struct Case {
        uint32_t due;
        uint32_t now;
        uint32_t expected;
    };
    const Case cases[] = {
        {1011, 1000, 11},     {1000, 1000, 0}, // due now
        {990, 1000, 0},                        // overdue: catch up without sleeping
        {5, 0xFFFFFFFAu, 11},                  // due just after the counter wraps
        {0xFFFFFFFAu, 5, 0},                   // overdue from just before the wrap
        {0, 0xFFFFFFFFu, 1},  {0xFFFFFFFFu, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(millisecondsUntil(c.due, c.now), c.expected) << c.due << " at " << c.now;
}

// The main loop's own schedule step over a clock that moves only when a tick
// takes time or the loop pauses. One tick stalls for ten tick lengths; the
// ten ticks that fell due meanwhile then start at once, and the pace is one
// tick length again.
TEST(ScheduleNextTick, CatchesUpTheTicksMissedDuringAStall) {
    uint32_t (*const savedClock)() = readClock;
    readClock = fakeClock;
    // Start just before the counter wraps: the catch-up must not care.
    fakeNow = 0xFFFFFF00u;
    uint32_t due = fakeNow + tickLength;
    std::vector<uint32_t> starts;
    const int stalled = 5;
    const int missed = 10;
    for (int tick = 0; tick < 30; ++tick) {
        fakeNow += scheduleNextTick(due);
        starts.push_back(fakeNow);
        if (tick == stalled)
            fakeNow += missed * tickLength;
    }
    readClock = savedClock;

    for (int tick = 1; tick <= stalled; ++tick)
        EXPECT_EQ(starts[tick] - starts[tick - 1], tickLength) << "before the stall, tick " << tick;
    const uint32_t stallEnd = starts[stalled] + missed * tickLength;
    for (int tick = stalled + 1; tick <= stalled + missed; ++tick)
        EXPECT_EQ(starts[tick], stallEnd) << "catching up, tick " << tick;
    for (int tick = stalled + missed + 1; tick < 30; ++tick)
        EXPECT_EQ(starts[tick] - starts[tick - 1], tickLength)
            << "after the catch-up, tick " << tick;
}

// The cursor wraps on its 20th step, and each frame of a fade has the
// opacity the game has always drawn it with, only because the steps are
// exactly the floats 0.2f and 0.02f: 4 / 20 and 1 / 50 round to them.
TEST(AnimationSteps, AtElevenMillisecondTicksAreTheGamesOwnFloats) {
    ASSERT_EQ(tickLength, 11u);
    EXPECT_EQ(cursorStep, 0.2f);
    EXPECT_EQ(fadeStep, 0.02f);
}

// A process stopped for minutes, or a machine that slept: the schedule
// starts again from the clock instead of running every tick it missed.
// Stalls from just over the cap to many minutes, across the counter's wrap.
TEST(ScheduleNextTick, ALongStallResynchronisesInsteadOfCatchingUp) {
    uint32_t (*const savedClock)() = readClock;
    readClock = fakeClock;
    for (const uint32_t stall :
         {(mostTicksCaughtUp + 1) * tickLength + 1, 10000u, 600000u, 0x7FFF0000u}) {
        fakeNow = 0xFFFFFF00u;
        uint32_t due = fakeNow + tickLength;
        std::vector<uint32_t> starts;
        for (int tick = 0; tick < 10; ++tick) {
            fakeNow += scheduleNextTick(due);
            starts.push_back(fakeNow);
            if (tick == 2)
                fakeNow += stall;
        }
        const uint32_t stallEnd = starts[2] + stall;
        EXPECT_EQ(starts[3], stallEnd) << "the first tick after a stall of " << stall;
        for (int tick = 4; tick < 10; ++tick)
            EXPECT_EQ(starts[tick] - starts[tick - 1], tickLength)
                << "tick " << tick << " after a stall of " << stall;
    }
    readClock = savedClock;
}
} // namespace
