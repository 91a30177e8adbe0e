// The floor of start-up: a program that opens the game's window the way the
// game does (SDL 1.2, an 800x600 OpenGL mode) and presents one cleared
// frame. Nothing else: no mixer, no pictures.
#include "SDL.h"
#include <GL/gl.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    if (SDL_SetVideoMode(800, 600, 0, SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT) == nullptr)
        return 1;
    SDL_WM_SetCaption("Kalmora", nullptr);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    SDL_Quit();
    return 0;
}
