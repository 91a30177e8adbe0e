#include "render/present.h"

#include <algorithm>
#include <cmath>

#include "SDL.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/frame_texture.h"
#include "render/gl.h"
#include "render/sub_buffer.h"
#include "render/texture.h"
#include "support/layout.h"

namespace {
DisplayList lists[2];
DisplayList& shownList = lists[1];
bool windowInvalid = true;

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

// Paints the game pixels `game` of the described frame at the game's own
// size into the bottom-left corner of the back buffer, and copies them
// into the frame texture unless `keepLater`. A surface smaller than the
// picture takes it in pieces of its own size.
void composeFrame(const PixelRect& game, bool keepLater) {
    const int pieceWidth = std::min(screenWidth, surfaceWidth);
    const int pieceHeight = std::min(screenHeight, surfaceHeight);
    glEnable(GL_SCISSOR_TEST);
    for (int pieceTop = 0; pieceTop < screenHeight; pieceTop += pieceHeight) {
        for (int pieceLeft = 0; pieceLeft < screenWidth; pieceLeft += pieceWidth) {
            const PixelRect piece = {pieceLeft, pieceTop,
                                     std::min(pieceWidth, screenWidth - pieceLeft),
                                     std::min(pieceHeight, screenHeight - pieceTop)};
            const PixelRect part = intersection(game, piece);
            if (part.width <= 0 || part.height <= 0)
                continue;
            // The piece's bottom-left corner on the buffer's.
            const int pieceBottom = piece.top + piece.height;
            glViewport(-piece.left, pieceBottom - screenHeight, screenWidth, screenHeight);
            const int x = part.left - piece.left;
            const int y = bottomUpY(part, pieceBottom);
            glScissor(x, y, part.width, part.height);
            glClear(GL_COLOR_BUFFER_BIT);
            paintBatched(*describedList);
            if (!keepLater)
                copyIntoFrame(part, x, y);
        }
    }
    glDisable(GL_SCISSOR_TEST);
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
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    paintBatched(unseen);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDeleteTextures(1, &texture);
}

void displayRebuilt() {
    // Sprites lie on the plane z = spritePlaneZ of this projection, where a
    // 2 by 1.5 rectangle fills the game's picture; pixelScale maps pixels
    // onto it.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(screenWidth) / static_cast<double>(screenHeight),
                   static_cast<double>(0.1f), 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    takeUpTextures();
    makeFrameTexture();
    lookUpSubBuffer();
    windowInvalid = true;
}

// How a frame reaches the window. The rectangle around what changed is
// painted at the game's size into the frame texture (composeFrame); then,
// where part of the back buffer can be shown, only the surface pixels that
// must change, part by part where the picture is scaled (changedParts), are
// redrawn from the texture and copied to the window, else the whole
// surface is redrawn and swapped.
// The two give the same pixels at every scale, since every frame is drawn
// from the one texture, and nothing is shown that was not redrawn first,
// so the back buffer is never trusted (the corner painted in is left as it
// is). A window of the game's size is the one exception: its letterbox is
// the corner painted in, so what was painted is shown as it is.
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
    if (!windowInvalid && sameDisplayList(*describedList, shownList))
        return false;
    const PixelRect whole = {0, 0, screenWidth, screenHeight};
    const ChangedParts changed =
        windowInvalid ? ChangedParts{1, {whole}, whole}
                      : changedParts(shownList, *describedList, screenWidth, screenHeight);
    const PixelRect& bounds = changed.bounds;
    const bool showsPart = subBufferAvailable();
    const bool inPlace = surfaceWidth == screenWidth && surfaceHeight == screenHeight;
    // In place, the picture is kept in the frame texture only once it is
    // shown: a software GL compiles its first copy into a texture, tens of
    // milliseconds that the first frame need not wait for.
    composeFrame(bounds, showsPart && inPlace);
    if (!showsPart) {
        redrawFromFrame({0, 0, surfaceWidth, surfaceHeight});
        SDL_GL_SwapBuffers();
    } else if (inPlace) {
        showSubBuffer(bounds);
        copyIntoFrame(bounds, bounds.left, bottomUpY(bounds, screenHeight));
    } else {
        // Scaled up, the pixels between the parts would cost more than the
        // parts. All are drawn before the first copy, which waits for them.
        PixelRect mustChange[changedPartsCapacity];
        for (int i = 0; i < changed.count; ++i) {
            mustChange[i] = windowInvalid ? PixelRect{0, 0, surfaceWidth, surfaceHeight}
                                          : gameRectOnSurface(gameArea(), changed.parts[i]);
            redrawFromFrame(mustChange[i]);
        }
        for (int i = 0; i < changed.count; ++i)
            showSubBuffer(mustChange[i]);
    }
    copyDisplayList(shownList, *describedList);
    windowInvalid = false;
    return true;
}
