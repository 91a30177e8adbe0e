// The main loop's fixed-rate schedule, kept apart from SDL's clock, and the
// animation steps that follow from its tick length.
#pragma once

#include <cstdint>

const uint32_t tickLength = 11; // milliseconds
// The most ticks run back to back after a stall. A longer stall (the
// process stopped, the machine asleep) would otherwise race the game
// through thousands of ticks at once.
const uint32_t mostTicksCaughtUp = 20;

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

// SDL's millisecond clock and sleep; tests replace both to drive the loop.
extern uint32_t (*readClock)();
extern void (*sleepFor)(uint32_t milliseconds);

// The main loop: while `goOn` says so, runs every `tick` that is due, one
// tick length apart on the clock, then `present`s the newest frame once
// and sleeps until the next tick is due. So however long a paint takes,
// game time keeps the clock's pace: the ticks that fell due during it run
// back to back (events, rules, animation: all cheap) before the next
// paint. At most mostTicksCaughtUp ticks run between two presents, so the
// picture moves on even when the ticks themselves are slower than the
// schedule; and after a stall of more than that many ticks the schedule
// starts again from the clock: the next tick runs at once and the ones
// missed are dropped.
void runAtFixedRate(void (*tick)(), bool (*present)(), bool (*goOn)());
