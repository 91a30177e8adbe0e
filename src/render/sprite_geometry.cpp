// The arithmetic of sprites that needs no OpenGL: sheets, texture
// coordinates and hit tests.
#include "render/sprite.h"

int nextPowerOfTwo(int size) {
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

FrameRect sheetFrame(const FrameRect& current, int textureWidth, int n) {
    const int frameWidth = current.right - current.left;
    const int frameHeight = current.bottom - current.top;
    int columns = textureWidth / frameWidth;
    if (columns == 0)
        columns = 1;
    FrameRect next;
    next.left = (n % columns) * frameWidth;
    next.right = next.left + frameWidth;
    next.top = (n / columns) * frameHeight;
    next.bottom = next.top + frameHeight;
    return next;
}

void refreshTexCoords(Sprite& sprite) {
    // A sprite that never loaded has a zero texture size; leave its
    // coordinates at zero rather than dividing by it.
    if (sprite.textureWidth <= 0 || sprite.textureHeight <= 0)
        return;
    const float width = static_cast<float>(sprite.textureWidth);
    const float height = static_cast<float>(sprite.textureHeight);
    sprite.texLeft = sprite.frame.left / width;
    sprite.texRight = sprite.frame.right / width;
    sprite.texTop = sprite.frame.top / height;
    sprite.texBottom = sprite.frame.bottom / height;
    if (sprite.mirrorX == 1) {
        const float swap = sprite.texLeft;
        sprite.texLeft = sprite.texRight;
        sprite.texRight = swap;
    }
    if (sprite.mirrorY == 1) {
        const float swap = sprite.texTop;
        sprite.texTop = sprite.texBottom;
        sprite.texBottom = swap;
    }
}

void resetFrame(Sprite& sprite) {
    sprite.x = 0;
    sprite.y = 0;
    sprite.angle = 0;
    sprite.mirrorX = 0;
    sprite.mirrorY = 0;
    sprite.frame = makeFrameRect(0, sprite.imageWidth, 0, sprite.imageHeight);
    sprite.drawWidth = static_cast<float>(sprite.imageWidth);
    sprite.drawHeight = static_cast<float>(sprite.imageHeight);
}

FrameRect makeFrameRect(int left, int right, int top, int bottom) {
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
