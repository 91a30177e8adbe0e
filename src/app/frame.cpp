#include "app/frame.h"

#include "app/app_state.h"
#include "render/present.h"

void beginFrame() {
    startFrame();
}

// Every poll of every screen comes through here, so no uncovering of the
// window goes unseen.
bool pollEvent() {
    if (SDL_PollEvent(&lastEvent) == 0)
        return false;
    if (lastEvent.type == SDL_VIDEOEXPOSE || lastEvent.type == SDL_ACTIVEEVENT)
        invalidateWindow();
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
