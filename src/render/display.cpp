#include "render/display.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "SDL.h"
#include "SDL_syswm.h"
#include "render/desktop_scale.h"
#include "render/focus_watch.h"
#include "render/fullscreen_place.h"
#include "render/no_display.h"
#include "support/layout.h"
#include "support/log.h"

int surfaceWidth = 0;
int surfaceHeight = 0;
bool windowDestroyed = false;

namespace {
// The screen's resolution as the desktop has it, asked before the first
// mode is set; 0 when SDL cannot tell. Fullscreen takes the screen at this
// size, so the monitor never switches modes.
int desktopWidth = 0;
int desktopHeight = 0;
// Asked afresh before each fullscreen mode, while the window to be replaced
// is still there to tell which monitor it is on.
FullscreenPlace fullscreenPlace = {false, {0, 0, 0, 0}};
// A window's size, asked likewise before each window: the game's own times
// the desktop's scale.
WindowSize windowSize = {screenWidth, screenHeight};

int sdlAppState() {
    return SDL_GetAppState();
}

// SDL unloads the OpenGL library whenever the video subsystem is shut and
// loads it again for the next window. Mesa's dispatch library, unloaded
// with it, leaves its tables behind each time, so every display rebuild
// would cost memory for good. Holding on to the library SDL has loaded
// makes each rebuild reuse it; nothing is loaded here that SDL did not.
// Taking it again once it is held changes nothing.
void keepGlLibraryLoaded() {
    dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

Uint32 videoFlags(int fullscreen) {
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT;
    if (fullscreen != 0)
        flags |= SDL_FULLSCREEN;
    return flags;
}

// Older SDL 1.2 releases leave current_w unset; the largest fullscreen mode
// stands in for the desktop then.
void askDesktopSize() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
        desktopWidth = info->current_w;
        desktopHeight = info->current_h;
        return;
    }
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL);
    if (modes != nullptr && modes != reinterpret_cast<SDL_Rect**>(-1) && modes[0] != nullptr) {
        desktopWidth = modes[0]->w;
        desktopHeight = modes[0]->h;
    }
}

void findFullscreenPlaceFor(int fullscreen) {
    fullscreenPlace =
        fullscreen != 0 ? findFullscreenPlace() : FullscreenPlace{false, {0, 0, 0, 0}};
}

// Fullscreen asks only when it cannot be had and a window stands in for it.
void findWindowSizeFor(int fullscreen) {
    windowSize = fullscreen == 0 ? askWindowSize() : WindowSize{screenWidth, screenHeight};
}

// Fullscreen on one monitor of several: a borderless window over it, placed
// through the variable both SDL 1.2 libraries read as a new window is made.
// A value the player set is given back afterwards.
SDL_Surface* setOneMonitorMode() {
    const ScreenArea& area = fullscreenPlace.area;
    const char* const players = std::getenv("SDL_VIDEO_WINDOW_POS");
    const std::string kept = players != nullptr ? players : "";
    setenv("SDL_VIDEO_WINDOW_POS", (std::to_string(area.x) + "," + std::to_string(area.y)).c_str(),
           1);
    SDL_Surface* surface =
        SDL_SetVideoMode(area.width, area.height, 0, videoFlags(0) | SDL_NOFRAME);
    if (players != nullptr)
        setenv("SDL_VIDEO_WINDOW_POS", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEO_WINDOW_POS");
    // As SDL's fullscreen does, the pointer stays on the game's monitor.
    if (surface != nullptr)
        SDL_WM_GrabInput(SDL_GRAB_ON);
    return surface;
}

// A window is the game's own size at the desktop's scale; fullscreen is the
// desktop's, when known, or its monitor's on a desktop of several. Either
// way the game's picture is scaled into the surface's letterbox.
SDL_Surface* setVideoMode(int fullscreen) {
    int width = windowSize.width;
    int height = windowSize.height;
    if (fullscreen != 0 && desktopWidth > 0) {
        width = desktopWidth;
        height = desktopHeight;
    }
    SDL_Surface* surface = fullscreen != 0 && fullscreenPlace.oneOfSeveral
                               ? setOneMonitorMode()
                               : SDL_SetVideoMode(width, height, 0, videoFlags(fullscreen));
    if (surface != nullptr) {
        surfaceWidth = surface->w;
        surfaceHeight = surface->h;
    }
    return surface;
}

// A fullscreen the display cannot give may still leave a window, which the
// focus watcher then leaves alone.
SDL_Surface* setVideoModeOrWindow(int fullscreen) {
    SDL_Surface* surface = setVideoMode(fullscreen);
    if (surface == nullptr && fullscreen != 0) {
        focusWatchEnabled = 0;
        windowSize = askWindowSize();
        surface = setVideoMode(0);
    }
    return surface;
}

// Said in the log and on the terminal: without a window the game cannot be
// played, and the player needs to know why it did not appear and what to do.
void reportNoDisplay(const std::string& error) {
    char started[32] = "";
    if (SDL_VideoDriverName(started, sizeof started) == nullptr)
        started[0] = '\0';
    logAndTell(noDisplayMessage(error, started, std::getenv("SDL_VIDEODRIVER"),
                                std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
}

// Xlib ends the process when the connection to the X server breaks, in
// the middle of whatever call found it broken. It breaks when the server
// ends (status 1, as with no display at all) or when another client cut
// the game's connection, as xkill does to close a window (status 0, as
// with a close request); a new connection tells the two apart. Every line
// logged is in the file already, and nothing is saved.
int endOnLostConnection(Display* connection) {
    Display* probe = XOpenDisplay(XDisplayString(connection));
    if (probe != nullptr) {
        XCloseDisplay(probe);
        _exit(0);
    }
    logAndTell("No display: the connection to the X server was lost");
    _exit(1);
}

// Once another program destroyed the window, every request on it fails
// until the game has polled the destruction's event, and Xlib's handler
// would end the game with status 1 on the first. The game ends on that
// event instead (destroysWindow) and does not close the window again;
// other errors go on to the handler there was.
// SDL's handler passes on to the one it found when the mode was set, which
// after a rebuild is this one: the error met again on the way is dropped.
XErrorHandler earlierErrorHandler = nullptr;
bool handlingError = false;

int ignoreGoneWindow(Display* connection, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable || handlingError ||
        earlierErrorHandler == nullptr)
        return 0;
    handlingError = true;
    earlierErrorHandler(connection, error);
    handlingError = false;
    return 0;
}

// Every display, the first and each rebuilt one, comes with a fresh context.
// SDL sets its own handlers of X errors and of a broken connection with
// every mode, which hand over to Xlib's.
void takeUpNewContext() {
    keepGlLibraryLoaded();
    XSetIOErrorHandler(endOnLostConnection);
    const XErrorHandler replaced = XSetErrorHandler(ignoreGoneWindow);
    if (replaced != ignoreGoneWindow)
        earlierErrorHandler = replaced;
    // Events SDL does not handle itself, the window's destruction among
    // them, come through as SDL_SYSWMEVENT.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
} // namespace

int (*readAppState)() = sdlAppState;

Letterbox gameArea() {
    return fitLetterbox(surfaceWidth, surfaceHeight);
}

GamePoint pointerInGame(int x, int y) {
    // Before the first mode is set there is no picture to place it on.
    if (surfaceWidth <= 0 || surfaceHeight <= 0)
        return {x, y};
    return surfaceToGame(gameArea(), x, y);
}

bool destroysWindow(const SDL_Event& event) {
    return event.type == SDL_SYSWMEVENT && event.syswm.msg != nullptr &&
           event.syswm.msg->event.xevent.type == DestroyNotify;
}

bool displayUsable() {
    return SDL_GetVideoSurface() != nullptr;
}

bool initDisplay(const char* caption, int fullscreen) {
    focusState = 0;
    focusWatchEnabled = fullscreen;

    // The mode is set before SDL_Init on purpose: SDL_SetVideoMode starts the
    // video subsystem by itself when it is not running, so the log reports
    // the mode first and SDL_Init then finds the subsystem up. Asking the
    // desktop's size starts it a little earlier, silently; without a
    // display that fails, and setting the mode reports why.
    askDesktopSize();
    findFullscreenPlaceFor(fullscreen);
    findWindowSizeFor(fullscreen);
    if (setVideoModeOrWindow(fullscreen) != nullptr) {
        logStream << "Video initialize OK\n";
    } else {
        const std::string error = SDL_GetError();
        logStream << "Unable to set video " << screenWidth << " " << screenHeight << " " << error
                  << "\n";
        reportNoDisplay(error);
        return false;
    }
    SDL_WM_SetCaption(caption, nullptr);

    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string error = SDL_GetError();
        logStream << "Unable initialize SDL video\n" << error;
    } else {
        logStream << "SDL video initialize OK\n";
    }
    if (displayUsable())
        takeUpNewContext();
    return true;
}

bool resetVideoMode(const char* caption, int fullscreen) {
    focusState = 0;
    focusWatchEnabled = fullscreen;
    // Shut first so the rebuild gets a new window and OpenGL context rather
    // than the old ones reset: it runs when the X server may have dropped
    // the context (focus_watch.h) or to switch between window and
    // fullscreen. Setting the mode starts the subsystem again, as at
    // start-up.
    findFullscreenPlaceFor(fullscreen);
    findWindowSizeFor(fullscreen);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The screen's resolution may have changed since it was last asked.
    askDesktopSize();
    setVideoModeOrWindow(fullscreen);
    SDL_WM_SetCaption(caption, nullptr);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!displayUsable()) {
        const std::string error = SDL_GetError();
        reportNoDisplay(error);
        return false;
    }
    takeUpNewContext();
    return true;
}

bool restingPointer(GamePoint& place) {
    // Without the pointer over the window SDL reports the last place it
    // knew, or none.
    if ((SDL_GetAppState() & SDL_APPMOUSEFOCUS) == 0)
        return false;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    place = pointerInGame(x, y);
    return true;
}
