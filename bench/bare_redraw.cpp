// The floor of a game at rest: a bare SDL 1.2 + OpenGL program with the
// game's window, a frame of the game's weight (an 800x600 background and
// 160 blended 40-pixel tiles, each quad by its own calls) and the game's
// 11 ms tick with one event polled per tick. Runs until closed or
// terminated.
//   kalmora_bare_redraw always      paints and swaps every tick
//   kalmora_bare_redraw every N     paints and swaps every Nth tick
//   kalmora_bare_redraw on-change   paints and swaps only when an event
//                                   says the window needs it
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SDL.h"
#include <GL/gl.h>
#include <GL/glu.h>

namespace {
GLuint makeTexture(int size, bool withAlpha) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7);
            p[1] = static_cast<unsigned char>(y * 5);
            p[2] = static_cast<unsigned char>((x ^ y) * 3);
            p[3] = withAlpha ? static_cast<unsigned char>(128 + (x + y) % 128) : 255;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

void quad(GLuint texture, float x, float y, float width, float height, float s, float t) {
    const float unit = 2.0f / 800.0f;
    glBindTexture(GL_TEXTURE_2D, texture);
    glLoadIdentity();
    glTranslatef(x * unit - 1.0f, 0.75f - y * unit - height * unit, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, height * unit, -1.81f);
    glTexCoord2f(0.0f, t);
    glVertex3f(0.0f, 0.0f, -1.81f);
    glTexCoord2f(s, t);
    glVertex3f(width * unit, 0.0f, -1.81f);
    glTexCoord2f(s, 0.0f);
    glVertex3f(width * unit, height * unit, -1.81f);
    glEnd();
}

void paint(GLuint background, GLuint tile) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    quad(background, 0.0f, 0.0f, 800.0f, 600.0f, 800.0f / 1024.0f, 600.0f / 1024.0f);
    for (int i = 0; i < 160; ++i)
        quad(tile, 89.0f + 42.0f * static_cast<float>(i % 13),
             51.0f + 42.0f * static_cast<float>(i / 13), 40.0f, 40.0f, 40.0f / 64.0f,
             40.0f / 64.0f);
    SDL_GL_SwapBuffers();
}
} // namespace

int main(int argc, char** argv) {
    int every = 1; // paint every this many ticks; 0: only when needed
    if (argc > 1 && std::strcmp(argv[1], "on-change") == 0)
        every = 0;
    else if (argc > 2 && std::strcmp(argv[1], "every") == 0)
        every = std::atoi(argv[2]);
    else if (argc < 2 || std::strcmp(argv[1], "always") != 0)
        return 2;
    if (SDL_Init(SDL_INIT_VIDEO) < 0 ||
        SDL_SetVideoMode(800, 600, 0, SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT) == nullptr)
        return 1;
    SDL_WM_SetCaption("Kalmora bare", nullptr);
    glViewport(0, 0, 800, 600);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 800.0 / 600.0, 0.1, 10.0);
    glMatrixMode(GL_MODELVIEW);
    const GLuint background = makeTexture(1024, false);
    const GLuint tile = makeTexture(64, true);

    bool needed = true;
    Uint32 due = SDL_GetTicks();
    for (long tick = 0;; ++tick) {
        SDL_Event event;
        if (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT)
                break;
            if (event.type == SDL_VIDEOEXPOSE || event.type == SDL_ACTIVEEVENT)
                needed = true;
        }
        if (every == 0 ? needed : tick % every == 0)
            paint(background, tile);
        needed = false;
        due += 11;
        const Uint32 now = SDL_GetTicks();
        SDL_Delay(static_cast<Sint32>(due - now) > 0 ? due - now : 0);
    }
    SDL_Quit();
    return 0;
}
