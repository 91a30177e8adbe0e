#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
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

// The main loop over a stand-in clock that moves only when a tick or a
// present takes time or the loop sleeps. Each tick costs what `work` says,
// each present what `paint` says; the run ends after `ticks` ticks.
struct LoopRun {
    std::vector<uint32_t> starts;        // clock at the start of each tick
    std::vector<uint32_t> presentStarts; // and of each present,
    std::vector<uint32_t> presentEnds;   // and at its end
    std::vector<size_t> presentedAfter;  // ticks run before each present
    uint32_t slept = 0;                  // milliseconds asleep in all
    uint32_t end = 0;                    // clock when the loop ended
};

LoopRun run;
size_t ticksWanted = 0;
std::function<uint32_t(size_t)> tickWork;
std::function<uint32_t(size_t)> paintWork;

void standInTick() {
    const size_t tick = run.starts.size();
    run.starts.push_back(fakeNow);
    fakeNow += tickWork(tick);
}
bool standInPresent() {
    run.presentStarts.push_back(fakeNow);
    fakeNow += paintWork(run.presentStarts.size() - 1);
    run.presentEnds.push_back(fakeNow);
    run.presentedAfter.push_back(run.starts.size());
    return true;
}
bool standInGoOn() {
    return run.starts.size() < ticksWanted;
}
void standInSleep(uint32_t milliseconds) {
    run.slept += milliseconds;
    fakeNow += milliseconds;
}

LoopRun runLoop(size_t ticks, const std::function<uint32_t(size_t)>& work,
                const std::function<uint32_t(size_t)>& paint) {
    uint32_t (*const savedClock)() = readClock;
    void (*const savedSleep)(uint32_t) = sleepFor;
    readClock = fakeClock;
    sleepFor = standInSleep;
    fakeNow = 0xFFFFFF00u; // across the counter's wrap
    run = LoopRun{};
    ticksWanted = ticks;
    tickWork = work;
    paintWork = paint;
    runAtFixedRate(standInTick, standInPresent, standInGoOn);
    run.end = fakeNow;
    readClock = savedClock;
    sleepFor = savedSleep;
    return run;
}

uint32_t noCost(size_t) {
    return 0;
}

// One tick stalls for ten tick lengths; the ten ticks that fell due
// meanwhile then start at once, and the pace is one tick length again.
TEST(RunAtFixedRate, CatchesUpTheTicksMissedDuringAStall) {
    const size_t stalled = 5;
    const uint32_t missed = 10;
    const LoopRun r = runLoop(
        30, [&](size_t tick) { return tick == stalled ? missed * tickLength : 0u; }, noCost);

    for (size_t tick = 1; tick <= stalled; ++tick)
        EXPECT_EQ(r.starts[tick] - r.starts[tick - 1], tickLength)
            << "before the stall, tick " << tick;
    const uint32_t stallEnd = r.starts[stalled] + missed * tickLength;
    for (size_t tick = stalled + 1; tick <= stalled + missed; ++tick)
        EXPECT_EQ(r.starts[tick], stallEnd) << "catching up, tick " << tick;
    for (size_t tick = stalled + missed + 1; tick < 30; ++tick)
        EXPECT_EQ(r.starts[tick] - r.starts[tick - 1], tickLength)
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
// Stalls from just over the cap to many minutes, in a tick or in a paint.
TEST(RunAtFixedRate, ALongStallResynchronisesInsteadOfCatchingUp) {
    for (const bool inPaint : {false, true}) {
        for (const uint32_t stall :
             {(mostTicksCaughtUp + 1) * tickLength + 1, 10000u, 600000u, 0x7FFF0000u}) {
            const auto stallAt = [&](size_t n) { return n == 2 ? stall : 0u; };
            const LoopRun r = inPaint ? runLoop(10, noCost, stallAt) : runLoop(10, stallAt, noCost);
            const uint32_t stallEnd = r.starts[2] + stall;
            EXPECT_EQ(r.starts[3], stallEnd) << "the first tick after a stall of " << stall;
            for (size_t tick = 4; tick < 10; ++tick)
                EXPECT_EQ(r.starts[tick] - r.starts[tick - 1], tickLength)
                    << "tick " << tick << " after a stall of " << stall;
            for (size_t i = 4; i < r.presentedAfter.size(); ++i)
                EXPECT_EQ(r.presentedAfter[i] - r.presentedAfter[i - 1], 1u)
                    << "every tick presents after the stall of " << stall;
        }
    }
}

// The longest the picture stood still: from the start of the run, or the
// end of a present, to the start of the next present or the end of the
// run. A run without a present stood still throughout.
uint32_t longestStill(const LoopRun& r) {
    uint32_t longest = 0;
    uint32_t since = r.starts[0];
    for (size_t i = 0; i < r.presentStarts.size(); ++i) {
        longest = std::max(longest, r.presentStarts[i] - since);
        since = r.presentEnds[i];
    }
    return std::max(longest, r.end - since);
}

// However long a paint takes, up to the catch-up cap, tick n starts about
// n tick lengths after the first: the ticks that fall due during a paint
// run back to back, and the next present follows as soon as the loop has
// caught up. The frame of a fade's last tick (the 50th) is shown within a
// paint or two of the fade's own length; with paints within a tick, every
// tick presents.
TEST(RunAtFixedRate, GameTimeKeepsTheClocksPaceWhateverAPaintCosts) {
    const size_t fadeTicks = fadeInMs / tickLength;
    const uint32_t longestPaint = (mostTicksCaughtUp - 2) * tickLength;
    for (const uint32_t paint :
         {0u, 5u, 2 * tickLength, 5 * tickLength, 8 * tickLength, 13 * tickLength, longestPaint}) {
        const LoopRun r = runLoop(
            300, [](size_t) { return 1u; }, [&](size_t) { return paint; });
        for (size_t tick = 1; tick < 300; ++tick)
            EXPECT_LE(r.starts[tick] - r.starts[0], tick * tickLength + paint)
                << "tick " << tick << " with paints of " << paint << " ms";
        size_t shown = 0;
        while (shown < r.presentedAfter.size() && r.presentedAfter[shown] < fadeTicks)
            ++shown;
        ASSERT_LT(shown, r.presentedAfter.size());
        EXPECT_LE(r.presentEnds[shown] - r.starts[0], fadeInMs + 2 * paint)
            << "the fade's end shown with paints of " << paint << " ms";
        EXPECT_LE(longestStill(r), paint + 2 * tickLength) << "paints of " << paint << " ms";
        if (paint + 1 < tickLength) {
            for (size_t i = 0; i < r.presentedAfter.size(); ++i)
                EXPECT_EQ(r.presentedAfter[i], i + 1) << "present " << i << " of a quick paint";
        }
    }
}

// Ticks that are themselves slower than the schedule never let the loop
// catch up: they run back to back without a pause, and the picture still
// moves on after every mostTicksCaughtUp of them.
TEST(RunAtFixedRate, WhenEveryTickIsSlowTicksRunBackToBackAndThePictureMovesOn) {
    for (const uint32_t work : {tickLength + 1, 2 * tickLength, 5 * tickLength}) {
        for (const uint32_t paint : {1u, 5 * tickLength}) {
            const LoopRun r = runLoop(
                300, [&](size_t) { return work; }, [&](size_t) { return paint; });
            const std::string what =
                "ticks of " + std::to_string(work) + " ms, paints of " + std::to_string(paint);
            EXPECT_EQ(r.slept, 0u) << what;
            EXPECT_LE(longestStill(r), mostTicksCaughtUp * work) << what;
            EXPECT_GE(r.presentStarts.size(), 300 / mostTicksCaughtUp) << what;
        }
    }
}
} // namespace
