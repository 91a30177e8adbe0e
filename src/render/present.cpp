#include "render/present.h"

#include <cmath>

#include "SDL.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/gl.h"
#include "render/scaled_frame.h"
#include "render/sub_buffer.h"
#include "render/texture.h"
#include "support/layout.h"

namespace {
DisplayList lists[2];
DisplayList& shownList = lists[1];
bool windowInvalid = true;
// Whether the back buffer holds the frame on the window: after a copy of
// it, not after a swap, which may leave it undefined.
bool backBufferKept = false;
unsigned shownGeneration = 0;

// Window pixels to the plane: pixel (px, py) is plane point
// (-1 + 2px/W, 0.75 - 2py/W) with W the window width on both axes, so a
// 4:3 window spans -1..1 by -0.75..0.75.
struct PixelScale {
    float unit;
    float top;
};

PixelScale pixelScale() {
    return {2.0f / static_cast<float>(screenWidth),
            static_cast<float>(screenHeight) / static_cast<float>(screenWidth)};
}

// What the quads painted so far left set, so that alike quads set nothing.
struct GlState {
    uint32_t target; // the kind of texture pictures are in (texture.h)
    uint32_t texture;
    int style;    // -1: none yet
    int blending; // -1: not known
};

void applyState(GlState& state, const DisplayList& list, const SpriteDraw& draw, bool blend) {
    if (state.texture != draw.texture) {
        glBindTexture(state.target, draw.texture);
        state.texture = draw.texture;
    }
    if (state.style != static_cast<int>(draw.style)) {
        const DrawStyle& style = list.styles[draw.style];
        glColor4f(style.red, style.green, style.blue, style.alpha);
        state.style = static_cast<int>(draw.style);
    }
    if (state.blending != static_cast<int>(blend)) {
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        state.blending = blend ? 1 : 0;
    }
}

// A quad's corners on the plane, as OpenGL's projection (set with the
// display) takes them: top-left, bottom-left, bottom-right, top-right.
struct Vertex {
    float s;
    float t;
    float x;
    float y;
};
Vertex vertices[displayListCapacity * 4];

// A turned quad turns about its bottom-left corner. No screen turns one
// today, and every painted frame puts up to 200 quads, so the upright ones
// skip the turning arithmetic.
void putQuad(Vertex* out, const SpriteDraw& draw, const PixelScale& scale) {
    const float width = draw.width * scale.unit;
    const float height = draw.height * scale.unit;
    const float left = draw.x * scale.unit - 1.0f;
    const float bottom = scale.top - draw.y * scale.unit - height;
    if (draw.angle == 0.0f) {
        const float right = left + width;
        const float top = bottom + height;
        out[0] = {draw.texLeft, draw.texTop, left, top};
        out[1] = {draw.texLeft, draw.texBottom, left, bottom};
        out[2] = {draw.texRight, draw.texBottom, right, bottom};
        out[3] = {draw.texRight, draw.texTop, right, top};
        return;
    }
    const float radians = draw.angle * (3.14159265358979f / 180.0f);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Along the bottom edge, and up the left edge.
    const float acrossX = width * cosine;
    const float acrossY = width * sine;
    const float upX = -height * sine;
    const float upY = height * cosine;
    out[0] = {draw.texLeft, draw.texTop, left + upX, bottom + upY};
    out[1] = {draw.texLeft, draw.texBottom, left, bottom};
    out[2] = {draw.texRight, draw.texBottom, left + acrossX, bottom + acrossY};
    out[3] = {draw.texRight, draw.texTop, left + acrossX + upX, bottom + acrossY + upY};
}

void paintBatched(const DisplayList& list) {
    const PixelScale scale = pixelScale();
    GlState state = {enableSpriteTextures(), 0, -1, -1};
    // The vertices carry x and y on the plane; the plane's depth is the
    // same for every corner.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, spritePlaneZ);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].s);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    int i = 0;
    while (i < list.count) {
        const SpriteDraw& first = list.draws[i];
        applyState(state, list, first, list.styles[first.style].blend != 0);
        int end = i;
        do {
            putQuad(vertices + 4 * end, list.draws[end], scale);
            ++end;
        } while (end < list.count && sameBatch(first, list.draws[end]));
        glDrawArrays(GL_QUADS, 4 * i, 4 * (end - i));
        i = end;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Where the described frame differs from the one on the window, on the
// surface; nothing when the whole frame is to be painted: the window lost
// what it showed, the back buffer may not hold it (the last frame was
// swapped), the window cannot be shown a part at a time, or the change is
// most of the frame, where one full paint costs no more.
PixelRect partToPaint(bool copies) {
    if (windowInvalid || !backBufferKept || !copies)
        return {0, 0, 0, 0};
    const PixelRect changed = changedArea(shownList, *describedList, screenWidth, screenHeight);
    if (2 * changed.width * changed.height > screenWidth * screenHeight)
        return {0, 0, 0, 0};
    return gameRectOnSurface(gameArea(), changed);
}

// The back buffer still holds the frame on the window: only `part` is
// cleared and painted, at the screen's size, and copied to the window.
void paintPart(const PixelRect& part) {
    const int bottom = surfaceHeight - part.top - part.height;
    glScissor(part.left, bottom, part.width, part.height);
    glEnable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    paintBatched(*describedList);
    glDisable(GL_SCISSOR_TEST);
    showSubBuffer(part.left, bottom, part.width, part.height);
}
} // namespace

DisplayList* describedList = &lists[0];

void beginFrame() {
    clearDisplayList(*describedList);
}

void setDrawColour(float red, float green, float blue, float alpha) {
    setStyleColour(*describedList, red, green, blue, alpha);
}

void invalidateWindow() {
    windowInvalid = true;
}

void prepareDrawing() {
    if (!displayUsable())
        return;
    const uint32_t clearTexel = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const uint32_t target = spriteTextureTarget();
    glBindTexture(target, texture);
    glTexImage2D(target, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &clearTexel);
    setSpriteSampling();
    static DisplayList unseen;
    clearDisplayList(unseen);
    unseen.draws[0] = {0.0f, 1.0f, 0.0f, 1.0f, texture, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0};
    unseen.count = 1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    paintBatched(unseen);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDeleteTextures(1, &texture);
}

void paintDisplayList() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool scaled = beginScaledFrame(*describedList);
    if (!scaled)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    paintBatched(*describedList);
    if (scaled)
        finishScaledFrame();
}

bool presentDisplayList() {
    // Without a video surface SDL 1.2 crashes on a swap; the game then runs
    // on unseen, as it would with a display that cannot show anything.
    if (!displayUsable())
        return false;
    // Nothing painted while iconified can be seen; the window is painted
    // afresh once it is back.
    if ((readAppState() & SDL_APPACTIVE) == 0) {
        windowInvalid = true;
        return false;
    }
    if (shownGeneration != displayGeneration) {
        shownGeneration = displayGeneration;
        windowInvalid = true;
    }
    if (!presentDue(*describedList, shownList, windowInvalid))
        return false;
    const bool copies = subBufferAvailable();
    const PixelRect part = partToPaint(copies);
    if (part.width > 0 && part.height > 0) {
        paintPart(part);
    } else {
        paintDisplayList();
        // A swap may leave the back buffer undefined; a copy keeps it, so
        // the next frame can be painted a part at a time.
        if (copies)
            showSubBuffer(0, 0, surfaceWidth, surfaceHeight);
        else
            SDL_GL_SwapBuffers();
    }
    backBufferKept = copies;
    copyDisplayList(shownList, *describedList);
    windowInvalid = false;
    return true;
}
