#include "app/input.h"

#include "app/app_state.h"
#include "render/display.h"
#include "render/present.h"

namespace {
// SDL reports the pointer on the whole surface (the whole screen in
// fullscreen, the scaled window on a scaled desktop), while the game lays
// out and hit-tests in its own 800x600 pixels.
template <typename MouseEvent> void placeInGame(MouseEvent& event) {
    const GamePoint point = pointerInGame(event.x, event.y);
    event.x = static_cast<Uint16>(point.x);
    event.y = static_cast<Uint16>(point.y);
}

// Window-system events are SDL's way of telling of the window's destruction
// by another program; nothing else in them concerns the game. They are taken
// here and never reach a screen, for sdl12-compat passes every X event on
// this way, one behind each motion, and would fill the queue with them.
void takeWindowSystemEvent(const SDL_Event& event) {
    if (destroysWindow(event)) {
        windowDestroyed = true;
        running = false;
    }
}

bool pollGameEvent(SDL_Event& event) {
    while (SDL_PollEvent(&event) != 0) {
        if (event.type != SDL_SYSWMEVENT)
            return true;
        takeWindowSystemEvent(event);
    }
    return false;
}
} // namespace

// Every poll of every screen comes through here, so no uncovering of the
// window goes unseen, and no pointer position reaches a screen unmapped.
bool pollEvent() {
    if (!pollGameEvent(lastEvent))
        return false;
    if (lastEvent.type == SDL_VIDEOEXPOSE || lastEvent.type == SDL_ACTIVEEVENT)
        invalidateWindow();
    // SDL 1.2 queues at most 128 events and drops what arrives while the
    // queue is full: one poll per tick for every motion event of a quick
    // sweep let it fill, and the click that ended the sweep was lost. So the
    // motion queued directly behind a motion event is taken with it and only
    // the latest position kept; whatever is not motion waits its turn.
    SDL_Event next;
    while (lastEvent.type == SDL_MOUSEMOTION &&
           SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 1) {
        if (next.type == SDL_SYSWMEVENT &&
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_SYSWMEVENTMASK) == 1)
            takeWindowSystemEvent(next);
        else if (next.type == SDL_MOUSEMOTION &&
                 SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) == 1)
            lastEvent = next;
        else
            break;
    }
    if (lastEvent.type == SDL_MOUSEMOTION)
        placeInGame(lastEvent.motion);
    if (lastEvent.type == SDL_MOUSEBUTTONDOWN || lastEvent.type == SDL_MOUSEBUTTONUP)
        placeInGame(lastEvent.button);
    return true;
}

bool isLeftPress(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
}

bool pollClick() {
    if (!pollEvent())
        return false;
    if (lastEvent.type == SDL_QUIT)
        running = false;
    if (lastEvent.type == SDL_MOUSEMOTION) {
        mouseX = lastEvent.motion.x;
        mouseY = lastEvent.motion.y;
    }
    return isLeftPress(lastEvent);
}

void takePointerPlace() {
    GamePoint place = {0, 0};
    if (!restingPointer(place))
        return;
    mouseX = place.x;
    mouseY = place.y;
}
