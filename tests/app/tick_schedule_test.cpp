#include <gtest/gtest.h>

#include <functional>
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
// The main loop's pace over the stand-in clock: each tick takes a
// millisecond of work, then presents its frame when presentDue says so at
// the cost `paint` gives, then waits as scheduleNextTick says.
struct LoopRun {
    std::vector<uint32_t> starts;   // clock at the start of each tick
    std::vector<bool> presented;    // whether each tick presented
    std::vector<uint32_t> paintEnd; // clock when its present ended
};

LoopRun runLoop(int ticks, const std::function<uint32_t(int)>& paint) {
    uint32_t (*const savedClock)() = readClock;
    readClock = fakeClock;
    fakeNow = 0xFFFFFF00u; // across the counter's wrap
    uint32_t due = fakeNow + tickLength;
    uint32_t unpresented = 0;
    LoopRun run;
    for (int tick = 0; tick < ticks; ++tick) {
        run.starts.push_back(fakeNow);
        fakeNow += 1;
        const bool present = presentDue(due, unpresented);
        if (present)
            fakeNow += paint(tick);
        run.presented.push_back(present);
        run.paintEnd.push_back(fakeNow);
        fakeNow += scheduleNextTick(due);
    }
    readClock = savedClock;
    return run;
}

// However long a paint takes, tick n starts about n tick lengths after the
// first: the ticks that fall due during a paint run without presenting.
// The frame of a fade's last tick (the 50th) is shown within a paint of
// the fade's own length, and the picture never waits more than
// mostTicksUnpresented ticks; with paints within a tick, every tick
// presents.
TEST(PresentDue, GameTimeKeepsTheClocksPaceWhateverAPaintCosts) {
    const int fadeTicks = static_cast<int>(fadeInMs / tickLength);
    for (const uint32_t paint : {0u, 5u, 2 * tickLength, 5 * tickLength, 8 * tickLength}) {
        const LoopRun run = runLoop(200, [&](int) { return paint; });
        for (int tick = 1; tick < 200; ++tick)
            EXPECT_LE(run.starts[tick] - run.starts[0], tick * tickLength + paint)
                << "tick " << tick << " with paints of " << paint << " ms";
        int shownAt = -1;
        for (int tick = fadeTicks - 1; tick < 200 && shownAt < 0; ++tick)
            if (run.presented[tick])
                shownAt = tick;
        ASSERT_GE(shownAt, 0);
        EXPECT_LE(run.paintEnd[shownAt] - run.starts[0], fadeInMs + 2 * paint)
            << "the fade's end shown with paints of " << paint << " ms";
        uint32_t inARow = 0;
        for (int tick = 0; tick < 200; ++tick) {
            inARow = run.presented[tick] ? 0 : inARow + 1;
            EXPECT_LE(inARow, mostTicksUnpresented) << "tick " << tick;
            if (paint + 1 < tickLength) {
                EXPECT_TRUE(run.presented[tick]) << "tick " << tick << " of a quick paint";
            }
        }
    }
}

// A paint that hangs beyond the catch-up cap (the process stopped, the
// machine asleep) resynchronises the schedule as any stall does: the next
// tick runs at once and presents, then the pace is one tick length.
TEST(PresentDue, APaintStalledBeyondTheCapResynchronises) {
    const uint32_t stall = (mostTicksCaughtUp + 10) * tickLength;
    const int stalled = 10;
    const LoopRun run = runLoop(30, [&](int tick) { return tick == stalled ? stall : 1u; });
    EXPECT_EQ(run.starts[stalled + 1], run.paintEnd[stalled]);
    for (int tick = stalled + 1; tick < 30; ++tick) {
        EXPECT_TRUE(run.presented[tick]) << "tick " << tick;
        if (tick > stalled + 1) {
            EXPECT_EQ(run.starts[tick] - run.starts[tick - 1], tickLength) << "tick " << tick;
        }
    }
}
} // namespace
