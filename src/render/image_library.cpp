// The SDL_image calls the game makes, forwarded to the library opened on
// the first of them (support/late_library.h). SDL_image brings the decoders
// of every format it knows; it is first needed by the helper that reads the
// menu's pictures, once the display is up.
#include "SDL_image.h"
#include "support/late_library.h"

namespace {
LateLibrary images = {"libSDL_image-1.2.so.0", {}, {nullptr}, {}};
} // namespace

extern "C" {
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    LATE_FUNCTION(images, IMG_LoadPNG_RW);
    return real != nullptr ? real(src) : nullptr;
}

SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* src) {
    LATE_FUNCTION(images, IMG_LoadJPG_RW);
    return real != nullptr ? real(src) : nullptr;
}
}
