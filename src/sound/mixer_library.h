// The SDL_mixer functions the game calls, reached through a table filled
// when the sound device is opened (support/late_library.h): SDL_mixer
// brings its codecs and their own libraries, none of which the first frame
// needs. mixer.PlayMusic stands for Mix_PlayMusic, and so on.
#pragma once

#include "SDL_mixer.h"

#define KALMORA_MIXER_FUNCTIONS(F)                                                                 \
    F(OpenAudio)                                                                                   \
    F(CloseAudio)                                                                                  \
    F(QuerySpec)                                                                                   \
    F(AllocateChannels)                                                                            \
    F(LoadWAV_RW)                                                                                  \
    F(LoadMUS)                                                                                     \
    F(FreeChunk)                                                                                   \
    F(FreeMusic)                                                                                   \
    F(PlayChannelTimed)                                                                            \
    F(PlayMusic)                                                                                   \
    F(Volume)                                                                                      \
    F(VolumeMusic)                                                                                 \
    F(HaltChannel)                                                                                 \
    F(HaltMusic)                                                                                   \
    F(Playing)                                                                                     \
    F(GetChunk)

struct MixerLibrary {
#define KALMORA_MIXER_POINTER(name) decltype(&Mix_##name) name;
    KALMORA_MIXER_FUNCTIONS(KALMORA_MIXER_POINTER)
#undef KALMORA_MIXER_POINTER
};

// Usable only once openMixerLibrary or mixerLibraryOpen said true.
extern const MixerLibrary& mixer;
// The library's file name, read at the opening; tests name one that does
// not exist.
extern const char* mixerLibraryName;

// Fills the table the first time it is asked, on whichever thread; false
// when SDL_mixer or one of its functions is missing, SDL's error saying
// which. Opening the sound device asks first.
bool openMixerLibrary();
// Whether the table is filled, never filling it; when not, SDL's error
// says why.
bool mixerLibraryOpen();
