#include "stand_in_media.h"

#include <filesystem>
#include <stdexcept>

#include "SDL.h"
#include "test_window.h"

namespace {
struct Picture {
    const char* name;
    int width;
    int height;
};

// Sizes follow the frame layouts the asset catalogue gives each sheet.
const Picture pictures[] = {
    {"back1.jpg", 800, 600},   {"back2.jpg", 800, 600},      {"back3.jpg", 800, 600},
    {"back4.jpg", 800, 600},   {"back5.jpg", 800, 600},      {"back6.jpg", 800, 600},
    {"back7.jpg", 800, 600},   {"back8.jpg", 800, 600},      {"back9.jpg", 800, 600},
    {"klocki.png", 360, 40},   {"kursor.png", 160, 40},      {"cyfry.png", 320, 32},
    {"menu1.jpg", 258, 250},   {"menu2.jpg", 258, 250},      {"intro.jpg", 800, 600},
    {"credits.jpg", 800, 600}, {"instrukcja.jpg", 800, 600}, {"gameover.jpg", 800, 600},
    {"options.jpg", 800, 600}, {"areyousure.png", 244, 110}, {"goodwork.png", 512, 128},
    {"yes.png", 100, 64},      {"no.png", 80, 64},           {"str_l.png", 192, 64},
    {"str_r.png", 192, 64},    {"fullscreen.jpg", 192, 64},
};
} // namespace

void writeStandInPictures(const std::string& folder) {
    Uint32 shade = 0x203040;
    for (const Picture& picture : pictures) {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, picture.width, picture.height,
                                                    24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        if (surface == nullptr)
            throw std::runtime_error("cannot create a stand-in picture");
        SDL_FillRect(surface, nullptr, shade);
        shade += 0x0A0806;
        const std::string path = folder + picture.name;
        const int saved = SDL_SaveBMP(surface, path.c_str());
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
