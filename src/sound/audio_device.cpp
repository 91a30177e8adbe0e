#include "sound/audio_device.h"

#include <atomic>
#include <string>

#include "SDL.h"
#include "SDL_thread.h"
#include "sound/sound.h"
#include "support/log.h"

namespace {
// A sound server may take a moment to answer; past this the log says the
// game plays without it for now, and the pictures' lines go on.
const Uint32 lateAfterMs = 1000;

// Written by the helper before it raises `done`, read by the main thread
// only after seeing it raised.
AudioOpening opening;
std::atomic<bool> openingDone{false};
bool openingStarted = false;
bool adopted = false;
bool saidLate = false;
Uint32 startedAt = 0;
SDL_Thread* opener = nullptr;

std::atomic<bool> closingDone{false};

int openOnHelper(void*) {
    opening = openAudioDevice();
    openingDone.store(true);
    return 0;
}

int closeOnHelper(void*) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    closingDone.store(true);
    return 0;
}

// Waits for flag until the deadline; true when it was raised.
bool waitUntil(const std::atomic<bool>& flag, Uint32 deadline) {
    while (!flag.load() && static_cast<Sint32>(deadline - SDL_GetTicks()) > 0)
        SDL_Delay(2);
    return flag.load();
}
} // namespace

void startOpeningAudio() {
    openingDone.store(false);
    closingDone.store(false);
    adopted = saidLate = false;
    openingStarted = true;
    startedAt = SDL_GetTicks();
    opener = SDL_CreateThread(openOnHelper, nullptr);
    if (opener == nullptr) {
        opening = {-1, std::string("no thread for the sound: ") + SDL_GetError(), -1};
        openingDone.store(true);
    }
}

AudioState pollAudio() {
    if (adopted || !openingStarted)
        return audioOpened;
    if (openingDone.load()) {
        if (opener != nullptr)
            SDL_WaitThread(opener, nullptr);
        opener = nullptr;
        adopted = true;
        logAudioOpening(opening);
        return audioOpened;
    }
    if (!saidLate && SDL_GetTicks() - startedAt < lateAfterMs)
        return audioOpening;
    if (!saidLate)
        logStream << "Sound device not answering: playing silently until it does\n";
    saidLate = true;
    return audioLate;
}

AudioState waitForAudio() {
    AudioState state = pollAudio();
    for (; state == audioOpening; state = pollAudio())
        SDL_Delay(2);
    return state;
}

AudioState stopWaitingForAudio() {
    const AudioState state = pollAudio();
    if (state != audioOpening)
        return state;
    startedAt = SDL_GetTicks() - lateAfterMs;
    return pollAudio();
}

bool audioBusy() {
    return openingStarted && !adopted;
}

bool closeAudio(unsigned boundMs) {
    const Uint32 deadline = SDL_GetTicks() + boundMs;
    if (openingStarted && !waitUntil(openingDone, deadline))
        return false;
    // Nothing was opened by hand: SDL_Quit shuts whatever it started.
    if (!openingStarted)
        return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        return true;
    SDL_Thread* closer = SDL_CreateThread(closeOnHelper, nullptr);
    if (closer == nullptr || !waitUntil(closingDone, deadline))
        return false;
    SDL_WaitThread(closer, nullptr);
    openingStarted = adopted = false;
    return true;
}
