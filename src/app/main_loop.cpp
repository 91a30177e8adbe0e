#include "app/main_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "SDL.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/process_setup.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/stop_request.h"
#include "app/tick_schedule.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/present.h"
#include "render/screen_depth.h"
#include "render/screen_watch.h"
#include "sound/audio_device.h"
#include "sound/sound.h"
#include "support/layout.h"
#include "support/log.h"
#include "support/paths.h"

namespace {
// Closing the sound device at exit waits no longer than this.
const unsigned audioClosingMs = 300;

// Once the sounds are in: the sound device may have answered late, when
// the player was already in a game.
void startMenuTune() {
    playMusic(screen == gameScreen ? gameMusic : menuMusic);
}

bool gameGoesOn() {
    return running && stopSignalled == 0 && displayUsable();
}

// The loading moves one step a frame, after the frame is shown, rather
// than a step a tick: a step may take as long as a read from a slow disk
// (a network file system, a USB stick), during which ticks fall due, and
// those run back to back before the next paint; loading on each of them
// would hold the picture, the item lit under the pointer among it, for as
// many steps as ticks.
bool presentAndLoad() {
    markWaiting("the X server to take a frame");
    const bool shown = presentFrame();
    markWaiting(nullptr);
    if (gameGoesOn())
        loadNextAsset();
    return shown;
}
} // namespace

bool (*presentFrame)() = presentDisplayList;

bool startUp(const char* programPath) {
    const bool threads = prepareProcess();
    catchStopSignals();
    locateFiles(programPath);
    mediaDir = "media/";
    // The longest of the game's own names in its folder: a media file, or
    // a temporary opt.dat with a process number of up to ten digits.
    const std::size_t longestName =
        std::max(mediaDir.size() + longestMediaName(), std::strlen("opt.dat.tmp.") + 10);
    const std::string refusal = refusalOfFolder(baseDir, longestName);
    if (!refusal.empty()) {
        std::fprintf(stderr, "kalmora: %s\n", refusal.c_str());
        return false;
    }
    openLog();
    if (!threads)
        logStream << "No threads can be made: everything runs on one\n";
    // Without its media the game could show nothing but a black window.
    const std::string mediaProblem = mediaFolderProblem(baseDir + mediaDir);
    if (!mediaProblem.empty()) {
        logAndTell(mediaProblem + ". The game plays from the folder that holds its media: start " +
                   "it with kalmora or ~/.local/bin/kalmora once installed, or with bash " +
                   "scripts/play.sh in its source folder (a link to the executable works, a " +
                   "copy does not)");
        return false;
    }
    markWaiting("the X server to tell the screen's colour depth and size");
    const ScreenAsked asked = askScreen();
    markWaiting(nullptr);
    const std::string refusals[] = {refusalOfAddressSpace(asked.pixels), refusalOfStackLimit(),
                                    refusalOfFileLimit(), refusalOfScreenDepth(asked.depth)};
    for (const std::string& reason : refusals) {
        if (reason.empty())
            continue;
        logAndTell(reason);
        return false;
    }
    useDefaultSettings();
    readSettings();
    removeLeftoverTemporaries();
    warnIfSettingsCannotBeKept();
    configureAudio(0, 0, 128, 128);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The menu's pictures are read only once the display is up: read while
    // the OpenGL driver loads, they slowed its loading by more than they
    // took.
    markWaiting("the X server to open the window");
    const bool displayed = initDisplay(windowCaption, fullscreenSetting);
    if (displayed && displayUsable())
        displayRebuilt();
    markWaiting(nullptr);
    if (!displayed)
        return false;
    takePointerPlace();
    prepareDrawing();
    screen = menuScreen;
    overlay = noOverlay;
    // The menu goes up as soon as its own pictures are in; the mixer opens
    // after it, and the rest of the assets load a step a frame.
    startLoadingAssets(startMenuTune);
    drawMenuBackdrop();
    presentFrame();
    openSoundDevice();
    return true;
}

bool rebuildDisplay(int fullscreen) {
    markWaiting("the X server to rebuild the window");
    const bool rebuilt = resetVideoMode(windowCaption, fullscreen);
    if (rebuilt)
        displayRebuilt();
    markWaiting(nullptr);
    if (!rebuilt)
        return false;
    loadAllAssets();
    takePointerPlace();
    return true;
}

void runTick() {
    if (screen == menuScreen)
        runMenuScreen();
    if (screen == gameScreen)
        runGameScreen();
    if (screen == gameOverScreen)
        runGameOverScreen();
    if (screen == creditsScreen)
        runCreditsScreen(stepFadeIn());
    if (screen == optionsScreen)
        runOptionsScreen(stepFadeIn());
    followSoundDevice(catalogueSounds, mediaDir);
    if (checkFocusRegained() == 1 || checkScreenChanged())
        rebuildDisplay(1);
}

void runMainLoop() {
    runAtFixedRate(runTick, presentAndLoad, gameGoesOn);
}

bool shutDown() {
    // A sound server that stopped answering holds the device's close for
    // as long as it likes; the game ends without it.
    markWaiting("the sound device to close");
    if (!closeSoundDevice(audioClosingMs))
        return false;
    // sdl12-compat would ask the server to destroy a window that another
    // program destroyed already, and Xlib answers the refusal by ending the
    // process with status 1. The sound is shut; exit takes the rest.
    markWaiting("the X server to close the window");
    if (!windowDestroyed)
        SDL_Quit();
    markWaiting(nullptr);
    return true;
}

int runKalmora(int argc, char** argv) {
    const std::string executable = runningExecutable(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    const bool started = startUp(executable.c_str());
    if (started)
        runMainLoop();
    // The log names every asset, however soon the player leaves: what the
    // loading had not reached is named as not read.
    if (started && displayUsable())
        finishLoadingAssets();
    // A display lost in a rebuild ends the game as one never had does.
    const int status = started && displayUsable() ? 0 : 1;
    if (!shutDown()) {
        // A thread stays inside SDL's sound: whatever exit would run may
        // wait on it. Everything the game keeps is written already.
        logStream.flush();
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}
