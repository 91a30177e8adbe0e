// The SDL_mixer functions the game calls, reached through a table filled
// when the sound device is opened (support/late_library.h): SDL_mixer
// brings its codecs and their own libraries, none of which the first frame
// needs. mixer.PlayMusic stands for Mix_PlayMusic, and so on.
#pragma once

#include "SDL_mixer.h"
#include "support/late_library.h"

#define KALMORA_MIXER_FUNCTIONS(F)                                                                 \
    F(Mix_, OpenAudio)                                                                             \
    F(Mix_, CloseAudio)                                                                            \
    F(Mix_, QuerySpec)                                                                             \
    F(Mix_, AllocateChannels)                                                                      \
    F(Mix_, LoadWAV_RW)                                                                            \
    F(Mix_, LoadMUS_RW)                                                                            \
    F(Mix_, FreeChunk)                                                                             \
    F(Mix_, FreeMusic)                                                                             \
    F(Mix_, PlayChannelTimed)                                                                      \
    F(Mix_, PlayMusic)                                                                             \
    F(Mix_, Volume)                                                                                \
    F(Mix_, VolumeMusic)                                                                           \
    F(Mix_, HaltChannel)                                                                           \
    F(Mix_, HaltMusic)                                                                             \
    F(Mix_, Playing)                                                                               \
    F(Mix_, GetChunk)

struct MixerLibrary {
    KALMORA_LATE_TABLE(KALMORA_MIXER_FUNCTIONS)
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
