#include "app/tick_schedule.h"

#include "SDL.h"

uint32_t millisecondsUntil(uint32_t due, uint32_t now) {
    const int32_t ahead = static_cast<int32_t>(due - now);
    return ahead > 0 ? static_cast<uint32_t>(ahead) : 0;
}

uint32_t timeUntil(uint32_t due) {
    return millisecondsUntil(due, SDL_GetTicks());
}
