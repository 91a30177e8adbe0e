// Pictures in OpenGL: the kind of texture they go to, their upload, and
// which texture names are alive under the current context.
#pragma once

#include <cstdint>

struct SDL_Surface;

// For a new context: asks what textures it has, and forgets the names made
// under the old one, which went with it.
void takeUpTextures();

// Pictures go to rectangle textures at their own size where OpenGL has
// them, and otherwise to power-of-two 2D textures with the picture in a
// corner. Rectangle textures are addressed by texel position, which lands
// every pixel on the very texels a padded texture gives it; coordinates as
// fractions of a size that is not a power of two would round differently.
// The kind the current context uses (a GL_TEXTURE_ target).
uint32_t spriteTextureTarget();
// Turns texturing on for the kind `target`, and off for the other, which
// would otherwise win or lose against it.
void enableTextures(uint32_t target);
// Turns texturing on for the kind sprites use; returns the kind.
uint32_t enableSpriteTextures();
// Filtering and edges of every texture of the kind sprites use, the frame
// texture among them, for the one bound.
void setSpriteSampling();

// Pads every new texture to powers of two, as an OpenGL that takes no other
// sizes needs; tests set it to compare both kinds of texture.
extern bool padTextures;

struct Texture {
    uint32_t name; // 0 when OpenGL refused the image: larger than its
                   // textures may be, or no memory for it
    int width;     // padding included
    int height;
    bool rectangle;
};

// The RGBA image (render/picture_file.h) as a new texture of the kind in
// use, held by `owner`, which gives up its texture `previous` for it: that
// one is deleted when it was made for the same owner under the current
// context. When OpenGL refuses the image, nothing changes.
Texture replaceTexture(const SDL_Surface& image, const void* owner, uint32_t previous);
