#include "app/main_loop.h"

#include <cstdlib>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "SDL.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/tick_schedule.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "sound/sound.h"
#include "support/layout.h"
#include "support/log.h"
#include "support/paths.h"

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
    initDisplay(windowCaption, windowWidth, windowHeight, fullscreenSetting);
    openAudio();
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
    // Without a video surface SDL 1.2 crashes on a swap; the game then runs
    // on unseen, as it would with a display that cannot show anything.
    if (displayUsable())
        SDL_GL_SwapBuffers();
    if (checkFocusRegained() == 1) {
        resetVideoMode(windowCaption, 1);
        loadAllAssets();
    }
}

void runMainLoop() {
    while (running) {
        runTick();
        SDL_Delay(scheduleNextTick(nextTick));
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
