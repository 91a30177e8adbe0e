// Preloaded into the game or the bare window: the first SDL_GL_SwapBuffers
// runs, then waits until OpenGL has finished and the X server has taken
// the frame (glFinish, XSync), writes CLOCK_MONOTONIC in nanoseconds to
// the file named by KALMORA_FIRST_FRAME_FILE and ends the process. Same
// clock as the launcher's, so the difference is start to first frame.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers(void) {
    using Swap = void (*)(void);
    const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (realSwap != nullptr)
        realSwap();
    glFinish();
    if (Display* display = glXGetCurrentDisplay())
        XSync(display, False);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("KALMORA_FIRST_FRAME_FILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(file);
        }
    }
    _exit(0);
}
