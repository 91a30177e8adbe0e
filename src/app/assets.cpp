#include "app/assets.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "SDL.h"
#include "SDL_thread.h"
#include "app/app_state.h"
#include "render/picture_file.h"
#include "render/texture_size.h"
#include "sound/audio_device.h"
#include "support/layout.h"
#include "support/log.h"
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
void shapeMenuStrip(Sprite& sprite) {
    sprite.frame.bottom = menuItemHeight;
    sprite.drawHeight = static_cast<float>(menuItemHeight);
    sprite.x = static_cast<float>(menuLeft);
    refreshTexCoords(sprite);
}

void shapeTileSheet(Sprite& sprite) {
    useSquareFrames(sprite, cellSize);
}
void shapeDigits(Sprite& sprite) {
    useSquareFrames(sprite, 32);
}
void shapeQuestion(Sprite& sprite) {
    placeAt(sprite, askLeft, askTop);
}
void shapeBanner(Sprite& sprite) {
    placeAt(sprite, bannerLeft, bannerTop);
}
void shapeYes(Sprite& sprite) {
    placeButton(sprite, yesWidth, yesLeft, yesTop);
}
void shapeNo(Sprite& sprite) {
    placeButton(sprite, noWidth, noLeft, noTop);
}
void shapeArrow(Sprite& sprite) {
    useSquareFrames(sprite, arrowSize);
}
void shapeSwitch(Sprite& sprite) {
    useSquareFrames(sprite, switchSize);
    placeAt(sprite, switchLeft, switchTop);
}
} // namespace

const PictureSlot pictureSlots[pictureSlotCount] = {
    {&backgroundSprite, bandBackgroundFiles[1], nullptr},
    {&blockSprite, "klocki.png", shapeTileSheet},
    {&cursorSprite, "kursor.png", shapeTileSheet},
    {&digitSprite, "cyfry.png", shapeDigits},
    {&menuSprite, "menu1.jpg", shapeMenuStrip},
    {&menuLitSprite, "menu2.jpg", shapeMenuStrip},
    {&introSprite, "intro.jpg", nullptr},
    {&creditsSprite, creditsFile, nullptr},
    {&gameOverSprite, "gameover.jpg", nullptr},
    {&optionsSprite, "options.jpg", nullptr},
    {&askSprite, "areyousure.png", shapeQuestion},
    {&wellDoneSprite, "goodwork.png", shapeBanner},
    {&yesSprite, "yes.png", shapeYes},
    {&noSprite, "no.png", shapeNo},
    {&arrowLeftSprite, "str_l.png", shapeArrow},
    {&arrowRightSprite, "str_r.png", shapeArrow},
    {&fullscreenSprite, "fullscreen.jpg", shapeSwitch},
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
// The helpers below are SDL threads rather than std::threads so that SDL
// keeps their error texts apart from this thread's: SDL 1.2 gives every
// thread it started a buffer of its own and all others one shared buffer.

// Pictures are read and uploaded with the menu's first, so that the first
// screen can go up before the rest are in; the others follow in catalogue
// order.
bool showsOnTheMenu(const Sprite* sprite) {
    return sprite == &introSprite || sprite == &menuSprite || sprite == &menuLitSprite;
}

std::array<size_t, std::size(pictureSlots)> menuFirst() {
    std::array<size_t, std::size(pictureSlots)> order;
    size_t next = 0;
    for (bool menu : {true, false})
        for (size_t i = 0; i < std::size(pictureSlots); ++i)
            if (showsOnTheMenu(pictureSlots[i].sprite) == menu)
                order[next++] = i;
    return order;
}

size_t countMenuPictures() {
    size_t count = 0;
    for (const PictureSlot& slot : pictureSlots)
        count += showsOnTheMenu(slot.sprite) ? 1 : 0;
    return count;
}

const std::array<size_t, std::size(pictureSlots)> loadOrder = menuFirst();
const size_t menuPictureCount = countMenuPictures();

// Pictures read on helper threads, kept by slot: the menu's by one while
// the display is set up, the others by another once the menu is up, so
// that they take no processor time from the first frame.
std::array<std::promise<PreparedPicture>, std::size(pictureSlots)> preparing;
std::array<std::future<PreparedPicture>, std::size(pictureSlots)> prepared;
bool picturesRequested = false;
bool othersRequested = false;
SDL_Thread* menuReader = nullptr;
SDL_Thread* othersReader = nullptr;

struct LoadRange {
    size_t from; // in load order
    size_t to;
};
LoadRange menuPictures = {0, menuPictureCount};
LoadRange otherPictures = {menuPictureCount, std::size(pictureSlots)};

// The pictures share one budget of texture pixels, so that whatever the
// media folder holds, the pictures read ahead here and the textures made of
// them stay within it. The menu's reader is done before the other starts,
// so they never draw on it at once. A stop skips the pictures not yet read.
int64_t picturePixelsLeft = 0;

int readPictures(void* range) {
    const LoadRange& read = *static_cast<const LoadRange*>(range);
    for (size_t i = read.from; i < read.to; ++i) {
        const size_t slot = loadOrder[i];
        PreparedPicture picture = {nullptr, 0, 0};
        if (stopSignalled == 0)
            picture = preparePicture(mediaDir, pictureSlots[slot].file, picturePixelsLeft);
        if (picture.image != nullptr)
            picturePixelsLeft -= static_cast<int64_t>(picture.image->w) * picture.image->h;
        preparing[slot].set_value(picture);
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
SDL_Thread* startHelper(int (*work)(void*), void* data = nullptr) {
    SDL_Thread* helper = SDL_CreateThread(work, data);
    if (helper == nullptr)
        work(data);
    return helper;
}

void waitFor(SDL_Thread*& helper) {
    if (helper != nullptr)
        SDL_WaitThread(helper, nullptr);
    helper = nullptr;
}

// How far the loading has come: pictures uploaded (in load order), their
// lines written to the log (in catalogue order, whatever the upload order),
// and whether the sounds are still to come.
size_t picturesUploaded = std::size(pictureSlots);
std::array<bool, std::size(pictureSlots)> uploaded;
std::array<bool, std::size(pictureSlots)> loaded;
size_t picturesLogged = std::size(pictureSlots);
bool soundsPending = false;
bool decoderRequested = false;
SDL_Thread* effectDecoder = nullptr;
void (*whenLoaded)() = nullptr;

// The sound device's lines come before the pictures' in the log, unless
// the device is slow to answer.
void logUploadedPictures(AudioState audio) {
    if (audio == audioOpening)
        return;
    while (picturesLogged < std::size(pictureSlots) && uploaded[picturesLogged]) {
        logPictureLoad(pictureSlots[picturesLogged].file, loaded[picturesLogged]);
        ++picturesLogged;
    }
}

void uploadNextPicture() {
    const size_t slot = loadOrder[picturesUploaded++];
    Sprite& sprite = *pictureSlots[slot].sprite;
    const PreparedPicture picture = prepared[slot].get();
    // After a stop signal the game is about to end: nothing more is loaded
    // or logged.
    if (stopSignalled != 0) {
        SDL_FreeSurface(picture.image);
        return;
    }
    // A fresh texture name is on no frame shown yet, and after a display
    // rebuild the window is painted afresh anyway: no repaint is needed.
    loaded[slot] = adoptPicture(sprite, picture);
    if (pictureSlots[slot].shape != nullptr)
        pictureSlots[slot].shape(sprite);
    uploaded[slot] = true;
    logUploadedPictures(pollAudio());
}

// Without a device that answered, the mixer is not touched: the sounds
// are logged as not loaded and stay silent.
void skipSounds() {
    soundsPending = false;
    picturesRequested = othersRequested = false;
    waitFor(menuReader);
    waitFor(othersReader);
    if (stopSignalled != 0)
        return;
    const char* const reason = " The sound device did not answer";
    for (const MusicSlot& slot : musicSlots)
        logStream << "Mix_LoadMUS " << slot.file << reason << "\n";
    for (const EffectSlot& slot : effectSlots)
        logStream << "Mix_LoadWAV " << slot.file << reason << "\n";
}

// Music is loaded only once the effects are decoded: SDL_mixer sets up its
// Ogg decoder for music and for effects through the same unguarded globals.
void loadSounds() {
    soundsPending = false;
    picturesRequested = othersRequested = false;
    waitFor(menuReader);
    waitFor(othersReader);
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
#if defined(__GLIBC__)
    // Reading the pictures goes through tens of megabytes of large buffers.
    // Once one such block has been freed, glibc serves blocks of that size
    // from its heap instead of mapping each apart, and after a display
    // rebuild the freed ones lie among what the new window's libraries
    // hold, so every fullscreen toggle would leave the game megabytes
    // larger. Everything is loaded now: hand the free pages back.
    malloc_trim(0);
#endif
    if (whenLoaded != nullptr)
        whenLoaded();
}
} // namespace

// Reading a picture into its texture image touches no OpenGL, so a helper
// thread does it while this thread, which owns the OpenGL context, is busy
// elsewhere: setting up the display at start-up, uploading the picture
// before otherwise.
void startReadingPictures() {
    if (picturesRequested)
        return;
    picturesRequested = true;
    picturePixelsLeft = startUpPicturePixels;
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        preparing[i] = std::promise<PreparedPicture>();
        prepared[i] = preparing[i].get_future();
    }
    menuReader = startHelper(readPictures, &menuPictures);
}

void startLoadingAssets(void (*afterLoading)()) {
    finishLoadingAssets();
    startReadingPictures();
    picturesUploaded = 0;
    picturesLogged = 0;
    uploaded = {};
    soundsPending = true;
    decoderRequested = false;
    whenLoaded = afterLoading;
    while (picturesUploaded < menuPictureCount)
        uploadNextPicture();
}

// From the first step on, helpers read the other pictures and decode the
// effects while the pictures are uploaded here; the sounds come last.
// The effects are decoded, and the sounds loaded, only once the mixer is
// open (or known not to open); until then the game plays silently. When
// loading must end at once, a device still opening is not waited for.
namespace {
bool finishing = false;
} // namespace

bool loadNextAsset() {
    const AudioState audio = finishing ? stopWaitingForAudio() : pollAudio();
    if (soundsPending && !othersRequested) {
        othersRequested = true;
        othersReader = startHelper(readPictures, &otherPictures);
    }
    if (soundsPending && audio == audioOpened && !decoderRequested) {
        decoderRequested = true;
        effectDecoder = startHelper(decodeEffects);
    }
    logUploadedPictures(audio);
    if (picturesUploaded < std::size(pictureSlots)) {
        uploadNextPicture();
        return true;
    }
    if (!soundsPending)
        return false;
    if (audio == audioOpened)
        loadSounds();
    else if (finishing)
        skipSounds();
    return true;
}

void finishLoadingAssets() {
    // A screen that needs every asset waits a little for the sound device;
    // a game that is ending does not.
    if (running && stopSignalled == 0)
        waitForAudio();
    finishing = true;
    while (loadNextAsset())
        continue;
    finishing = false;
}

void loadAllAssets() {
    startLoadingAssets(nullptr);
    finishLoadingAssets();
}

std::size_t longestMediaName() {
    std::size_t longest = 0;
    for (const PictureSlot& slot : pictureSlots)
        longest = std::max(longest, std::strlen(slot.file));
    for (const char* file : bandBackgroundFiles)
        longest = std::max(longest, file != nullptr ? std::strlen(file) : 0);
    for (const char* file : {creditsFile, instructionsFile, gameOverTuneFile})
        longest = std::max(longest, std::strlen(file));
    for (const MusicSlot& slot : musicSlots)
        longest = std::max(longest, std::strlen(slot.file));
    for (const EffectSlot& slot : effectSlots)
        longest = std::max(longest, std::strlen(slot.file));
    return longest;
}
