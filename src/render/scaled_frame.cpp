#include "render/scaled_frame.h"

#include <cmath>
#include <vector>

#include "render/display.h"
#include "render/gl.h"
#include "render/texture.h"
#include "render/texture_size.h"
#include "support/layout.h"

namespace {
// The copy's texture lives as long as the context it was made in; a display
// rebuild brings a new context and so a new texture.
GLuint copyTexture = 0;
unsigned copyGeneration = 0;
int copyWidth = 0; // the texture's size: the game's, or padded
int copyHeight = 0;

bool rectangleCopy() {
    return spriteTextureTarget() == GL_TEXTURE_RECTANGLE_ARB;
}

// Zeroed, so padding samples as the black border of a sprite would.
void makeCopyTexture() {
    const bool ownSize = rectangleCopy();
    copyWidth = ownSize ? screenWidth : nextPowerOfTwo(screenWidth);
    copyHeight = ownSize ? screenHeight : nextPowerOfTwo(screenHeight);
    const std::vector<unsigned char> zeros(static_cast<size_t>(copyWidth) * copyHeight * 4, 0);
    glGenTextures(1, &copyTexture);
    glBindTexture(spriteTextureTarget(), copyTexture);
    glTexImage2D(spriteTextureTarget(), 0, GL_RGBA, copyWidth, copyHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, zeros.data());
    setSpriteSampling();
    copyGeneration = displayGeneration;
}

// The quad covers the letterbox opaquely, so only the bars beside it (or
// above and below it) need blackening: at 3840 x 2160 a full clear cost
// as much again as the frame's own layers.
void clearBars(const Letterbox& area) {
    glEnable(GL_SCISSOR_TEST);
    if (area.left > 0) {
        glScissor(0, 0, area.left, surfaceHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(area.left + area.width, 0, surfaceWidth - area.left - area.width, surfaceHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (area.top > 0) {
        glScissor(0, 0, surfaceWidth, surfaceHeight - area.top - area.height);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, surfaceHeight - area.top, surfaceWidth, area.top);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Painted straight, every layer is rasterised at the screen's size; scaled
// up, every layer at the game's size, then the copy, then one quad over the
// letterbox. A software renderer spends about as long on a pixel either
// way, so the route that touches fewer pixels is the quicker: scaling pays
// for a page fading in over the menu, not for a board over its background.
bool scalingPays(const DisplayList& list, const Letterbox& area) {
    double layers = 0.0;
    for (int i = 0; i < list.count; ++i)
        layers += std::fabs(static_cast<double>(list.draws[i].width) * list.draws[i].height);
    const double gamePixels = static_cast<double>(screenWidth) * screenHeight;
    const double scaledArea = static_cast<double>(area.width) * area.height;
    return layers * (scaledArea / gamePixels) > layers + gamePixels + scaledArea;
}
} // namespace

bool beginScaledFrame(const DisplayList& list) {
    const Letterbox area = gameArea();
    const bool scaled = area.width != screenWidth || area.height != screenHeight;
    if (!scaled || surfaceWidth < screenWidth || surfaceHeight < screenHeight ||
        !scalingPays(list, area))
        return false;
    if (copyTexture == 0 || copyGeneration != displayGeneration)
        makeCopyTexture();
    glViewport(0, 0, screenWidth, screenHeight);
    glScissor(0, 0, screenWidth, screenHeight);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void finishScaledFrame() {
    const uint32_t target = enableSpriteTextures();
    glBindTexture(target, copyTexture);
    glCopyTexSubImage2D(target, 0, 0, 0, 0, 0, screenWidth, screenHeight);

    const Letterbox area = gameArea();
    glViewport(area.left, surfaceHeight - area.top - area.height, area.width, area.height);
    clearBars(area);
    // Rectangle textures are addressed in texels, others from 0 to 1.
    const float right = rectangleCopy() ? static_cast<float>(screenWidth)
                                        : static_cast<float>(screenWidth) / copyWidth;
    const float top = rectangleCopy() ? static_cast<float>(screenHeight)
                                      : static_cast<float>(screenHeight) / copyHeight;
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(right, top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, top);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
