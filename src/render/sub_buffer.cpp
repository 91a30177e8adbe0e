#include "render/sub_buffer.h"

#include <X11/Xlib.h>
#include <cstring>

#include "SDL.h"
#include "render/display.h"
#include "render/fullscreen_place.h"
#include "render/gl.h"

namespace {
// GLX is reached through SDL's look-up, so the game links nothing new.
using CurrentDisplayFn = Display* (*)();
using CurrentDrawableFn = XID (*)();
using QueryExtensionsFn = const char* (*)(Display*, int);
using CopySubBufferFn = void (*)(Display*, XID, int, int, int, int);

// Found for the current context; copy is null where there is none.
struct SubBufferCopy {
    CopySubBufferFn copy;
    CurrentDisplayFn currentDisplay;
    CurrentDrawableFn currentDrawable;
};
SubBufferCopy found = {nullptr, nullptr, nullptr};

// sdl12-compat hands the game a framebuffer object of its own to paint
// into when the player asked for its scaling (process_setup.cpp), and its
// swap copies that to the window: the back buffer then holds none of the
// game's pixels, and only a swap shows them. OpenGL without framebuffer
// objects answers with an error and leaves the value at 0.
bool paintingIntoFramebufferObject() {
    const GLenum framebufferBinding = 0x8CA6;
    GLint bound = 0;
    glGetIntegerv(framebufferBinding, &bound);
    glGetError();
    return bound != 0;
}

// The name as a whole word of the space-separated list.
bool listed(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// One round trip to the X server, on a tick that paints.
bool windowHasSurfaceSize() {
    const ScreenArea window = drawableSize(found.currentDisplay(), found.currentDrawable());
    return window.width == surfaceWidth && window.height == surfaceHeight;
}
} // namespace

void lookUpSubBuffer() {
    found = {nullptr, nullptr, nullptr};
    if (paintingIntoFramebufferObject() || !drawingThroughX11())
        return;
    const auto currentDisplay =
        reinterpret_cast<CurrentDisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto currentDrawable =
        reinterpret_cast<CurrentDrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto queryExtensions =
        reinterpret_cast<QueryExtensionsFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (currentDisplay == nullptr || currentDrawable == nullptr || queryExtensions == nullptr)
        return;
    Display* const display = currentDisplay();
    if (display == nullptr)
        return;
    const char* const extensions = queryExtensions(display, DefaultScreen(display));
    if (extensions == nullptr || !listed(extensions, "GLX_MESA_copy_sub_buffer"))
        return;
    found = {reinterpret_cast<CopySubBufferFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA")),
             currentDisplay, currentDrawable};
}

bool subBufferAvailable() {
    return found.copy != nullptr && windowHasSurfaceSize();
}

void showSubBuffer(const PixelRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    found.copy(found.currentDisplay(), found.currentDrawable(), rect.left,
               bottomUpY(rect, surfaceHeight), rect.width, rect.height);
}
