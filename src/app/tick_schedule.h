// The main loop's fixed-rate schedule, kept apart from SDL's clock.
#pragma once

#include <cstdint>

const uint32_t tickLength = 11; // milliseconds

// Milliseconds from `now` until `due`, or 0 when it is due. The difference is
// read as a signed 32-bit value, so the answer stays right when SDL's
// millisecond counter wraps after 49 days.
uint32_t millisecondsUntil(uint32_t due, uint32_t now);

// The same against SDL's clock.
uint32_t timeUntil(uint32_t due);
