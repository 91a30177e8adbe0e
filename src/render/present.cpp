#include "render/present.h"

#include "SDL.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/gl.h"
#include "render/scaled_frame.h"
#include "render/sprite.h"

namespace {
DisplayList lists[2];
DisplayList& shownList = lists[1];
bool windowInvalid = true;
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
    uint32_t target; // the kind of texture pictures are in (sprite.h)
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

// A turned quad by its own calls: translated to its bottom-left corner and
// turned about it.
void paintOne(const SpriteDraw& draw, const PixelScale& scale) {
    const float width = draw.width * scale.unit;
    const float height = draw.height * scale.unit;
    glLoadIdentity();
    glTranslatef(draw.x * scale.unit - 1.0f, scale.top - draw.y * scale.unit - height, 0.0f);
    glRotatef(draw.angle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(draw.texLeft, draw.texTop);
    glVertex3f(0.0f, height, spritePlaneZ);
    glTexCoord2f(draw.texLeft, draw.texBottom);
    glVertex3f(0.0f, 0.0f, spritePlaneZ);
    glTexCoord2f(draw.texRight, draw.texBottom);
    glVertex3f(width, 0.0f, spritePlaneZ);
    glTexCoord2f(draw.texRight, draw.texTop);
    glVertex3f(width, height, spritePlaneZ);
    glEnd();
}

// Batches go out already projected, in clip coordinates: OpenGL multiplies
// a quad's translation into the projection and adds each corner's product
// to it, rounding to float at each step; the same steps here give the very
// same coordinates, so a quad in a batch covers and samples the pixels it
// would if drawn by its own calls, translated and turned. The matrix a
// batch is drawn with passes x and y through and supplies the plane's z and
// w, which are the same for every corner.
struct Projection {
    float scaleX;
    float scaleY;
    GLfloat batchMatrix[16];
};

Projection readProjection() {
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    Projection projection = {m[0], m[5], {}};
    GLfloat* batch = projection.batchMatrix;
    batch[0] = batch[5] = 1.0f;
    batch[14] = m[10] * spritePlaneZ + m[14];
    batch[15] = -spritePlaneZ;
    return projection;
}

struct Vertex {
    float s;
    float t;
    float x;
    float y;
};
Vertex vertices[displayListCapacity * 4];

// Top-left, bottom-left, bottom-right, top-right, as paintOne sends them.
void putQuad(Vertex* out, const SpriteDraw& draw, const PixelScale& scale,
             const Projection& projection) {
    const float width = draw.width * scale.unit;
    const float height = draw.height * scale.unit;
    const float left = projection.scaleX * (draw.x * scale.unit - 1.0f);
    const float bottom = projection.scaleY * (scale.top - draw.y * scale.unit - height);
    const float right = projection.scaleX * width + left;
    const float top = projection.scaleY * height + bottom;
    out[0] = {draw.texLeft, draw.texTop, left, top};
    out[1] = {draw.texLeft, draw.texBottom, left, bottom};
    out[2] = {draw.texRight, draw.texBottom, right, bottom};
    out[3] = {draw.texRight, draw.texTop, right, top};
}

void useBatchMatrices(const Projection& projection) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(projection.batchMatrix);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void restoreProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void paintBatched(const DisplayList& list) {
    const PixelScale scale = pixelScale();
    const Projection projection = readProjection();
    GlState state = {enableSpriteTextures(), 0, -1, -1};
    useBatchMatrices(projection);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].s);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    int i = 0;
    while (i < list.count) {
        const SpriteDraw& first = list.draws[i];
        applyState(state, list, first, list.styles[first.style].blend != 0);
        if (first.angle != 0.0f) {
            restoreProjection();
            paintOne(first, scale);
            useBatchMatrices(projection);
            ++i;
            continue;
        }
        putQuad(vertices + 4 * i, first, scale, projection);
        int end = i + 1;
        while (end < list.count && sameBatch(first, list.draws[end])) {
            putQuad(vertices + 4 * end, list.draws[end], scale, projection);
            ++end;
        }
        glDrawArrays(GL_QUADS, 4 * i, 4 * (end - i));
        i = end;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    restoreProjection();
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
    paintDisplayList();
    SDL_GL_SwapBuffers();
    copyDisplayList(shownList, *describedList);
    windowInvalid = false;
    return true;
}
