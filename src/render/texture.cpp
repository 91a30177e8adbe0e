#include "render/texture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "SDL.h"
#include "render/gl.h"
#include "render/texture_size.h"

bool padTextures = false;

namespace {
// Texture names made under the current OpenGL context, each with its
// holder. A replacement may delete the old texture only when it is listed
// here for the same holder: after a display rebuild the new context hands
// out the same numbers again, so a holder's stale name may already be
// another holder's fresh texture.
struct LiveTexture {
    GLuint name;
    const void* owner;
};
std::vector<LiveTexture> liveTextures;
// Whether the current context has rectangle textures.
bool rectanglesOffered = false;

void releaseTexture(GLuint name, const void* owner) {
    const auto found =
        std::find_if(liveTextures.begin(), liveTextures.end(), [&](const LiveTexture& live) {
            return live.name == name && live.owner == owner;
        });
    if (found == liveTextures.end())
        return;
    glDeleteTextures(1, &found->name);
    liveTextures.erase(found);
}

bool usesRectangleTextures() {
    return rectanglesOffered && !padTextures;
}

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
} // namespace

void takeUpTextures() {
    liveTextures.clear();
    rectanglesOffered =
        offersRectangleTextures(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

uint32_t spriteTextureTarget() {
    return usesRectangleTextures() ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
}

void enableTextures(uint32_t target) {
    glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D);
    glEnable(target);
}

uint32_t enableSpriteTextures() {
    const uint32_t target = spriteTextureTarget();
    enableTextures(target);
    return target;
}

void setSpriteSampling() {
    const GLenum target = spriteTextureTarget();
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

Texture replaceTexture(const SDL_Surface& image, const void* owner, uint32_t previous) {
    const Texture texture = uploadTexture(image);
    if (texture.name == 0)
        return texture;
    releaseTexture(previous, owner);
    liveTextures.push_back({texture.name, owner});
    return texture;
}
