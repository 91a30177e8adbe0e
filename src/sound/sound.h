// Music tracks and sound effects over the mixer. Every effect plays once on
// channel 0, so a new effect cuts off the one sounding; every track loops
// without end and only one plays at a time.
#pragma once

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
// SDL_mixer's style, and that sound stays silent.
void loadMusic(MusicTrack& track, const std::string& folder, const char* file);
// Loads one effect on this thread. The catalogue loads in two halves
// (below) and no screen loads an effect by itself; kept as the plain form
// of the sound kit's interface, which the benchmarks time.
void loadSound(SoundEffect& effect, const std::string& folder, const char* file);
// loadSound in two halves. Decoding needs the mixer open but touches no
// shared state, so another thread may do it; adopting logs and replaces
// the effect's chunk, and belongs to the thread that plays.
struct DecodedEffect {
    Mix_Chunk* chunk;  // null when the file could not be decoded,
    std::string error; // and then SDL's reason
};
DecodedEffect decodeSound(const std::string& folder, const char* file);
void adoptSound(SoundEffect& effect, const char* file, const DecodedEffect& decoded);
// Frees a decoded effect that is not to be adopted.
void freeDecodedSound(DecodedEffect& decoded);
// Plays the track, or, while the sound device is away, keeps it for
// resumeMusic.
void playMusic(MusicTrack& track);
// Stops the one music stream, whichever track is playing.
void haltMusic(MusicTrack& track);
// Plays again the track last played and not halted: for a sound device
// that came back, once the tracks are loaded again for it.
void resumeMusic();
void playSound(SoundEffect& effect, int channel, int loops);
// Stops the channel, whatever effect sounds on it.
void haltSound(SoundEffect& effect, int channel);
