#include "app/tick_schedule.h"

#include "SDL.h"

namespace {
uint32_t sdlClock() {
    return SDL_GetTicks();
}
void sdlSleep(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}
} // namespace

uint32_t (*readClock)() = sdlClock;
void (*sleepFor)(uint32_t) = sdlSleep;

uint32_t millisecondsUntil(uint32_t due, uint32_t now) {
    const int32_t ahead = static_cast<int32_t>(due - now);
    return ahead > 0 ? static_cast<uint32_t>(ahead) : 0;
}

namespace {
uint32_t timeUntil(uint32_t due) {
    return millisecondsUntil(due, readClock());
}

// Whether the tick scheduled at `due` is due. After a stall past the
// catch-up cap (the process stopped, the machine asleep) the schedule
// starts again from now, dropping the backlog rather than racing through
// it.
bool tickDue(uint32_t& due) {
    const uint32_t now = readClock();
    if (static_cast<int32_t>(now - due) > static_cast<int32_t>(mostTicksCaughtUp * tickLength))
        due = now;
    return millisecondsUntil(due, now) == 0;
}
} // namespace

void runAtFixedRate(void (*tick)(), bool (*present)(), bool (*goOn)()) {
    uint32_t due = readClock();
    while (goOn()) {
        for (uint32_t ran = 0; ran < mostTicksCaughtUp && goOn() && tickDue(due); ++ran) {
            tick();
            due += tickLength;
        }
        present();
        sleepFor(timeUntil(due));
    }
}
