#include "app/main_loop.h"

#include <cstdlib>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/tick_schedule.h"
#include "render/present.h"

namespace {
const char* const caption = "Kalmora";
}

void startUp(const char* programPath) {
#if defined(__GLIBC__)
    // One heap for all threads. glibc would give the helpers that read the
    // pictures heaps of their own, whose free end it keeps while under its
    // trim threshold (megabytes once large pictures have been through) and
    // which the trim after loading all assets does not shorten.
    mallopt(M_ARENA_MAX, 1);
#endif
    settingsPath = executableDir(programPath) + "opt.dat";
    mediaDir = "media/";
    openLog();
    readSettings();
    configureAudio(0, 0, 128, 128);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Setting up the display keeps this thread busy for most of start-up;
    // the pictures are read meanwhile.
    startReadingPictures();
    initDisplay(caption, 800, 600, fullscreenSetting);
    loadAllAssets();
    screen = "intro";
    overlay = "";
    playMusic(menuMusic);
    nextTick = SDL_GetTicks() + tickLength;
}

void runTick() {
    if (screen == "intro")
        runMenuScreen();
    if (screen == "game")
        runGameScreen();
    if (screen == "gameover")
        runGameOverScreen();
    if (screen == "credits") {
        fadeAlpha += 0.02f;
        runCreditsScreen(fadeAlpha);
    }
    if (screen == "options") {
        fadeAlpha += 0.02f;
        runOptionsScreen(fadeAlpha);
    }
    presentFrame(SDL_GetTicks());
    if (checkFocusRegained() == 1) {
        resetVideoMode(caption, 1);
        loadAllAssets();
    }
}

void runMainLoop() {
    while (running) {
        runTick();
        SDL_Delay(timeUntil(nextTick));
        nextTick += tickLength;
    }
}

void shutDown() {
    SDL_Quit();
}

int runKalmora(int argc, char** argv) {
    startUp(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    runMainLoop();
    shutDown();
    return 0;
}
