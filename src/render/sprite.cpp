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

bool padTextures = false;

namespace {
// Texture names made under the current OpenGL context, each with the sprite
// that holds it. A reload may delete its old texture only when it is listed
// here for the same sprite: after a display rebuild the new context hands
// out the same numbers again, so a sprite's stale name may already be
// another sprite's fresh texture.
struct LiveTexture {
    GLuint name;
    const Sprite* owner;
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

// Whether the current context has rectangle textures; asked once per
// context.
bool usesRectangleTextures() {
    static unsigned askedIn = 0;
    static bool rectangles = false;
    if (askedIn != displayGeneration) {
        askedIn = displayGeneration;
        rectangles =
            offersRectangleTextures(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                    reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    }
    return rectangles && !padTextures;
}
} // namespace

uint32_t spriteTextureTarget() {
    return usesRectangleTextures() ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
}

uint32_t enableSpriteTextures() {
    const uint32_t target = spriteTextureTarget();
    glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D);
    glEnable(target);
    return target;
}

void setSpriteSampling() {
    const GLenum target = spriteTextureTarget();
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

namespace {
// The picture in the top-left corner of a zeroed power-of-two image, for an
// OpenGL without rectangle textures; the zeros sample as its border would.
SDL_Surface* paddedCopy(const SDL_Surface& picture) {
    SDL_Surface* padded =
        SDL_CreateRGBSurface(SDL_SWSURFACE, nextPowerOfTwo(picture.w), nextPowerOfTwo(picture.h),
                             32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (padded == nullptr)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(picture.w) * 4;
    for (int row = 0; row < picture.h; ++row)
        std::memcpy(static_cast<Uint8*>(padded->pixels) + row * padded->pitch,
                    static_cast<const Uint8*>(picture.pixels) + row * picture.pitch, rowBytes);
    return padded;
}

struct Texture {
    GLuint name; // 0 when OpenGL refused the image: larger than its
                 // textures may be, or no memory for it
    int width;   // padding included
    int height;
    bool rectangle;
};

Texture uploadTexture(const SDL_Surface& picture) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (!paddedPictureFits(picture.w, picture.h, largest))
        return {};
    const GLenum target = spriteTextureTarget();
    const bool ownSize = target == GL_TEXTURE_RECTANGLE_ARB;
    SDL_Surface* padded = ownSize ? nullptr : paddedCopy(picture);
    if (!ownSize && padded == nullptr)
        return {};
    const SDL_Surface& image = ownSize ? picture : *padded;
    // An error left over from an earlier call would be taken for this one's.
    while (glGetError() != GL_NO_ERROR)
        continue;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexImage2D(target, 0, GL_RGBA, image.w, image.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
    const Texture made = {name, image.w, image.h, ownSize};
    SDL_FreeSurface(padded);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return {};
    }
    setSpriteSampling();
    return made;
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

bool adoptPicture(Sprite& sprite, PreparedPicture picture) {
    forgetStaleTextures();
    const Texture texture = picture.image != nullptr ? uploadTexture(*picture.image) : Texture{};
    SDL_FreeSurface(picture.image);
    if (texture.name == 0)
        return false;
    releaseTexture(sprite);
    const float right = static_cast<float>(picture.width) /
                        (texture.rectangle ? 1.0f : static_cast<float>(texture.width));
    const float bottom = static_cast<float>(picture.height) /
                         (texture.rectangle ? 1.0f : static_cast<float>(texture.height));
    liveTextures.push_back({texture.name, &sprite});

    sprite.imageWidth = picture.width;
    sprite.imageHeight = picture.height;
    sprite.textureWidth = texture.width;
    sprite.textureHeight = texture.height;
    sprite.texelCoordinates = texture.rectangle ? 1 : 0;
    sprite.textureId = texture.name;
    resetFrame(sprite);
    sprite.texLeft = 0;
    sprite.texRight = right;
    sprite.texTop = 0;
    sprite.texBottom = bottom;
    return true;
}

void logPictureLoad(const char* file, bool loaded) {
    logStream << "Texture " << file << (loaded ? " loading ok\n" : " ERROR\n");
}

int uploadPicture(Sprite& sprite, const char* file, PreparedPicture picture) {
    const bool loaded = adoptPicture(sprite, picture);
    // The new texture may have the name of one the window shows.
    if (loaded)
        invalidateWindow();
    logPictureLoad(file, loaded);
    return loaded ? 0 : 1;
}

int loadSprite(Sprite& sprite, const std::string& folder, const char* file) {
    return uploadPicture(sprite, file, preparePicture(folder, file, largestPicturePixels));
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
    DisplayList& list = *describedList;
    if (sprite.textureId == 0 || screenWidth <= 0 || list.count == displayListCapacity)
        return;
    SpriteDraw& draw = list.draws[list.count++];
    std::memcpy(&draw.texLeft, &sprite.texLeft, copiedBytes);
    draw.angle = sprite.angle;
    draw.style = static_cast<uint32_t>(list.styleCount - 1);
}

void drawFrame(Sprite& sprite, int n) {
    // A sprite whose picture never loaded has no frame size to divide by.
    if (n < 0 || sprite.frame.right - sprite.frame.left <= 0)
        return;
    sprite.frame = sheetFrame(sprite.frame, sprite.textureWidth, n);
    refreshTexCoords(sprite);
    drawSprite(sprite);
}
