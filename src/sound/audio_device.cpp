#include "sound/audio_device.h"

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

// What a helper thread is started for. It opens the device, trying again
// every second until it opens or the main thread says stop; to reopen it
// first closes what is left of a lost device; to close it only closes.
enum class Job { open, reopen, close };

// The device, the main thread's view of it and the one helper at work on
// it. Its rules:
// - `seen`, `openingSince`, `status` and `helper` are the main thread's
//   alone; `seen` changes only in checkSoundDevice, openSoundDevice and
//   closeSoundDevice.
// - The fields from `guard` on are shared with the helper and read or
//   written under the lock only.
// - One helper at a time: `helper` is set from its start until the main
//   thread has waited for it, and a new one starts only after that.
// - The helper sets `news` and wakes `told` after every try and as it
//   returns; the main thread takes the news, clearing it, in
//   checkSoundDevice. `stop`, set by the main thread, wakes it too.
// - `job` is set before the helper starts and not changed while it runs.
// - `done` is the helper's last word: it opened the device, was told to
//   stop, had no SDL_mixer or closed the device; it touches nothing after.
//   A try that opened the device is told with `done` under the same lock,
//   so the main thread never sees an open device with the helper still at
//   work on it.
struct DeviceRecord {
    SoundDevice seen = {SoundDeviceState::closed, false, 0};
    Uint32 openingSince = 0;
    SDL_audiostatus (*status)() = SDL_GetAudioStatus;
    SDL_Thread* helper = nullptr;

    std::mutex guard;
    std::condition_variable told;
    Job job = Job::open;
    Opening latest = {0, "", -1}; // the latest try; -1 before the first
    bool news = false;
    bool done = false;
    bool stop = false; // try no more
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
    std::unique_lock<std::mutex> lock(record.guard);
    const Job job = record.job;
    bool tryAgain = job != Job::close;
    if (job != Job::open) {
        lock.unlock();
        closeDevice();
        lock.lock();
    }
    while (tryAgain) {
        lock.unlock();
        const Opening opening = tryOpening();
        if (opening.mixer != 0)
            closeDevice();
        lock.lock();
        record.latest = opening;
        // A try that opened the device is the last; without SDL_mixer none
        // can succeed.
        tryAgain = opening.mixer != 0 && mixerLibraryOpen();
        if (tryAgain) {
            record.news = true;
            record.told.notify_all();
            tryAgain = !record.told.wait_for(lock, retryEvery, [] { return record.stop; });
        }
    }
    record.done = true;
    record.news = true;
    record.told.notify_all();
    return 0;
}

// False, with SDL's reason, when no thread could be started.
bool startHelper(Job job) {
    {
        std::lock_guard<std::mutex> lock(record.guard);
        record.job = job;
        record.latest = {0, "", -1};
        record.news = record.done = record.stop = false;
    }
    record.helper = SDL_CreateThread(runHelper, nullptr);
    return record.helper != nullptr;
}

// Waits for the helper to return, until the deadline; false when it is
// still at work. `opened` then says whether its latest try opened the
// device.
bool joinHelper(std::chrono::steady_clock::time_point deadline, bool& opened) {
    {
        std::unique_lock<std::mutex> lock(record.guard);
        record.stop = true;
        record.told.notify_all();
        if (!record.told.wait_until(lock, deadline, [] { return record.done; }))
            return false;
        opened = record.latest.mixer == 0;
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

// Takes in what the helper told: its latest try, and whether it is done.
void adoptNews(const Opening& latest, bool done) {
    if (done) {
        SDL_WaitThread(record.helper, nullptr);
        record.helper = nullptr;
    }
    SoundDevice& seen = record.seen;
    if (latest.mixer == 0) {
        if (seen.openings > 0)
            logStream << "Sound device back\n";
        else
            logOpening(latest);
        ++seen.openings;
        record.status = statusOfLibrary();
        seen.state = SoundDeviceState::ready;
    } else if (seen.state == SoundDeviceState::opening) {
        logOpening(latest);
        seen.state = SoundDeviceState::failed;
    }
}
} // namespace

const SoundDevice& soundDevice = record.seen;
SoundDevice (*askSoundDevice)(unsigned waitMs) = checkSoundDevice;

bool soundDeviceLogged(const SoundDevice& device) {
    return device.state != SoundDeviceState::opening || device.late;
}

void openSoundDevice() {
    record.seen = {SoundDeviceState::opening, false, 0};
    record.openingSince = SDL_GetTicks();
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
            // Without a helper nothing tries again: the game stays silent.
            if (!startHelper(Job::reopen))
                logStream << "Sound device not tried again: no thread for it: " << SDL_GetError()
                          << "\n";
        }
        return seen;
    }
    if (record.helper == nullptr)
        return seen;
    bool news = false;
    Opening latest;
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(record.guard);
        if (seen.state == SoundDeviceState::opening && waitMs > 0)
            record.told.wait_for(lock, std::chrono::milliseconds(waitMs),
                                 [] { return record.news; });
        news = record.news;
        latest = record.latest;
        done = record.done;
        record.news = false;
    }
    if (news)
        adoptNews(latest, done);
    if (seen.state == SoundDeviceState::opening && !seen.late &&
        SDL_GetTicks() - record.openingSince >= lateAfterMs) {
        logStream << "Sound device not answering: playing silently until it does\n";
        seen.late = true;
    }
    return seen;
}

bool closeSoundDevice(unsigned boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    bool open = record.seen.state == SoundDeviceState::ready;
    if (record.helper != nullptr && !joinHelper(deadline, open))
        return false;
    // A device never opened, or whose tries all failed, holds nothing: each
    // failed try closed after itself, and SDL_Quit shuts the rest.
    record.seen = {SoundDeviceState::closed, false, 0};
    if (!open)
        return true;
    bool closed = false;
    return startHelper(Job::close) && joinHelper(deadline, closed);
}
