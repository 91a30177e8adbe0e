/*
 * Builds each SDL event by hand from a zeroed record and queues it through pushEvent, which aborts
 * on refusal. The Point overloads forward to the coordinate ones, so cellCentre's result can be
 * passed straight in.
 */
#include "events.h"

#include <cstdio>
#include <cstdlib>

#include "support/layout.h"

namespace {
void pushEvent(SDL_Event& event) {
    if (SDL_PushEvent(&event) != 0) {
        std::fprintf(stderr, "SDL's event queue is full\n");
        std::abort();
    }
}

void pushButton(Uint8 type, int x, int y, Uint8 button) {
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    // The state has to agree with the event type, since a reader may look at either; pushKey pairs
    // them in the same way.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    pushEvent(event);
}
} // namespace

// The origin is the play area's top left corner: column 2 adds two whole pitches, then half a
// cell, so the gap between cells is never hit.
Point cellCentre(int column, int row) {
    return {boardLeft + cellPitch * column + cellSize / 2,
            drawTop + cellPitch * row + cellSize / 2};
}

void pushMotion(Point point) {
    pushMotion(point.x, point.y);
}

void pushPress(Point point) {
    pushPress(point.x, point.y);
}

void pushMotion(int x, int y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    pushEvent(event);
}

void pushPress(int x, int y, Uint8 button) {
    pushButton(SDL_MOUSEBUTTONDOWN, x, y, button);
}

void pushRelease(int x, int y, Uint8 button) {
    pushButton(SDL_MOUSEBUTTONUP, x, y, button);
}

void pushKey(Uint8 type, SDLKey key) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    pushEvent(event);
}

void pushQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    event.quit.type = SDL_QUIT;
    pushEvent(event);
}
