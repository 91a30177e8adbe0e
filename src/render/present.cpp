#include "render/present.h"

#include "SDL.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/gl.h"
#include "render/sprite.h"

namespace {
FrameList frames[2];
FrameList& shownFrame = frames[1];
bool windowInvalid = true;
uint32_t shownAt = 0;
unsigned shownGeneration = 0;

// Every sprite lies on this plane of the projection set by the display.
const float planeZ = -1.81f;

// The vertices of one paint, in clip coordinates.
struct Vertex {
    float s;
    float t;
    float x;
    float y;
    float z;
    float w;
};
Vertex vertices[frameListCapacity * 4];

// Window pixels to the plane: pixel (px, py) is plane point
// (-1 + 2px/W, 0.75 - 2py/W) with W the window width on both axes, so a
// 4:3 window spans -1..1 by -0.75..0.75. The corners come out as the
// per-quad translation made them.
struct PlaneQuad {
    float left;
    float bottom;
    float width;
    float height;
};

PlaneQuad planeQuad(const SpriteDraw& draw) {
    const float unit = 2.0f / static_cast<float>(screenWidth);
    const float top = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const float height = draw.height * unit;
    return {draw.x * unit - 1.0f, top - draw.y * unit - height, draw.width * unit, height};
}

// What the previous quad left set, so that runs of alike quads set nothing.
struct GlStyle {
    uint32_t texture;
    float red, green, blue, alpha;
    int blending; // -1 unknown
};

void applyStyle(GlStyle& current, const SpriteDraw& draw, bool blend) {
    if (current.texture != draw.texture) {
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        current.texture = draw.texture;
    }
    if (current.red != draw.red || current.green != draw.green || current.blue != draw.blue ||
        current.alpha != draw.alpha) {
        glColor4f(draw.red, draw.green, draw.blue, draw.alpha);
        current.red = draw.red;
        current.green = draw.green;
        current.blue = draw.blue;
        current.alpha = draw.alpha;
    }
    if (current.blending != static_cast<int>(blend)) {
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        current.blending = blend ? 1 : 0;
    }
}

// One quad by its own calls, about its bottom-left corner as the turn needs.
void paintOne(const SpriteDraw& draw) {
    const PlaneQuad quad = planeQuad(draw);
    glLoadIdentity();
    glTranslatef(quad.left, quad.bottom, 0.0f);
    glRotatef(draw.angle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(draw.texLeft, draw.texTop);
    glVertex3f(0.0f, quad.height, planeZ);
    glTexCoord2f(draw.texLeft, draw.texBottom);
    glVertex3f(0.0f, 0.0f, planeZ);
    glTexCoord2f(draw.texRight, draw.texBottom);
    glVertex3f(quad.width, 0.0f, planeZ);
    glTexCoord2f(draw.texRight, draw.texTop);
    glVertex3f(quad.width, quad.height, planeZ);
    glEnd();
}

// The display's projection, a plain perspective: these are its only
// entries that are not zero.
struct Projection {
    float scaleX;
    float scaleY;
    float scaleZ;
    float offsetZ;
};

Projection readProjection() {
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return {m[0], m[5], m[10], m[14]};
}

// Top-left, bottom-left, bottom-right, top-right, as paintOne sends them,
// already projected: batches are drawn with identity matrices. OpenGL
// multiplies the projection into the quad's translation first and then
// adds the product of each corner, each step rounded to float; the same
// steps here give the very same clip coordinates, so the two paths cover
// and sample the same pixels.
void putQuad(Vertex* out, const SpriteDraw& draw, const Projection& projection) {
    const PlaneQuad quad = planeQuad(draw);
    const float left = projection.scaleX * quad.left;
    const float bottom = projection.scaleY * quad.bottom;
    const float right = projection.scaleX * quad.width + left;
    const float top = projection.scaleY * quad.height + bottom;
    const float z = projection.scaleZ * planeZ + projection.offsetZ;
    const float w = -planeZ;
    out[0] = {draw.texLeft, draw.texTop, left, top, z, w};
    out[1] = {draw.texLeft, draw.texBottom, left, bottom, z, w};
    out[2] = {draw.texRight, draw.texBottom, right, bottom, z, w};
    out[3] = {draw.texRight, draw.texTop, right, top, z, w};
}

// The backdrop laid first on the cleared window covers it all without
// blending.
bool blendsFirst(const SpriteDraw& draw) {
    return draw.blend != 0 && !coversWindowOpaquely(draw);
}

void paintPerSprite(const FrameList& frame) {
    GlStyle style = {0, -1.0f, -1.0f, -1.0f, -1.0f, -1};
    for (int i = 0; i < frame.count; ++i) {
        applyStyle(style, frame.draws[i], frame.draws[i].blend != 0);
        paintOne(frame.draws[i]);
    }
}

void paintBatched(const FrameList& frame) {
    GlStyle style = {0, -1.0f, -1.0f, -1.0f, -1.0f, -1};
    const Projection projection = readProjection();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].s);
    glVertexPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    int i = 0;
    while (i < frame.count) {
        const SpriteDraw& first = frame.draws[i];
        applyStyle(style, first, i == 0 ? blendsFirst(first) : first.blend != 0);
        if (first.angle != 0.0f) {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            paintOne(first);
            glLoadIdentity();
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            ++i;
            continue;
        }
        // The first quad may go without blending; the rest of its run may not.
        int end = i + 1;
        if (i != 0 || style.blending == static_cast<int>(first.blend != 0))
            while (end < frame.count && sameBatch(first, frame.draws[end]))
                ++end;
        for (int k = i; k < end; ++k)
            putQuad(vertices + 4 * k, frame.draws[k], projection);
        glDrawArrays(GL_QUADS, 4 * i, 4 * (end - i));
        i = end;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
} // namespace

FrameList* describedFrame = &frames[0];
SpriteDraw drawStyle = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f, 1};
bool perSpriteDrawing = false;

void startFrame() {
    clearFrameList(*describedFrame);
    drawStyle.red = drawStyle.green = drawStyle.blue = drawStyle.alpha = 1.0f;
    drawStyle.blend = 1;
}

void setDrawColour(float red, float green, float blue, float alpha) {
    drawStyle.red = clampColour(red);
    drawStyle.green = clampColour(green);
    drawStyle.blue = clampColour(blue);
    drawStyle.alpha = clampColour(alpha);
}

void invalidateWindow() {
    windowInvalid = true;
}

void paintFrame() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (perSpriteDrawing)
        paintPerSprite(*describedFrame);
    else
        paintBatched(*describedFrame);
}

bool presentFrame(uint32_t now) {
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
    if (!presentDue(*describedFrame, shownFrame, windowInvalid, now - shownAt))
        return false;
    paintFrame();
    SDL_GL_SwapBuffers();
    copyFrame(shownFrame, *describedFrame);
    windowInvalid = false;
    shownAt = now;
    return true;
}
