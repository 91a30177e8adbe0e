// A picture drawn as one textured quad at a position in window pixels.
#pragma once

#include <cstdint>
#include <string>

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
    FrameRect frame;
    int32_t textureWidth; // powers of two at or above the image size
    int32_t textureHeight;
    float angle; // degrees, counter-clockwise on screen, about the bottom-left corner
};

// Loads baseDir + folder + file into a new texture and resets the record to
// show the whole picture at (0, 0). 0 on success; 1, with the record left
// exactly as it was, when the picture cannot be read.
int loadSprite(Sprite& sprite, const std::string& folder, const char* file);

void drawSprite(const Sprite& sprite);
// Moves the frame to frame n of the sheet (same frame size) and draws it.
void drawFrame(Sprite& sprite, int n);

// Pure record arithmetic, usable without a window.
int nextPowerOfTwo(int size);
// Frame n of a sheet whose frames have the size of `current`, laid row by
// row across the whole texture width, padding included.
FrameRect sheetFrame(const FrameRect& current, int textureWidth, int n);
void refreshTexCoords(Sprite& sprite);
void resetFrame(Sprite& sprite);
FrameRect makeFrameRect(int left, int right, int top, int bottom);
int pointInSprite(const Sprite& sprite, int px, int py);
