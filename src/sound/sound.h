// Music tracks and sound effects over the mixer. Every effect plays once on
// channel 0, so a new effect cuts off the one sounding; every track loops
// without end and only one plays at a time.
#pragma once

#include <cstdint>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

struct MusicTrack {
    _Mix_Music* handle; // null before the first load and after a failed one
    std::string file;   // the file of the latest load, failed or not
};

struct SoundEffect {
    Mix_Chunk* handle;
};

extern int musicDisabled;
extern int soundDisabled;
extern int musicVolume; // 0..128
extern int soundVolume;

void configureAudio(int noMusic, int noSound, int volumeOfMusic, int volumeOfSound);
// Music and effects are handed to the mixer only as Ogg Vorbis at 8 to
// 192 kHz, in one or two channels; anything else fails with a line in
// SDL_mixer's style, and that sound stays silent. Each file is read with
// one read, a track whole into memory, where it plays from: a track file
// larger than this is refused (the effects' bound is in effect_length.h).
const int64_t largestMusicBytes = 16 << 20;
void loadMusic(MusicTrack& track, const std::string& folder, const char* file);
void loadSound(SoundEffect& effect, const std::string& folder, const char* file);

// A track or an effect of the game's, with the file it is loaded from.
struct MusicSlot {
    MusicTrack* track;
    const char* file;
};
struct EffectSlot {
    SoundEffect* effect;
    const char* file;
};
// Every track and effect of the game: they are loaded as one set.
struct SoundSlots {
    const MusicSlot* music;
    int musicCount;
    const EffectSlot* effects;
    int effectCount;
};
// Loads the slots a sound at a time, so that a slow disk costs a frame per
// file: the tracks are numbered first, then the effects, and number 0
// begins a loading of them all. Each loads from its slot's file for the
// sound device as it is now: while there is none, it fails with its line.
// Once followSoundDevice has loaded them all afresh, the rest is skipped.
int soundSlotCount(const SoundSlots& slots);
void loadSoundSlot(const SoundSlots& slots, const std::string& folder, int index);
// Once a tick: asks the sound device and, when it came up since the slots
// were last loaded (lost and back, or found after start-up; it may play
// another format than they were loaded for), loads them afresh, each track
// from the file it held, and plays again the music the screen had. Before
// the slots' first loading there is nothing to load afresh.
void followSoundDevice(const SoundSlots& slots, const std::string& folder);

// Plays the track, or, while the sound device is away, keeps it for when
// the device comes up.
void playMusic(MusicTrack& track);
// Stops the one music stream, whichever track is playing.
void haltMusic(MusicTrack& track);
void playSound(SoundEffect& effect, int channel, int loops);
// Stops the channel, whatever effect sounds on it.
void haltSound(SoundEffect& effect, int channel);
