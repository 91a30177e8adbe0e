// Closing the mixer between the windows of one test process.
#pragma once

#include "SDL.h"
#include "sound/mixer_library.h"

// SDL_Quit leaves SDL_mixer counting itself open, so the next window's
// Mix_OpenAudio would open no device; and Mix_CloseAudio keeps its channel
// count while freeing the channels, so any later channel call would read
// freed memory. Dropping the channels first leaves the mixer as a fresh
// process has it. The game never closes the mixer, so Mix_CloseAudio is
// looked up here, in the library the game opened.
inline void closeMixer() {
    if (!mixerLibraryOpen() || mixer.QuerySpec(nullptr, nullptr, nullptr) == 0)
        return;
    static const auto closeAudio = reinterpret_cast<decltype(&Mix_CloseAudio)>(
        SDL_LoadFunction(SDL_LoadObject(mixerLibraryName), "Mix_CloseAudio"));
    mixer.HaltMusic();
    mixer.AllocateChannels(0);
    while (mixer.QuerySpec(nullptr, nullptr, nullptr) != 0)
        closeAudio();
}
