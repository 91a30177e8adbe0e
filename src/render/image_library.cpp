/*
 * Holds the one table of SDL_image functions, read through images once openImageLibrary has filled
 * it.
 */
#include "render/image_library.h"

const char* imageLibraryName = "libSDL_image-1.2.so.0";

namespace {
LateTable<ImageLibrary> late = {{"SDL_image"}, {}};
} // namespace

const ImageLibrary& images = late.functions;

bool openImageLibrary() {
    return openLateTable(late, imageLibraryName);
}
