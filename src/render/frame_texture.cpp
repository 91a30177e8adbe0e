#include "render/frame_texture.h"

#include <algorithm>
#include <vector>

#include "render/display.h"
#include "render/gl.h"
#include "render/texture.h"
#include "render/texture_size.h"
#include "support/layout.h"

namespace {
// Of the kind sprites use when the context was taken up: a rectangle
// texture of the game's size, or a padded power-of-two one.
struct FrameTexture {
    GLuint name;
    GLenum target;
    float right; // texture coordinates of the picture's top-right corner
    float top;
};
FrameTexture frame = {0, GL_TEXTURE_2D, 0.0f, 0.0f};

void scissorTo(const PixelRect& rect) {
    glScissor(rect.left, bottomUpY(rect, surfaceHeight), rect.width, rect.height);
}

// The textured quad covers the letterbox opaquely, so only the bars
// need clearing: at 3840 x 2160 clearing all of it cost as much again as
// the frame's own layers.
void blackenBars(const PixelRect& rect, const Letterbox& area) {
    const int right = area.left + area.width;
    const int bottom = area.top + area.height;
    const PixelRect bars[4] = {
        {0, 0, area.left, surfaceHeight},
        {right, 0, surfaceWidth - right, surfaceHeight},
        {area.left, 0, area.width, area.top},
        {area.left, bottom, area.width, surfaceHeight - bottom},
    };
    for (const PixelRect& bar : bars) {
        const PixelRect part = intersection(rect, bar);
        if (part.width > 0 && part.height > 0) {
            scissorTo(part);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
}
} // namespace

void makeFrameTexture() {
    frame.target = spriteTextureTarget();
    const bool ownSize = frame.target == GL_TEXTURE_RECTANGLE_ARB;
    const int width = ownSize ? screenWidth : nextPowerOfTwo(screenWidth);
    const int height = ownSize ? screenHeight : nextPowerOfTwo(screenHeight);
    // Rectangle textures are addressed in texels, others from 0 to 1.
    frame.right = ownSize ? static_cast<float>(screenWidth)
                          : static_cast<float>(screenWidth) / static_cast<float>(width);
    frame.top = ownSize ? static_cast<float>(screenHeight)
                        : static_cast<float>(screenHeight) / static_cast<float>(height);
    // A padded texture's padding is sampled beside the picture's edges, so
    // it starts black; one of the picture's own size is all overwritten by
    // the first frame and needs no pixels to start with.
    const std::vector<unsigned char> zeros(ownSize ? 0 : static_cast<size_t>(width) * height * 4,
                                           0);
    glGenTextures(1, &frame.name);
    glBindTexture(frame.target, frame.name);
    glTexImage2D(frame.target, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 ownSize ? nullptr : zeros.data());
    setSpriteSampling();
}

void copyIntoFrame(const PixelRect& game, int x, int y) {
    glBindTexture(frame.target, frame.name);
    // The texture's rows run bottom-up, as the back buffer's do.
    glCopyTexSubImage2D(frame.target, 0, game.left, bottomUpY(game, screenHeight), x, y, game.width,
                        game.height);
}

void redrawFromFrame(const PixelRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const Letterbox area = gameArea();
    const PixelRect picture = {area.left, area.top, area.width, area.height};
    glEnable(GL_SCISSOR_TEST);
    blackenBars(rect, area);
    scissorTo(intersection(rect, picture));
    glViewport(picture.left, bottomUpY(picture, surfaceHeight), picture.width, picture.height);
    enableTextures(frame.target);
    glBindTexture(frame.target, frame.name);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The quad fills the viewport: no projection, no placing.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(frame.right, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(frame.right, frame.top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, frame.top);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_SCISSOR_TEST);
}
