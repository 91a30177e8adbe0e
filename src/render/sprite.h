// A picture drawn as one textured quad at a position in window pixels: its
// record, loading a picture into it, and describing it in a frame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "render/picture_file.h"

// Part of a texture in texture pixels; right and bottom are exclusive.
struct FrameRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct Sprite {
    int32_t imageWidth;
    int32_t imageHeight;
    float texLeft;
    float texRight;
    float texTop;
    float texBottom;
    uint32_t textureId;
    float x; // window pixels, y growing downward
    float y;
    float drawWidth;
    float drawHeight;
    uint8_t mirrorX; // only the value 1 mirrors
    uint8_t mirrorY;
    uint8_t texelCoordinates; // 1: a rectangle texture, whose coordinates count texels
    FrameRect frame;
    int32_t textureWidth; // the image size, or powers of two above it on an old OpenGL
    int32_t textureHeight;
    float angle; // degrees, counter-clockwise on screen, about the bottom-left corner
};

// Makes the prepared picture the sprite's new texture and frees the image,
// with the log line and results of loadSprite.
int uploadPicture(Sprite& sprite, const char* file, PreparedPicture picture);
// uploadPicture without its log line and without asking for a repaint, for
// a loader that logs in another order than it uploads; true when loaded.
bool adoptPicture(Sprite& sprite, PreparedPicture picture);
void logPictureLoad(const char* file, bool loaded);

// Loads baseDir + folder + file into a new texture and resets the record to
// show the whole picture at (0, 0). 0 on success; 1, with the record left
// exactly as it was, when the picture cannot be read or OpenGL refuses it.
int loadSprite(Sprite& sprite, const std::string& folder, const char* file);

// Adds the sprite's quad, in the current draw colour, to the frame being
// described (render/present.h).
void drawSprite(const Sprite& sprite);
// Moves the frame to frame n of the sheet (same frame size) and draws it.
void drawFrame(Sprite& sprite, int n);

// Pure record arithmetic, usable without a window.
void resetFrame(Sprite& sprite);
FrameRect makeFrameRect(int left, int top, int right, int bottom);
int pointInSprite(const Sprite& sprite, int px, int py);

// The two below are defined here, not beside the rest, because drawFrame
// runs them for every tile of every tick and they are worth inlining.

// Frame n of a sheet whose frames have the size of `current`, laid row by
// row across the whole texture width, padding included.
inline FrameRect sheetFrame(const FrameRect& current, int textureWidth, int n) {
    const int frameWidth = current.right - current.left;
    const int frameHeight = current.bottom - current.top;
    int column = n;
    int row = 0;
    // Nearly every frame drawn lies in a sheet's first row, where n itself
    // is the column: that test costs a multiplication where the column
    // count costs two divisions, for every tile of every tick.
    if (n < 0 || (static_cast<int64_t>(n) + 1) * frameWidth > textureWidth) {
        int columns = textureWidth / frameWidth;
        if (columns == 0)
            columns = 1;
        column = n % columns;
        row = n / columns;
    }
    FrameRect next;
    next.left = column * frameWidth;
    next.right = next.left + frameWidth;
    next.top = row * frameHeight;
    next.bottom = next.top + frameHeight;
    return next;
}

// Texture coordinates from the frame, the texture size and the mirror flags.
inline void refreshTexCoords(Sprite& sprite) {
    // A sprite that never loaded has a zero texture size; leave its
    // coordinates at zero rather than dividing by it.
    if (sprite.textureWidth <= 0 || sprite.textureHeight <= 0)
        return;
    const bool texels = sprite.texelCoordinates == 1;
    const float width = texels ? 1.0f : static_cast<float>(sprite.textureWidth);
    const float height = texels ? 1.0f : static_cast<float>(sprite.textureHeight);
    sprite.texLeft = sprite.frame.left / width;
    sprite.texRight = sprite.frame.right / width;
    sprite.texTop = sprite.frame.top / height;
    sprite.texBottom = sprite.frame.bottom / height;
    if (sprite.mirrorX == 1)
        std::swap(sprite.texLeft, sprite.texRight);
    if (sprite.mirrorY == 1)
        std::swap(sprite.texTop, sprite.texBottom);
}
