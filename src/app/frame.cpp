#include "app/frame.h"

#include "app/app_state.h"
#include "render/gl.h"

void beginFrame() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
}

bool pollEvent() {
    return SDL_PollEvent(&lastEvent) != 0;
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
