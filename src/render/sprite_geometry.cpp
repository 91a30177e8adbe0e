// The arithmetic of sprites that needs no OpenGL: sheets, texture
// coordinates and hit tests.
#include "render/sprite.h"

void resetFrame(Sprite& sprite) {
    sprite.x = 0;
    sprite.y = 0;
    sprite.angle = 0;
    sprite.mirrorX = 0;
    sprite.mirrorY = 0;
    sprite.frame = makeFrameRect(0, 0, sprite.imageWidth, sprite.imageHeight);
    sprite.drawWidth = static_cast<float>(sprite.imageWidth);
    sprite.drawHeight = static_cast<float>(sprite.imageHeight);
}

FrameRect makeFrameRect(int left, int top, int right, int bottom) {
    FrameRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

int pointInSprite(const Sprite& sprite, int px, int py) {
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    return sprite.x < x && x < sprite.x + sprite.drawWidth && sprite.y < y &&
                   y < sprite.y + sprite.drawHeight
               ? 1
               : 0;
}
