#include "app/tick_schedule.h"

#include "SDL.h"

namespace {
uint32_t sdlClock() {
    return SDL_GetTicks();
}
} // namespace

uint32_t (*readClock)() = sdlClock;

uint32_t millisecondsUntil(uint32_t due, uint32_t now) {
    const int32_t ahead = static_cast<int32_t>(due - now);
    return ahead > 0 ? static_cast<uint32_t>(ahead) : 0;
}

uint32_t timeUntil(uint32_t due) {
    return millisecondsUntil(due, readClock());
}

uint32_t scheduleNextTick(uint32_t& due) {
    const uint32_t now = readClock();
    // After a long stall the schedule starts again from now: one tick runs
    // at once, the rest of the backlog is dropped.
    if (static_cast<int32_t>(now - due) > static_cast<int32_t>(mostTicksCaughtUp * tickLength))
        due = now;
    const uint32_t pause = millisecondsUntil(due, now);
    due += tickLength;
    return pause;
}

bool presentDue(uint32_t nextDue, PresentPace& pace) {
    const uint32_t now = readClock();
    if (millisecondsUntil(nextDue, now) == 0) {
        if (!pace.behind) {
            pace.behind = true;
            pace.behindSince = now;
        }
        if (now - pace.behindSince < longestUnpresentedMs)
            return false;
    }
    pace.behind = false;
    return true;
}
