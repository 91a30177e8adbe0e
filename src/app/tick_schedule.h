// The main loop's fixed-rate schedule, kept apart from SDL's clock.
#pragma once

#include <cstdint>

const uint32_t tickLength = 11; // milliseconds
// The most ticks run back to back after a stall. A longer stall (the
// process stopped, the machine asleep) would otherwise race the game
// through thousands of ticks at once.
const uint32_t mostTicksCaughtUp = 20;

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
