// The SDL_image functions the game calls, reached through a table filled
// at the first picture read (support/late_library.h): SDL_image brings
// the decoders of every format it knows, which the first frame does not
// need. images.LoadPNG_RW stands for IMG_LoadPNG_RW.
#pragma once

#include "SDL_image.h"
#include "support/late_library.h"

#define KALMORA_IMAGE_FUNCTIONS(F)                                                                 \
    F(IMG_, LoadPNG_RW)                                                                            \
    F(IMG_, LoadJPG_RW)

struct ImageLibrary {
    KALMORA_LATE_TABLE(KALMORA_IMAGE_FUNCTIONS)
};

// Usable only once openImageLibrary said true.
extern const ImageLibrary& images;
// The library's file name, read at the opening; tests name one that does
// not exist.
extern const char* imageLibraryName;

// Fills the table the first time it is asked, on whichever thread; false
// when SDL_image or one of its functions is missing, SDL's error saying
// which.
bool openImageLibrary();
