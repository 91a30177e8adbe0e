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
    const uint32_t pause = timeUntil(due);
    due += tickLength;
    return pause;
}
