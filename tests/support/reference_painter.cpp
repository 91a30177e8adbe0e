/*
 * Draws the described list with one set of immediate OpenGL calls per quad, then offers a pixel
 * comparison and a verdict for holding that picture against another. Quads go in list order,
 * because a blended quad mixes with what is already beneath it.
 */
#include "reference_painter.h"

#include <cstdlib>

#include "render/display.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/texture.h"
#include "support/layout.h"

void paintQuadByQuad() {
    const DisplayList& list = *describedList;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    enableSpriteTextures();
    // Pixel (px, py) lies at (-1 + 2px/W, H/W - 2py/W) on the plane.
    const float unit = 2.0f / static_cast<float>(screenWidth);
    // For an 800x600 window unit is 0.0025 and top is 0.75.
    const float top = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    for (int i = 0; i < list.count; ++i) {
        const SpriteDraw& draw = list.draws[i];
        const DrawStyle& style = list.styles[draw.style];
        glBindTexture(spriteTextureTarget(), draw.texture);
        glColor4f(style.red, style.green, style.blue, style.alpha);
        if (style.blend != 0)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        const float width = draw.width * unit;
        const float height = draw.height * unit;
        glLoadIdentity();
        // OpenGL applies the last call first, so the quad turns about its own corner before it is
        // moved. At 800x600, y 300 and height 100 put the bottom edge at 0.75 - 0.75 - 0.25 =
        // -0.25.
        glTranslatef(draw.x * unit - 1.0f, top - draw.y * unit - height, 0.0f);
        glRotatef(draw.angle, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        // Screen y grows downwards but plane y upwards, so the texture's top goes with the larger
        // y.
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
}

PaintDifference paintDifference(const uint8_t* a, const uint8_t* b, size_t pixels) {
    PaintDifference difference = {0, 0};
    for (size_t i = 0; i < pixels; ++i) {
        int most = 0;
        // Alpha, the fourth byte, is left out. Channels apart by 0, 3 and 1 count as one pixel
        // with 3 levels.
        for (size_t channel = 0; channel < 3; ++channel) {
            const int levels = std::abs(a[4 * i + channel] - b[4 * i + channel]);
            most = levels > most ? levels : most;
        }
        if (most > 0)
            ++difference.pixelsApart;
        if (most > difference.mostLevels)
            difference.mostLevels = most;
    }
    return difference;
}

// Both limits must hold: of 480000 pixels at most 480 may differ, none by more than one level.
bool paintedAlike(const PaintDifference& difference, size_t pixels) {
    return difference.mostLevels <= paintLevelsApart &&
           static_cast<double>(difference.pixelsApart) <=
               paintShareApart * static_cast<double>(pixels);
}
