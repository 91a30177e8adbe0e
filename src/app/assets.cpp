#include "app/assets.h"

#include <array>
#include <future>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "SDL.h"
#include "SDL_thread.h"
#include "app/app_state.h"
#include "render/texture_size.h"
#include "support/layout.h"
#include "support/paths.h"

Sprite backgroundSprite;
Sprite blockSprite;
Sprite cursorSprite;
Sprite menuSprite;
Sprite menuLitSprite;
Sprite introSprite;
Sprite creditsSprite;
Sprite gameOverSprite;
Sprite optionsSprite;
Sprite askSprite;
Sprite wellDoneSprite;
Sprite yesSprite;
Sprite noSprite;
Sprite arrowLeftSprite;
Sprite arrowRightSprite;
Sprite fullscreenSprite;

MusicTrack menuMusic;
MusicTrack gameMusic;

SoundEffect askSound;
SoundEffect menuSound;
SoundEffect wellDoneSound;
SoundEffect clickSound;
SoundEffect lifeLostSound;

const PictureSlot pictureSlots[pictureSlotCount] = {
    {&backgroundSprite, bandBackgroundFiles[1]},
    {&blockSprite, "klocki.png"},
    {&cursorSprite, "kursor.png"},
    {&digitSprite, "cyfry.png"},
    {&menuSprite, "menu1.jpg"},
    {&menuLitSprite, "menu2.jpg"},
    {&introSprite, "intro.jpg"},
    {&creditsSprite, creditsFile},
    {&gameOverSprite, "gameover.jpg"},
    {&optionsSprite, "options.jpg"},
    {&askSprite, "areyousure.png"},
    {&wellDoneSprite, "goodwork.png"},
    {&yesSprite, "yes.png"},
    {&noSprite, "no.png"},
    {&arrowLeftSprite, "str_l.png"},
    {&arrowRightSprite, "str_r.png"},
    {&fullscreenSprite, "fullscreen.jpg"},
};

const MusicSlot musicSlots[musicSlotCount] = {
    {&menuMusic, menuTuneFile},
    {&gameMusic, gameTuneFile},
};

const EffectSlot effectSlots[effectSlotCount] = {
    {&askSound, "ays.ogg"},     {&menuSound, "menu_fx1.ogg"},  {&wellDoneSound, "goodwork.ogg"},
    {&clickSound, "click.ogg"}, {&lifeLostSound, "lives.ogg"},
};

namespace {
// Square frames from the sheet's top-left corner, drawn at frame size.
void useSquareFrames(Sprite& sprite, int size) {
    sprite.frame = makeFrameRect(0, 0, size, size);
    sprite.drawWidth = static_cast<float>(size);
    sprite.drawHeight = static_cast<float>(size);
    refreshTexCoords(sprite);
}

void placeAt(Sprite& sprite, int x, int y) {
    sprite.x = static_cast<float>(x);
    sprite.y = static_cast<float>(y);
}

// A button sheet: frame 0 plain, frame 1 highlighted, stacked downward.
void placeButton(Sprite& sprite, int width, int x, int y) {
    sprite.frame = makeFrameRect(0, 0, width, buttonHeight);
    sprite.drawWidth = static_cast<float>(width);
    sprite.drawHeight = static_cast<float>(buttonHeight);
    placeAt(sprite, x, y);
    refreshTexCoords(sprite);
}

// The five menu items are bands of one full-width strip.
void placeMenuStrip(Sprite& sprite) {
    sprite.frame.bottom = menuItemHeight;
    sprite.drawHeight = static_cast<float>(menuItemHeight);
    sprite.x = static_cast<float>(menuLeft);
    refreshTexCoords(sprite);
}

void applyGeometry() {
    useSquareFrames(blockSprite, cellSize);
    blockSprite.x = blockSprite.y = 0.0f;
    useSquareFrames(cursorSprite, cellSize);
    cursorSprite.x = cursorSprite.y = 0.0f;
    useSquareFrames(digitSprite, 32);
    digitSprite.x = digitSprite.y = 0.0f;
    placeMenuStrip(menuSprite);
    placeMenuStrip(menuLitSprite);
    placeAt(askSprite, askLeft, askTop);
    placeAt(wellDoneSprite, bannerLeft, bannerTop);
    placeButton(yesSprite, yesWidth, yesLeft, yesTop);
    placeButton(noSprite, noWidth, noLeft, noTop);
    useSquareFrames(arrowLeftSprite, arrowSize);
    useSquareFrames(arrowRightSprite, arrowSize);
    useSquareFrames(fullscreenSprite, switchSize);
    placeAt(fullscreenSprite, switchLeft, switchTop);
}

// The helpers below are SDL threads rather than std::threads so that SDL
// keeps their error texts apart from this thread's: SDL 1.2 gives every
// thread it started a buffer of its own and all others one shared buffer.

// Pictures read on a helper thread, in catalogue order.
std::array<std::promise<PreparedPicture>, std::size(pictureSlots)> preparing;
std::array<std::future<PreparedPicture>, std::size(pictureSlots)> prepared;
SDL_Thread* pictureReader = nullptr;

// The pictures share one budget of texture pixels, so that whatever the
// media folder holds, the pictures read ahead here and the textures made of
// them stay within it. A stop skips the pictures not yet read.
int readPictures(void*) {
    int64_t pixelsLeft = startUpPicturePixels;
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        PreparedPicture picture = {nullptr, 0, 0, false};
        if (stopSignalled == 0)
            picture = preparePicture(mediaDir, pictureSlots[i].file, pixelsLeft);
        if (picture.image != nullptr)
            pixelsLeft -= static_cast<int64_t>(picture.image->w) * picture.image->h;
        preparing[i].set_value(picture);
    }
    return 0;
}

std::array<DecodedEffect, std::size(effectSlots)> decodedEffects;

int decodeEffects(void*) {
    for (size_t i = 0; i < std::size(effectSlots) && stopSignalled == 0; ++i)
        decodedEffects[i] = decodeSound(mediaDir, effectSlots[i].file);
    return 0;
}

// Runs `work` on an SDL thread, or here and now when no thread can be had.
SDL_Thread* startHelper(int (*work)(void*)) {
    SDL_Thread* helper = SDL_CreateThread(work, nullptr);
    if (helper == nullptr)
        work(nullptr);
    return helper;
}

void waitFor(SDL_Thread*& helper) {
    if (helper != nullptr)
        SDL_WaitThread(helper, nullptr);
    helper = nullptr;
}
} // namespace

// Reading a picture and padding it to its texture image touches no OpenGL,
// so a helper thread does it while this thread, which owns the OpenGL
// context, is busy elsewhere: setting up the display at start-up, uploading
// the picture before otherwise.
void startReadingPictures() {
    if (pictureReader != nullptr)
        return;
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        preparing[i] = std::promise<PreparedPicture>();
        prepared[i] = preparing[i].get_future();
    }
    pictureReader = startHelper(readPictures);
}

void discardReadPictures() {
    if (pictureReader == nullptr)
        return;
    for (auto& picture : prepared)
        SDL_FreeSurface(picture.get().image);
    waitFor(pictureReader);
}

// Each prepared picture becomes its slot's texture as soon as it is ready,
// while a second helper decodes the effects. Music is loaded only once
// that helper is done: SDL_mixer sets up its Ogg decoder for music and for
// effects through the same unguarded globals. The log keeps the
// catalogue's order. After a stop signal nothing more is loaded: the game
// is about to end.
void loadAllAssets() {
    startReadingPictures();
    SDL_Thread* effectDecoder = startHelper(decodeEffects);
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        const PreparedPicture picture = prepared[i].get();
        if (stopSignalled == 0)
            uploadPicture(*pictureSlots[i].sprite, pictureSlots[i].file, picture);
        else
            SDL_FreeSurface(picture.image);
    }
    waitFor(pictureReader);
    waitFor(effectDecoder);
    for (size_t i = 0; i < std::size(musicSlots) && stopSignalled == 0; ++i)
        loadMusic(*musicSlots[i].track, mediaDir, musicSlots[i].file);
    for (size_t i = 0; i < std::size(effectSlots); ++i) {
        if (stopSignalled == 0)
            adoptSound(*effectSlots[i].effect, effectSlots[i].file, decodedEffects[i]);
        else
            freeDecodedSound(decodedEffects[i]);
    }
    decodedEffects = {};
    applyGeometry();
#if defined(__GLIBC__)
    // Reading the pictures goes through tens of megabytes of large buffers.
    // Once one such block has been freed, glibc serves blocks of that size
    // from its heap instead of mapping each apart, and after a display
    // rebuild the freed ones lie among what the new window's libraries
    // hold, so every fullscreen toggle would leave the game megabytes
    // larger. Everything is loaded now: hand the free pages back.
    malloc_trim(0);
#endif
}
