#include "render/picture_file.h"

#include <algorithm>
#include <unistd.h>

#include "SDL.h"
#include "render/image_library.h"
#include "render/picture_header.h"
#include "render/texture_size.h"
#include "support/paths.h"
#include "support/regular_file.h"

namespace {
// Every JPEG decodes to 24-bit pixels in the order red, green, blue, and
// SDL 1.2 has no fast blitter from 24 bits: its generic one spends longer
// on an 800 by 600 picture than decoding it did. Copying the bytes with
// alpha set opaque is the same conversion at a fraction of the cost.
bool isPackedRgb(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 3 && format.Rmask == 0x000000FF && format.Gmask == 0x0000FF00 &&
           format.Bmask == 0x00FF0000;
}

void copyPackedRgb(const SDL_Surface& picture, SDL_Surface& image) {
    for (int row = 0; row < picture.h; ++row) {
        const Uint8* from = static_cast<const Uint8*>(picture.pixels) + row * picture.pitch;
        Uint8* to = static_cast<Uint8*>(image.pixels) + row * image.pitch;
        for (int column = 0; column < picture.w; ++column, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0xFF;
        }
    }
}

// The picture in path, decoded only when it is a regular file of at most
// largestPictureFileBytes holding a PNG or JPEG picture whose header
// declares a size within the limits, by the decoder of that format alone:
// SDL_image's own choice by content would reach decoders of formats the
// game never ships. The file is read whole with one read, and the checks
// and the decoder work on those bytes: on a slow disk (a network file
// system, a USB stick) each read costs a wait of its own.
SDL_Surface* readPicture(const std::string& path, int64_t pixelsAllowed) {
    const int fd = openRegularFile(path);
    if (fd < 0)
        return nullptr;
    const int64_t size = fileSize(fd);
    const std::string bytes =
        size <= largestPictureFileBytes ? readAt(fd, 0, static_cast<std::size_t>(size)) : "";
    close(fd);
    const PictureHeader header = readPictureHeader(bytes);
    const bool fits =
        header.format != PictureFormat::other && header.width > 0 && header.height > 0 &&
        header.scans <= mostJpegScans &&
        paddedPictureFits(header.width, header.height, largestTextureSide) &&
        paddedPixels(header.width, header.height) <= std::min(pixelsAllowed, largestPicturePixels);
    // The first picture read opens SDL_image; without it every picture
    // fails as an unreadable one does.
    SDL_RWops* source = fits && openImageLibrary()
                            ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))
                            : nullptr;
    if (source == nullptr)
        return nullptr;
    SDL_Surface* picture =
        header.format == PictureFormat::png ? images.LoadPNG_RW(source) : images.LoadJPG_RW(source);
    SDL_RWclose(source);
    // The decoder's size is the one that counts, should it differ.
    if (picture != nullptr && (picture->w != header.width || picture->h != header.height)) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    return picture;
}
} // namespace

PreparedPicture preparePicture(const std::string& folder, const char* file, int64_t pixelsAllowed) {
    SDL_Surface* picture = readPicture(filePath(folder, file), pixelsAllowed);
    if (picture == nullptr)
        return {nullptr, 0, 0};
    // With blending on, a blit would mix the picture into the zeroed target
    // instead of copying its alpha values.
    if (picture->flags & SDL_SRCALPHA)
        SDL_SetAlpha(picture, 0, 0);
    // Bytes of a pixel lie in memory as red, green, blue, alpha.
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_HWSURFACE, picture->w, picture->h, 32, 0x000000FF,
                                              0x0000FF00, 0x00FF0000, 0xFF000000);
    if (image != nullptr) {
        // A colour key (an RGB PNG with a transparent colour) needs the
        // blit, which turns the keyed colour transparent.
        if (isPackedRgb(*picture->format) && !(picture->flags & SDL_SRCCOLORKEY)) {
            copyPackedRgb(*picture, *image);
        } else {
            SDL_Rect whole = {0, 0, static_cast<Uint16>(picture->w),
                              static_cast<Uint16>(picture->h)};
            SDL_Rect origin = {0, 0, 0, 0};
            SDL_UpperBlit(picture, &whole, image, &origin);
        }
    }
    const PreparedPicture prepared = {image, picture->w, picture->h};
    SDL_FreeSurface(picture);
    return prepared;
}
