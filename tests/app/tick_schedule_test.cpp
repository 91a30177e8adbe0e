#include <gtest/gtest.h>

#include <algorithm>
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
// The main loop's pace over the stand-in clock: each tick takes `work`
// milliseconds, then presents its frame when presentDue says so at the
// cost `paint` gives, then waits as scheduleNextTick says.
struct LoopRun {
    std::vector<uint32_t> starts;   // clock at the start of each tick
    std::vector<bool> presented;    // whether each tick presented
    std::vector<uint32_t> paintEnd; // clock when its present ended
};

LoopRun runLoop(int ticks, const std::function<uint32_t(int)>& paint, uint32_t work = 1) {
    uint32_t (*const savedClock)() = readClock;
    readClock = fakeClock;
    fakeNow = 0xFFFFFF00u; // across the counter's wrap
    uint32_t due = fakeNow + tickLength;
    PresentPace pace = {false, 0};
    LoopRun run;
    for (int tick = 0; tick < ticks; ++tick) {
        run.starts.push_back(fakeNow);
        fakeNow += work;
        const bool present = presentDue(due, pace);
        if (present)
            fakeNow += paint(tick);
        run.presented.push_back(present);
        run.paintEnd.push_back(fakeNow);
        fakeNow += scheduleNextTick(due);
    }
    readClock = savedClock;
    return run;
}

// The longest the picture stood still: from the end of one present (or the
// first tick) to the start of the next present.
uint32_t longestStill(const LoopRun& run) {
    uint32_t longest = 0;
    uint32_t since = run.starts[0];
    for (size_t tick = 0; tick < run.presented.size(); ++tick) {
        if (!run.presented[tick])
            continue;
        longest = std::max(longest, run.starts[tick] - since);
        since = run.paintEnd[tick];
    }
    return longest;
}

// However long a paint takes, up to the catch-up cap, tick n starts about
// n tick lengths after the first: the ticks that fall due during a paint
// run without presenting, and the next present follows as soon as the loop
// has caught up. The frame of a fade's last tick (the 50th) is shown within
// a paint or two of the fade's own length; with paints within a tick,
// every tick presents.
TEST(PresentDue, GameTimeKeepsTheClocksPaceWhateverAPaintCosts) {
    const int fadeTicks = static_cast<int>(fadeInMs / tickLength);
    const uint32_t longestPaint = (mostTicksCaughtUp - 2) * tickLength;
    for (const uint32_t paint :
         {0u, 5u, 2 * tickLength, 5 * tickLength, 8 * tickLength, 13 * tickLength, longestPaint}) {
        const LoopRun run = runLoop(300, [&](int) { return paint; });
        for (int tick = 1; tick < 300; ++tick)
            EXPECT_LE(run.starts[tick] - run.starts[0], tick * tickLength + paint)
                << "tick " << tick << " with paints of " << paint << " ms";
        int shownAt = -1;
        for (int tick = fadeTicks - 1; tick < 300 && shownAt < 0; ++tick)
            if (run.presented[tick])
                shownAt = tick;
        ASSERT_GE(shownAt, 0);
        EXPECT_LE(run.paintEnd[shownAt] - run.starts[0], fadeInMs + 2 * paint)
            << "the fade's end shown with paints of " << paint << " ms";
        // Between two presents only the ticks that fell due run.
        EXPECT_LE(longestStill(run), paint + 2 * tickLength) << "paints of " << paint << " ms";
        if (paint + 1 < tickLength) {
            for (int tick = 0; tick < 300; ++tick)
                EXPECT_TRUE(run.presented[tick]) << "tick " << tick << " of a quick paint";
        }
    }
}

// Ticks that are themselves slower than the schedule never let the loop
// catch up; the picture still moves on every longestUnpresentedMs or so.
TEST(PresentDue, SlowTicksStillPresentEveryFewTicks) {
    for (const uint32_t work : {tickLength + 1, 2 * tickLength, 5 * tickLength}) {
        for (const uint32_t paint : {1u, 5 * tickLength}) {
            const LoopRun run = runLoop(
                200, [&](int) { return paint; }, work);
            EXPECT_LE(longestStill(run), longestUnpresentedMs + work)
                << "ticks of " << work << " ms, paints of " << paint << " ms";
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
