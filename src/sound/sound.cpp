#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "SDL.h"
#include "sound/audio_device.h"
#include "sound/effect_length.h"
#include "sound/mixer_library.h"
#include "sound/vorbis_header.h"
#include "support/log.h"
#include "support/paths.h"
#include "support/regular_file.h"

int musicDisabled = 0;
int soundDisabled = 0;
int musicVolume = 0;
int soundVolume = 0;

namespace {
// A reload must not cut a track or an effect that is sounding, yet the
// handles it replaces should not pile up over many display rebuilds. So a
// replaced handle is freed at once when it is silent, and otherwise parked
// here until it falls silent.
Mix_Music* playingMusic = nullptr;
// The track playMusic was last asked for and haltMusic was not, whether the
// device played it or not: a device that comes up plays it.
MusicTrack* wantedMusic = nullptr;
// Which of the device's openings the sound slots were last loaded for (0:
// none was up), or -1 before their first loading.
long slotsLoadedFor = -1;
// The opening the loading of the slots under way began for: when the
// device came up again meanwhile, followSoundDevice loaded them all afresh
// and the loading has nothing left to do.
long slotsLoadingFor = -1;
std::vector<Mix_Music*> retiredMusic;
// What each loaded track plays from: the mixer streams a track from memory
// for as long as it lives, so its bytes and the stream over them go with it.
struct MusicBytes {
    std::unique_ptr<const std::string> bytes;
    SDL_RWops* stream;
};
// Never destroyed: the mixer is not closed at exit, and may still be
// playing a track while the game's statics are torn down.
std::map<Mix_Music*, MusicBytes>& musicBytes = *new std::map<Mix_Music*, MusicBytes>;

void freeMusic(Mix_Music* music) {
    mixer.FreeMusic(music);
    const auto held = musicBytes.find(music);
    if (held == musicBytes.end())
        return;
    SDL_RWclose(held->second.stream);
    musicBytes.erase(held);
}
std::vector<Mix_Chunk*> retiredChunks;

// Whether anything may reach the mixer now; when not, SDL's error says
// why. While a helper opens or closes the device, SDL_mixer is being set
// up or torn down under it; and without SDL_mixer the game plays
// silently, as without a device. A closed device has no helper at work:
// the mixer, never opened or closed at exit, answers each call as a mixer
// not open does, which is harmless.
bool mixerReady() {
    if (!mixerLibraryOpen())
        return false;
    const SoundDeviceState state = soundDevice.state;
    if (state == SoundDeviceState::ready || state == SoundDeviceState::closed)
        return true;
    SDL_SetError("Audio device hasn't been opened");
    return false;
}

bool chunkSounding(Mix_Chunk* chunk) {
    for (int channel = 0; channel < mixer.AllocateChannels(-1); ++channel) {
        if (mixer.Playing(channel) && mixer.GetChunk(channel) == chunk)
            return true;
    }
    return false;
}

void freeSilentRetirees() {
    if (!mixerReady())
        return;
    retiredMusic.erase(std::remove_if(retiredMusic.begin(), retiredMusic.end(),
                                      [](Mix_Music* music) {
                                          if (music == playingMusic)
                                              return false;
                                          freeMusic(music);
                                          return true;
                                      }),
                       retiredMusic.end());
    retiredChunks.erase(std::remove_if(retiredChunks.begin(), retiredChunks.end(),
                                       [](Mix_Chunk* chunk) {
                                           if (chunkSounding(chunk))
                                               return false;
                                           mixer.FreeChunk(chunk);
                                           return true;
                                       }),
                        retiredChunks.end());
}

void retireMusic(Mix_Music* music) {
    if (music != nullptr)
        retiredMusic.push_back(music);
    freeSilentRetirees();
}

void retireChunk(Mix_Chunk* chunk) {
    if (chunk != nullptr)
        retiredChunks.push_back(chunk);
    freeSilentRetirees();
}
} // namespace

void configureAudio(int noMusic, int noSound, int volumeOfMusic, int volumeOfSound) {
    musicDisabled = noMusic;
    soundDisabled = noSound;
    musicVolume = volumeOfMusic;
    soundVolume = volumeOfSound;
    // Before the mixer is open there is nothing to halt: ask first.
    if (mixerReady() && mixer.QuerySpec(nullptr, nullptr, nullptr) != 0)
        mixer.HaltChannel(-1);
}

namespace {
// The bytes of the sound file open on fd, read at once, when it holds no
// more than `largest`; else only its head, enough to judge its format.
std::string readSoundFile(int fd, int64_t size, int64_t largest) {
    return readAt(fd, 0, static_cast<std::size_t>(size <= largest ? size : 512));
}

// Why the file beginning with `head` is not handed to the mixer, or "" when
// it may be: it must begin with an Ogg Vorbis stream the mixer converts
// sanely.
std::string refusalOfFile(const std::string& head, const char* otherFormat) {
    const VorbisHeader header = readFirstVorbisPage(head);
    return header.found ? vorbisRefusal(header) : otherFormat;
}

// Hands the mixer the track in `bytes`, which it keeps for the track's life.
Mix_Music* playableMusic(std::string bytes) {
    MusicBytes held{std::make_unique<const std::string>(std::move(bytes)), nullptr};
    held.stream = SDL_RWFromConstMem(held.bytes->data(), static_cast<int>(held.bytes->size()));
    if (held.stream == nullptr)
        return nullptr;
    Mix_Music* music = mixer.LoadMUS_RW(held.stream);
    if (music == nullptr) {
        SDL_RWclose(held.stream);
        return nullptr;
    }
    musicBytes[music] = std::move(held);
    return music;
}
} // namespace

void loadMusic(MusicTrack& track, const std::string& folder, const char* file) {
    Mix_Music* replaced = track.handle;
    const std::string path = filePath(folder, file);
    track.handle = nullptr;
    track.file = file;
    // Anything but a regular file reads as missing, with SDL_mixer's words.
    const int fd = openRegularFile(path);
    std::string refusal = "Couldn't open '" + path + "'";
    std::string bytes;
    if (fd >= 0) {
        const int64_t size = fileSize(fd);
        bytes = readSoundFile(fd, size, largestMusicBytes);
        close(fd);
        refusal = refusalOfFile(bytes, "Unrecognized music format");
        if (refusal.empty() && size > largestMusicBytes)
            refusal =
                "Music file too large: more than " + std::to_string(largestMusicBytes) + " bytes";
    }
    if (!refusal.empty())
        SDL_SetError("%s", refusal.c_str());
    else if (mixerReady())
        track.handle = playableMusic(std::move(bytes));
    if (track.handle != nullptr) {
        logStream << "Mix_LoadMUS " << file << " OK\n";
    } else {
        const std::string error = SDL_GetError();
        logStream << "Mix_LoadMUS " << file << " " << error << "\n";
    }
    retireMusic(replaced);
}

void loadSound(SoundEffect& effect, const std::string& folder, const char* file) {
    Mix_Chunk* replaced = effect.handle;
    effect.handle = nullptr;
    const std::string path = filePath(folder, file);
    const int fd = openRegularFile(path);
    if (fd < 0) {
        // Anything but a regular file goes to the decoder as a missing one
        // does, as no stream, and fails with the same words.
        if (mixerReady())
            mixer.LoadWAV_RW(nullptr, 1);
    } else {
        const int64_t size = fileSize(fd);
        const std::string bytes = readSoundFile(fd, size, largestEffectBytes);
        close(fd);
        std::string reason = refusalOfFile(bytes, "Unrecognized sound file type");
        if (reason.empty() &&
            (size > largestEffectBytes || decodedEffectBytes(bytes) > largestEffectBytes))
            reason = "Sound effect too long: more than " + std::to_string(largestEffectBytes) +
                     " bytes once decoded";
        if (!reason.empty())
            SDL_SetError("%s", reason.c_str());
        else if (mixerReady())
            effect.handle = mixer.LoadWAV_RW(
                SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
    if (effect.handle != nullptr) {
        logStream << "Mix_LoadWAV " << file << " OK\n";
    } else {
        const std::string error = SDL_GetError();
        logStream << "Mix_LoadWAV " << file << " " << error << "\n";
    }
    retireChunk(replaced);
}

int soundSlotCount(const SoundSlots& slots) {
    return slots.musicCount + slots.effectCount;
}

void loadSoundSlot(const SoundSlots& slots, const std::string& folder, int index) {
    if (index == 0) {
        const SoundDevice device = askSoundDevice(0);
        slotsLoadedFor =
            device.state == SoundDeviceState::ready ? static_cast<long>(device.openings) : 0;
        slotsLoadingFor = slotsLoadedFor;
    }
    if (slotsLoadedFor != slotsLoadingFor)
        return;
    if (index < slots.musicCount)
        loadMusic(*slots.music[index].track, folder, slots.music[index].file);
    else
        loadSound(*slots.effects[index - slots.musicCount].effect, folder,
                  slots.effects[index - slots.musicCount].file);
}

void playMusic(MusicTrack& track) {
    if (!mixerReady()) {
        wantedMusic = &track;
        return;
    }
    if (musicDisabled == 0) {
        // Starting a track replaces whatever music is playing; a track
        // without a handle is refused and the old music plays on.
        if (mixer.PlayMusic(track.handle, -1) == 0) {
            playingMusic = track.handle;
            wantedMusic = &track;
            freeSilentRetirees();
        }
    }
    mixer.VolumeMusic(musicVolume);
}

// The track is not read: SDL_mixer has one music stream, and halting stops
// whatever plays on it. The parameter mirrors playMusic.
void haltMusic(MusicTrack&) {
    wantedMusic = nullptr;
    if (!mixerReady())
        return;
    mixer.HaltMusic();
    playingMusic = nullptr;
    freeSilentRetirees();
}

void playSound(SoundEffect& effect, int channel, int loops) {
    if (!mixerReady())
        return;
    if (soundDisabled == 0)
        mixer.PlayChannelTimed(channel, effect.handle, loops, -1);
    mixer.Volume(channel, soundVolume);
}

// The effect is not read: the channel is halted whatever sounds on it. The
// parameter mirrors playSound.
void haltSound(SoundEffect&, int channel) {
    if (!mixerReady())
        return;
    mixer.HaltChannel(channel);
}

void followSoundDevice(const SoundSlots& slots, const std::string& folder) {
    const SoundDevice device = askSoundDevice(0);
    if (device.state != SoundDeviceState::ready || slotsLoadedFor < 0 ||
        slotsLoadedFor == static_cast<long>(device.openings))
        return;
    slotsLoadedFor = static_cast<long>(device.openings);
    for (int i = 0; i < slots.musicCount; ++i) {
        const MusicTrack& track = *slots.music[i].track;
        const std::string file = track.file.empty() ? slots.music[i].file : track.file;
        loadMusic(*slots.music[i].track, folder, file.c_str());
    }
    for (int i = 0; i < slots.effectCount; ++i)
        loadSound(*slots.effects[i].effect, folder, slots.effects[i].file);
    if (wantedMusic != nullptr)
        playMusic(*wantedMusic);
}
