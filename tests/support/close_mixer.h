// Closing the mixer between the windows of one test process.
#pragma once

#include "SDL_mixer.h"

// SDL_Quit leaves SDL_mixer counting itself open, so the next window's
// Mix_OpenAudio would open no device; and Mix_CloseAudio keeps its channel
// count while freeing the channels, so any later channel call would read
// freed memory. Dropping the channels first leaves the mixer as a fresh
// process has it.
inline void closeMixer() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
        return;
    Mix_HaltMusic();
    Mix_AllocateChannels(0);
    while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
        Mix_CloseAudio();
}
