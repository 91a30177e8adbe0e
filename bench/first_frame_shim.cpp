// Preloaded into the game or the bare window: the first SDL_GL_SwapBuffers
// (or, where the game shows its frames with glXCopySubBufferMESA, the first
// such copy) runs, then waits until OpenGL has finished and the X server
// has taken the frame (glFinish, XSync), writes CLOCK_MONOTONIC in
// nanoseconds to the file named by KALMORA_FIRST_FRAME_FILE and ends the
// process. Same clock as the launcher's, so the difference is start to
// first frame.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {
[[noreturn]] void firstFrameShown() {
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

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;

void copySubBuffer(Display* display, GLXDrawable drawable, int x, int y, int width, int height) {
    realCopySubBuffer(display, drawable, x, y, width, height);
    firstFrameShown();
}
} // namespace

extern "C" void SDL_GL_SwapBuffers(void) {
    using Swap = void (*)(void);
    const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (realSwap != nullptr)
        realSwap();
    firstFrameShown();
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Find = void* (*)(const char*);
    const Find realFind = reinterpret_cast<Find>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* const found = realFind != nullptr ? realFind(name) : nullptr;
    if (found == nullptr || std::strcmp(name, "glXCopySubBufferMESA") != 0)
        return found;
    realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
    return reinterpret_cast<void*>(copySubBuffer);
}
