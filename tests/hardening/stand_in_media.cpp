/*
 * Paints a flat BMP for the manifest's picture entries and gives tests a media folder: the built
 * one if its name is not empty, otherwise one made under scratch, created first and then filled.
 */
#include "stand_in_media.h"

#include <filesystem>
#include <stdexcept>

#include "SDL.h"
#include "media_manifest.h"
#include "test_window.h"

void writeStandInPictures(const std::string& folder) {
    Uint32 shade = 0x203040;
    for (const MediaEntry& picture : mediaManifest()) {
        if (picture.kind != "picture")
            continue;
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, picture.width, picture.height,
                                                    24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        if (surface == nullptr)
            throw std::runtime_error("cannot create a stand-in picture");
        SDL_FillRect(surface, nullptr, shade);
        // Steps the colour so that one picture differs from the next: 0x203040, then 0x2A3846.
        shade += 0x0A0806;
        const std::string path = folder + picture.file;
        const int saved = SDL_SaveBMP(surface, path.c_str());
        // Freed before the result is looked at, so the throw below leaves no surface behind.
        SDL_FreeSurface(surface);
        if (saved != 0)
            throw std::runtime_error("cannot write " + path);
    }
}

std::string mediaForTests(const std::string& scratch) {
    if (!builtMediaDir().empty())
        return builtMediaDir();
    const std::string folder = scratch + "stand-in-media/";
    std::filesystem::create_directories(folder);
    writeStandInPictures(folder);
    return folder;
}
