// How large a picture's texture is, padded to powers of two, and how large
// the game lets it be. Decoding allocates the whole picture and its padded
// copy, and OpenGL keeps the texture for the run, so these limits are what
// the media folder can cost in memory whatever it holds.
#pragma once

#include <cstdint>

// The largest side of a texture, padding included, that a picture may have.
const int largestTextureSide = 4096;
// The most texture pixels, padding included, that one picture may take:
// 16 MB as a texture, twice that while it is decoded and padded.
const int64_t largestPicturePixels = 2048 * 2048;
// The most texture pixels all the pictures loaded at start-up may take
// together: 64 MB, about three times what the game's own pictures take.
const int64_t startUpPicturePixels = 4 * largestPicturePixels;

// The smallest power of two at or above size (1 for size 1 or less).
int nextPowerOfTwo(int size);

// The texture pixels of a picture of this size once padded.
int64_t paddedPixels(int width, int height);

// True when a picture of this size, padded to powers of two, fits within
// `limit` on both sides.
bool paddedPictureFits(int width, int height, int limit);

// Whether an OpenGL of this version and extension string has rectangle
// textures (3.1 and later, or GL_ARB_, GL_EXT_ or GL_NV_texture_rectangle):
// textures of any size addressed by texel position. Null strings, as
// without a context, have none.
bool offersRectangleTextures(const char* version, const char* extensions);
