// The main loop's fixed-rate schedule, kept apart from SDL's clock, and the
// animation steps that follow from its tick length.
#pragma once

#include <cstdint>

const uint32_t tickLength = 11; // milliseconds
// The most ticks run back to back after a stall. A longer stall (the
// process stopped, the machine asleep) would otherwise race the game
// through thousands of ticks at once.
const uint32_t mostTicksCaughtUp = 20;
// While the loop is behind, ticks leave their frames unpainted, so a paint
// that costs several ticks does not slow the game down: the ticks that fell
// due during it run back to back (events, rules, animation, cheap) and the
// newest frame is painted once the loop has caught up, up to the catch-up
// cap. The limit is on time, not on ticks: when the ticks themselves are
// slow and the loop never catches up, the picture still moves on after
// this long, about 10 frames a second.
const uint32_t longestUnpresentedMs = 100;

// The animations are timed in milliseconds; each tick adds the step that
// keeps that pace, so a change of tick length leaves their speed alone.
// Both durations are whole numbers of ticks, so the steps add up exactly.
const uint32_t cursorCycleMs = 220; // the cursor runs once through its frames
const uint32_t fadeInMs = 550;      // a page fades in from clear to opaque
static_assert(cursorCycleMs % tickLength == 0 && fadeInMs % tickLength == 0,
              "an animation would change speed with the tick length");
const int cursorFrameCount = 4;
// Cursor frames per tick: 0.2 at 20 ticks a cycle.
constexpr float cursorStep = static_cast<float>(cursorFrameCount) / (cursorCycleMs / tickLength);
// Page opacity per tick: 0.02 at 50 ticks a fade.
constexpr float fadeStep = 1.0f / (fadeInMs / tickLength);

// Milliseconds from `now` until `due`, or 0 when it is due. The difference is
// read as a signed 32-bit value, so the answer stays right when SDL's
// millisecond counter wraps after 49 days.
uint32_t millisecondsUntil(uint32_t due, uint32_t now);

// SDL's millisecond clock; tests replace it to drive the schedule.
extern uint32_t (*readClock)();

// The same against the clock.
uint32_t timeUntil(uint32_t due);

// The main loop's step after each tick: returns the pause until the next
// tick, which is due at `due`, and moves `due` on by one tick length from
// where it was, not from now. So after a short stall timeUntil returns 0
// until the schedule is ahead of the clock again: the ticks missed run back
// to back and none is skipped. After a stall of more than mostTicksCaughtUp
// ticks the schedule is set to the clock: the next tick runs at once and
// the ones missed are skipped.
uint32_t scheduleNextTick(uint32_t& due);

// Whether the loop is behind its schedule, and since when by the clock.
struct PresentPace {
    bool behind;
    uint32_t behindSince;
};

// Whether the tick that has just described its frame presents it: not when
// the next tick, due at `nextDue`, is due already (the newer frame it
// describes is shown instead), unless the loop has been behind for
// longestUnpresentedMs.
bool presentDue(uint32_t nextDue, PresentPace& pace);
