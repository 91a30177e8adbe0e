#include "render/sprite.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "SDL.h"
#include "SDL_image.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/picture_header.h"
#include "render/present.h"
#include "render/texture_size.h"
#include "support/log.h"
#include "support/paths.h"
#include "support/regular_file.h"

namespace {
// Texture names made under the current OpenGL context, each with the sprite
// that holds it. A reload may delete its old texture only when it is listed
// here for the same sprite: after a display rebuild the new context hands
// out the same numbers again, so a sprite's stale name may already be
// another sprite's fresh texture.
struct LiveTexture {
    GLuint name;
    const Sprite* owner;
    bool opaque; // every pixel of the picture has full alpha
    int width;   // of the picture
    int height;
    float right; // texture coordinates of its right and bottom edges
    float bottom;
};
std::vector<LiveTexture> liveTextures;
unsigned liveTexturesGeneration = 0;

void forgetStaleTextures() {
    if (liveTexturesGeneration != displayGeneration) {
        liveTextures.clear();
        liveTexturesGeneration = displayGeneration;
    }
}

void releaseTexture(const Sprite& sprite) {
    const auto found =
        std::find_if(liveTextures.begin(), liveTextures.end(), [&sprite](const LiveTexture& live) {
            return live.name == sprite.textureId && live.owner == &sprite;
        });
    if (found == liveTextures.end())
        return;
    glDeleteTextures(1, &found->name);
    liveTextures.erase(found);
}

// The new texture's name, or 0 when OpenGL refuses the image: larger than
// its textures may be, or no memory for it.
GLuint uploadTexture(SDL_Surface* image) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (!paddedPictureFits(image->w, image->h, largest))
        return 0;
    // An error left over from an earlier call would be taken for this one's.
    while (glGetError() != GL_NO_ERROR)
        continue;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return name;
}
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

// The picture in path, decoded only when it is a regular file holding a PNG
// or JPEG picture whose header declares a size within the limits, by the
// decoder of that format alone: SDL_image's own choice by content would
// reach decoders of formats the game never ships.
SDL_Surface* readPicture(const std::string& path, int64_t pixelsAllowed) {
    const int fd = openRegularFile(path);
    if (fd < 0)
        return nullptr;
    const PictureHeader header = readPictureHeader(fd);
    const bool fits =
        header.format != PictureFormat::other && header.width > 0 && header.height > 0 &&
        header.scans <= mostJpegScans &&
        paddedPictureFits(header.width, header.height, largestTextureSide) &&
        paddedPixels(header.width, header.height) <= std::min(pixelsAllowed, largestPicturePixels);
    std::FILE* stream = fits ? fdopen(fd, "rb") : nullptr;
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, 1);
    SDL_Surface* picture =
        header.format == PictureFormat::png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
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
        return {nullptr, 0, 0, false};
    // With blending on, a blit would mix the picture into the zeroed target
    // instead of copying its alpha values.
    if (picture->flags & SDL_SRCALPHA)
        SDL_SetAlpha(picture, 0, 0);
    // Bytes of a pixel lie in memory as red, green, blue, alpha.
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_HWSURFACE, nextPowerOfTwo(picture->w), nextPowerOfTwo(picture->h),
                             32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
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
    // Packed pixels are copied with full alpha; a colour-keyed picture is not
    // taken for opaque.
    const bool opaque = isPackedRgb(*picture->format) && (picture->flags & SDL_SRCCOLORKEY) == 0;
    const PreparedPicture prepared = {image, picture->w, picture->h, opaque};
    SDL_FreeSurface(picture);
    return prepared;
}

int uploadPicture(Sprite& sprite, const char* file, PreparedPicture picture) {
    forgetStaleTextures();
    const GLuint name = picture.image != nullptr ? uploadTexture(picture.image) : 0;
    if (name == 0) {
        SDL_FreeSurface(picture.image);
        logStream << "Texture " << file << " ERROR\n";
        return 1;
    }
    releaseTexture(sprite);
    liveTextures.push_back(
        {name, &sprite, picture.opaque, picture.width, picture.height,
         static_cast<float>(picture.width) / static_cast<float>(picture.image->w),
         static_cast<float>(picture.height) / static_cast<float>(picture.image->h)});
    invalidateWindow();
    logStream << "Texture " << file << " loading ok\n";

    sprite.imageWidth = picture.width;
    sprite.imageHeight = picture.height;
    sprite.textureWidth = picture.image->w;
    sprite.textureHeight = picture.image->h;
    sprite.textureId = name;
    SDL_FreeSurface(picture.image);

    resetFrame(sprite);
    sprite.texLeft = 0;
    sprite.texRight =
        static_cast<float>(sprite.imageWidth) / static_cast<float>(sprite.textureWidth);
    sprite.texTop = 0;
    sprite.texBottom =
        static_cast<float>(sprite.imageHeight) / static_cast<float>(sprite.textureHeight);
    return 0;
}

int loadSprite(Sprite& sprite, const std::string& folder, const char* file) {
    return uploadPicture(sprite, file, preparePicture(folder, file, largestPicturePixels));
}

// Sampled at this one size over the whole window, an opaque picture gives
// every pixel full alpha: the projection's slack moves the sample points
// of the edge pixels inwards, never into the transparent padding.
bool showsOpaqueBackdrop(const SpriteDraw& draw) {
    if (draw.angle != 0.0f || draw.x != 0.0f || draw.y != 0.0f || draw.texLeft != 0.0f ||
        draw.texTop != 0.0f)
        return false;
    forgetStaleTextures();
    for (const LiveTexture& live : liveTextures)
        if (live.name == draw.texture)
            return live.opaque && live.width == screenWidth && live.height == screenHeight &&
                   draw.width == static_cast<float>(live.width) &&
                   draw.height == static_cast<float>(live.height) && draw.texRight == live.right &&
                   draw.texBottom == live.bottom;
    return false;
}

// The fields from texLeft to drawHeight are those of a SpriteDraw from
// texLeft to height, in the same order.
static_assert(offsetof(Sprite, drawHeight) - offsetof(Sprite, texLeft) ==
                      offsetof(SpriteDraw, height) - offsetof(SpriteDraw, texLeft) &&
                  offsetof(Sprite, textureId) - offsetof(Sprite, texLeft) ==
                      offsetof(SpriteDraw, texture) - offsetof(SpriteDraw, texLeft) &&
                  offsetof(Sprite, x) - offsetof(Sprite, texLeft) ==
                      offsetof(SpriteDraw, x) - offsetof(SpriteDraw, texLeft) &&
                  offsetof(Sprite, drawWidth) - offsetof(Sprite, texLeft) ==
                      offsetof(SpriteDraw, width) - offsetof(SpriteDraw, texLeft),
              "Sprite and SpriteDraw no longer share their layout");
const size_t copiedBytes = offsetof(SpriteDraw, angle) - offsetof(SpriteDraw, texLeft);

// Only recorded: the frame is painted, if at all, when the tick presents it.
void drawSprite(const Sprite& sprite) {
    FrameList& frame = *describedFrame;
    if (sprite.textureId == 0 || screenWidth <= 0 || frame.count == frameListCapacity)
        return;
    SpriteDraw& draw = frame.draws[frame.count++];
    std::memcpy(&draw.texLeft, &sprite.texLeft, copiedBytes);
    draw.angle = sprite.angle;
    draw.style = static_cast<uint32_t>(frame.styleCount - 1);
}

void drawFrame(Sprite& sprite, int n) {
    // A sprite whose picture never loaded has no frame size to divide by.
    if (n < 0 || sprite.frame.right - sprite.frame.left <= 0)
        return;
    sprite.frame = sheetFrame(sprite.frame, sprite.textureWidth, n);
    refreshTexCoords(sprite);
    drawSprite(sprite);
}
