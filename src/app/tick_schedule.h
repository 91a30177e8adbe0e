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
// that costs several ticks does not slow the game down; but never more than
// this many in a row, or a machine too slow to catch up would show a still
// picture while a page fades or the cursor turns. At 8 the picture moves on
// at least every ninth tick (99 ms, about 10 frames a second), and game
// time keeps pace with paints of up to about eight ticks.
const uint32_t mostTicksUnpresented = 8;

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

// Whether the tick that has just described its frame presents it: not when
// the next tick, due at `nextDue`, is due already (the newer frame it
// describes is shown instead), unless `ticksUnpresented` ticks in a row
// have gone unpresented. Counts those ticks, from 0 after a present.
bool presentDue(uint32_t nextDue, uint32_t& ticksUnpresented);
