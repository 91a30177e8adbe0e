#include "sound/audio_device.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <string>

#include "SDL.h"
#include "SDL_thread.h"
#include "sound/mixer_library.h"
#include "support/log.h"

namespace {
// A sound server may take a moment to answer; past this the log says the
// game plays without it for now, and the pictures' lines go on.
const Uint32 lateAfterMs = 1000;
// A device that is away is tried again this often, so that the sound is
// back within a second or two of its server.
const std::chrono::milliseconds retryEvery(1000);

// What one try at opening the device gave.
struct Opening {
    int subsystem;     // SDL_InitSubSystem's result,
    std::string error; // and SDL's reason when it failed
    int mixer;         // Mix_OpenAudio's result
};

// What the helper thread is asked to do. It opens the device, trying again
// every second until it opens or the main thread says stop; to reopen it
// first closes what is left of a lost device; to close it only closes.
enum class Job { open, reopen, close };

// The device, the main thread's view of it and the one helper at work on
// it. The fields from `guard` on are shared with the helper and read or
// written under the lock; the others are the main thread's.
struct DeviceRecord {
    SoundDevice seen = {SoundDeviceState::closed, false};
    Uint32 openingSince = 0;
    bool beenUp = false; // in this run: a device that comes up again is "back"
    SDL_audiostatus (*status)() = SDL_GetAudioStatus;
    SDL_Thread* helper = nullptr;
    Job job = Job::open;

    std::mutex guard;
    std::condition_variable told;  // the helper's news, or the main thread's stop
    std::atomic<bool> news{false}; // raised under the lock, taken without it
    Opening latest = {0, "", 0};   // the latest try
    bool up = false;
    bool finished = false; // the helper is returning
    bool stop = false;     // try no more
};
DeviceRecord record;

Opening tryOpening() {
    Opening opening = {SDL_InitSubSystem(SDL_INIT_AUDIO), "", 0};
    if (opening.subsystem < 0)
        opening.error = SDL_GetError();
    // SDL_mixer is opened here, on the helper: a missing one fails as a
    // device that cannot be opened does.
    opening.mixer = openMixerLibrary() ? mixer.OpenAudio(44100, AUDIO_S16LSB, 2, 2048) : -1;
    return opening;
}

// Leaves SDL's sound and the mixer as a fresh process has them, so that the
// next opening opens a device. Mix_CloseAudio frees the channels but keeps
// their count, which any channel call would then read: they go first.
// sdl12-compat hands SDL 2 a quit of sound that is not running, and SDL 2
// then shuts its events, those of the window too: only what runs is quit.
void closeDevice() {
    if (mixerLibraryOpen() && mixer.QuerySpec(nullptr, nullptr, nullptr) != 0) {
        mixer.HaltMusic();
        mixer.AllocateChannels(0);
        mixer.CloseAudio();
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int runHelper(void*) {
    if (record.job != Job::open)
        closeDevice();
    bool again = record.job != Job::close;
    while (again) {
        const Opening opening = tryOpening();
        const bool up = opening.mixer == 0;
        if (!up)
            closeDevice();
        std::unique_lock<std::mutex> lock(record.guard);
        record.latest = opening;
        record.up = up;
        record.news = true;
        record.told.notify_all();
        // Without SDL_mixer no try can succeed.
        again = !up && mixerLibraryOpen() &&
                !record.told.wait_for(lock, retryEvery, [] { return record.stop; });
    }
    std::lock_guard<std::mutex> lock(record.guard);
    record.finished = true;
    record.news = true;
    record.told.notify_all();
    return 0;
}

bool startHelper(Job job) {
    record.job = job;
    record.up = record.finished = record.stop = false;
    record.news = false;
    record.helper = SDL_CreateThread(runHelper, nullptr);
    return record.helper != nullptr;
}

// Waits for the helper to return, until the deadline; false when it is
// still at work.
bool joinHelper(std::chrono::steady_clock::time_point deadline) {
    {
        std::unique_lock<std::mutex> lock(record.guard);
        record.stop = true;
        record.told.notify_all();
        if (!record.told.wait_until(lock, deadline, [] { return record.finished; }))
            return false;
    }
    SDL_WaitThread(record.helper, nullptr);
    record.helper = nullptr;
    return true;
}

void logOpening(const Opening& opening) {
    if (opening.subsystem < 0)
        logStream << "Unable initialize SDL audio\n" << opening.error;
    else
        logStream << "SDL audio initialize OK\n";
    logStream << "Mix_open_audio " << opening.mixer << "\n";
}

// sdl12-compat answers SDL_GetAudioStatus from a record of its own, which
// still says "playing" after SDL 2 under it lost the device; SDL 2's own
// answer is the true one. sdl12-compat calls itself 1.2.50 or later; the
// classic library answers truly itself (and SDL 2 may then be loaded by
// one of SDL_mixer's codecs, with no device of its own open).
SDL_audiostatus (*statusOfLibrary())() {
    if (SDL_Linked_Version()->patch < 50)
        return SDL_GetAudioStatus;
    void* const sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    void* const status = sdl2 != nullptr ? dlsym(sdl2, "SDL_GetAudioStatus") : nullptr;
    if (sdl2 != nullptr)
        dlclose(sdl2);
    return status != nullptr ? reinterpret_cast<SDL_audiostatus (*)()>(status) : SDL_GetAudioStatus;
}

// Takes in what the helper told since the last look.
void adoptNews() {
    Opening latest;
    bool up = false;
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(record.guard);
        latest = record.latest;
        up = record.up;
        finished = record.finished;
    }
    // A helper that opened the device is returning too.
    if (finished || up) {
        SDL_WaitThread(record.helper, nullptr);
        record.helper = nullptr;
    }
    if (up) {
        if (record.beenUp)
            logStream << "Sound device back\n";
        else
            logOpening(latest);
        record.beenUp = true;
        record.status = statusOfLibrary();
        record.seen.state = SoundDeviceState::ready;
    } else if (record.seen.state == SoundDeviceState::opening) {
        logOpening(latest);
        record.seen.state = SoundDeviceState::failed;
    }
}
} // namespace

const SoundDevice& soundDevice = record.seen;

void openSoundDevice() {
    record.seen = {SoundDeviceState::opening, false};
    record.openingSince = SDL_GetTicks();
    record.beenUp = false;
    if (!startHelper(Job::open)) {
        logOpening({-1, std::string("no thread for the sound: ") + SDL_GetError(), -1});
        record.seen.state = SoundDeviceState::failed;
    }
}

SoundDevice checkSoundDevice(unsigned waitMs) {
    SoundDevice& seen = record.seen;
    if (seen.state == SoundDeviceState::ready) {
        if (record.status() == SDL_AUDIO_STOPPED) {
            logStream << "Sound device lost: playing silently until it is back\n";
            seen.state = SoundDeviceState::failed;
            startHelper(Job::reopen);
        }
        return seen;
    }
    if (record.helper == nullptr)
        return seen;
    if (seen.state == SoundDeviceState::opening && waitMs > 0) {
        std::unique_lock<std::mutex> lock(record.guard);
        record.told.wait_for(lock, std::chrono::milliseconds(waitMs),
                             [] { return record.news.load(); });
    }
    if (record.news.exchange(false))
        adoptNews();
    if (seen.state == SoundDeviceState::opening && !seen.late &&
        SDL_GetTicks() - record.openingSince >= lateAfterMs) {
        logStream << "Sound device not answering: playing silently until it does\n";
        seen.late = true;
    }
    return seen;
}

bool closeSoundDevice(unsigned boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    if (record.helper != nullptr) {
        if (!joinHelper(deadline))
            return false;
        if (record.up)
            record.seen.state = SoundDeviceState::ready;
    }
    // A device never opened, or whose tries all failed, holds nothing: each
    // failed try closed after itself, and SDL_Quit shuts the rest.
    const bool open = record.seen.state == SoundDeviceState::ready;
    record.seen = {SoundDeviceState::closed, false};
    if (!open)
        return true;
    return startHelper(Job::close) && joinHelper(deadline);
}
