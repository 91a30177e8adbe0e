// The SDL_mixer calls the game makes, forwarded to the library opened on
// the first of them (support/late_library.h): SDL_mixer brings its codecs
// and their own libraries, none of which the first frame needs. Without the
// library each call fails as the mixer does when it cannot open a device.
#include "SDL_mixer.h"
#include "support/late_library.h"

namespace {
LateLibrary mixer = {"libSDL_mixer-1.2.so.0", {}, {nullptr}, {}};
} // namespace

extern "C" {
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    LATE_FUNCTION(mixer, Mix_OpenAudio);
    return real != nullptr ? real(frequency, format, channels, chunksize) : -1;
}

// Asked before anything else, at start-up: a mixer not loaded is not open,
// and asking must not load it.
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    if (!lateLibraryOpen(mixer))
        return 0;
    LATE_FUNCTION(mixer, Mix_QuerySpec);
    return real != nullptr ? real(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int numchans) {
    LATE_FUNCTION(mixer, Mix_AllocateChannels);
    return real != nullptr ? real(numchans) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    LATE_FUNCTION(mixer, Mix_LoadWAV_RW);
    if (real != nullptr)
        return real(src, freesrc);
    if (src != nullptr && freesrc != 0)
        SDL_RWclose(src);
    return nullptr;
}

Mix_Music* Mix_LoadMUS(const char* file) {
    LATE_FUNCTION(mixer, Mix_LoadMUS);
    return real != nullptr ? real(file) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    LATE_FUNCTION(mixer, Mix_FreeChunk);
    if (real != nullptr)
        real(chunk);
}

void Mix_FreeMusic(Mix_Music* music) {
    LATE_FUNCTION(mixer, Mix_FreeMusic);
    if (real != nullptr)
        real(music);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    LATE_FUNCTION(mixer, Mix_PlayChannelTimed);
    return real != nullptr ? real(channel, chunk, loops, ticks) : -1;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    LATE_FUNCTION(mixer, Mix_PlayMusic);
    return real != nullptr ? real(music, loops) : -1;
}

int Mix_Volume(int channel, int volume) {
    LATE_FUNCTION(mixer, Mix_Volume);
    return real != nullptr ? real(channel, volume) : 0;
}

int Mix_VolumeMusic(int volume) {
    LATE_FUNCTION(mixer, Mix_VolumeMusic);
    return real != nullptr ? real(volume) : 0;
}

int Mix_HaltChannel(int channel) {
    LATE_FUNCTION(mixer, Mix_HaltChannel);
    return real != nullptr ? real(channel) : 0;
}

int Mix_HaltMusic(void) {
    LATE_FUNCTION(mixer, Mix_HaltMusic);
    return real != nullptr ? real() : 0;
}

int Mix_Playing(int channel) {
    LATE_FUNCTION(mixer, Mix_Playing);
    return real != nullptr ? real(channel) : 0;
}

Mix_Chunk* Mix_GetChunk(int channel) {
    LATE_FUNCTION(mixer, Mix_GetChunk);
    return real != nullptr ? real(channel) : nullptr;
}
}
