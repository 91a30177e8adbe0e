#include "render/image_library.h"

#include "support/late_library.h"

const char* imageLibraryName = "libSDL_image-1.2.so.0";

namespace {
ImageLibrary table = {};
LateLibrary library = {"SDL_image", {}, {lateUntried}, {}};

bool fillTable(void* object) {
#define KALMORA_IMAGE_FIND(name)                                                                   \
    if (!findFunction(object, "IMG_" #name, table.name))                                           \
        return false;
    KALMORA_IMAGE_FUNCTIONS(KALMORA_IMAGE_FIND)
#undef KALMORA_IMAGE_FIND
    return true;
}
} // namespace

const ImageLibrary& images = table;

bool openImageLibrary() {
    return openLateLibrary(library, imageLibraryName, fillTable);
}
