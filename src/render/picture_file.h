// A picture's way from its file to pixels OpenGL can take, before the
// upload (render/texture.h). Nothing here touches OpenGL.
#pragma once

#include <cstdint>
#include <string>

#include "render/texture_size.h"

struct SDL_Surface;

// The most bytes a picture file may hold: it is read whole before it is
// checked and decoded. A PNG of the largest picture allowed, stored without
// compression, takes a little over four bytes a pixel.
const int64_t largestPictureFileBytes = 5 * largestPicturePixels;

// A picture read from folder + file as an RGBA image, ready for OpenGL;
// image is null when the file could not be read, is no regular file, is
// larger than largestPictureFileBytes or holds anything but a PNG or JPEG
// picture, or a picture whose texture would be larger than the limits of
// render/texture_size.h or than `pixelsAllowed`.
struct PreparedPicture {
    SDL_Surface* image;
    int width; // of the picture itself
    int height;
};
PreparedPicture preparePicture(const std::string& folder, const char* file, int64_t pixelsAllowed);
