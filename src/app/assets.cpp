#include "app/assets.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "SDL.h"
#include "app/app_state.h"
#include "render/texture_size.h"
#include "sound/audio_device.h"
#include "support/layout.h"
#include "support/log.h"
#include "support/paths.h"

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

// A slot's variable lives here unless its row names another home.
#define KALMORA_DEFINE_IN_assets(type, slot) type slot;
#define KALMORA_DEFINE_IN_counters(type, slot)
#define KALMORA_DEFINE_PICTURE(slot, file, shape, menu, home) KALMORA_DEFINE_IN_##home(Sprite, slot)
#define KALMORA_DEFINE_MUSIC(slot, file) MusicTrack slot;
#define KALMORA_DEFINE_EFFECT(slot, file) SoundEffect slot;
KALMORA_PICTURES(KALMORA_DEFINE_PICTURE)
KALMORA_MUSIC(KALMORA_DEFINE_MUSIC)
KALMORA_EFFECTS(KALMORA_DEFINE_EFFECT)

#define KALMORA_PICTURE_ROW(slot, file, shape, menu, home) {&slot, file, shape, menu},
#define KALMORA_SOUND_ROW(slot, file) {&slot, file},
const PictureSlot pictureSlots[pictureSlotCount] = {KALMORA_PICTURES(KALMORA_PICTURE_ROW)};
const MusicSlot musicSlots[musicSlotCount] = {KALMORA_MUSIC(KALMORA_SOUND_ROW)};
const EffectSlot effectSlots[effectSlotCount] = {KALMORA_EFFECTS(KALMORA_SOUND_ROW)};

PreparedPicture (*readPicture)(const std::string&, const char*, int64_t) = preparePicture;

namespace {
// The order the pictures are loaded in: the menu's first, so that the menu
// can go up before the rest are in, then the others in catalogue order.
// The sounds follow, one a frame, once the sound device has answered.
std::array<int, pictureSlotCount> makePictureOrder() {
    std::array<int, pictureSlotCount> order{};
    size_t next = 0;
    for (bool menu : {onMenu, afterMenu})
        for (int i = 0; i < pictureSlotCount; ++i)
            if (pictureSlots[i].onMenu == menu)
                order[next++] = i;
    return order;
}

int countMenuPictures() {
    int count = 0;
    for (const PictureSlot& slot : pictureSlots)
        count += slot.onMenu ? 1 : 0;
    return count;
}

const std::array<int, pictureSlotCount> pictureOrder = makePictureOrder();
const int menuPictureCount = countMenuPictures();

enum PictureOutcome { notLoadedYet, loadedOk, loadFailed, leftUnread };

// One loading of the catalogue, a picture a frame, then a sound a frame.
struct Loading {
    bool active = false;
    int next = 0;      // into pictureOrder
    int nextSound = 0; // into the sound slots (loadSoundSlot)
    // The pictures share one budget of texture pixels, so that whatever the
    // media folder holds, their textures stay within it.
    int64_t picturePixelsLeft = startUpPicturePixels;
    // The log lists the pictures in catalogue order, whatever the order
    // they were loaded in: `logged` lines are in, of `outcome`.
    std::array<PictureOutcome, pictureSlotCount> outcome{};
    int logged = 0;
    void (*afterLoading)() = nullptr;
};
Loading loading;

void logLoadedPictures(bool deviceSaid) {
    if (!deviceSaid)
        return;
    while (loading.logged < pictureSlotCount && loading.outcome[loading.logged] != notLoadedYet) {
        const char* const file = pictureSlots[loading.logged].file;
        if (loading.outcome[loading.logged] == leftUnread)
            logStream << "Texture " << file << " not read: the game was ending\n";
        else
            logPictureLoad(file, loading.outcome[loading.logged] == loadedOk);
        ++loading.logged;
    }
}

// After a stop signal the game is about to end: nothing more is read,
// loaded or logged.
void loadNextPicture() {
    const int slot = pictureOrder[loading.next++];
    if (stopSignalled != 0)
        return;
    const PreparedPicture picture =
        readPicture(mediaDir, pictureSlots[slot].file, loading.picturePixelsLeft);
    if (stopSignalled != 0) {
        SDL_FreeSurface(picture.image);
        return;
    }
    if (picture.image != nullptr)
        loading.picturePixelsLeft -= static_cast<int64_t>(picture.image->w) * picture.image->h;
    Sprite& sprite = *pictureSlots[slot].sprite;
    // A fresh texture name is on no frame shown yet, and after a display
    // rebuild the window is painted afresh anyway: no repaint is needed.
    loading.outcome[slot] = adoptPicture(sprite, picture) ? loadedOk : loadFailed;
    if (pictureSlots[slot].shape != nullptr)
        pictureSlots[slot].shape(sprite);
    logLoadedPictures(soundDeviceLogged(askSoundDevice(0)));
}

// A game that is ending reads nothing more, however slow the disk: what is
// left is logged as not read, so that the log still names every picture;
// after a stop signal nothing more is logged at all.
void skipPictures() {
    while (loading.next < pictureSlotCount) {
        const int slot = pictureOrder[loading.next++];
        if (stopSignalled == 0)
            loading.outcome[slot] = leftUnread;
    }
}

void endLoading() {
    loading.active = false;
#if defined(__GLIBC__)
    // Reading the pictures goes through tens of megabytes of large buffers.
    // Once one such block has been freed, glibc serves blocks of that size
    // from its heap instead of mapping each apart, and after a display
    // rebuild the freed ones lie among what the new window's libraries
    // hold, so every fullscreen toggle would leave the game megabytes
    // larger. The loading is over: hand the free pages back.
    malloc_trim(0);
#endif
}

// The sounds load for the device as it is then: those of a device that
// failed fail, and load afresh when it comes up (followSoundDevice). The
// loading ends with the last of them.
void loadNextSound() {
    if (stopSignalled == 0)
        loadSoundSlot(catalogueSounds, mediaDir, loading.nextSound);
    if (++loading.nextSound < soundSlotCount(catalogueSounds))
        return;
    endLoading();
    if (loading.afterLoading != nullptr && stopSignalled == 0)
        loading.afterLoading();
}

void loadSounds() {
    while (loading.active)
        loadNextSound();
}

// For a game that is ending: the mixer is not touched, and the sounds not
// loaded yet are logged as such, for `reason`.
void skipSounds(const char* reason) {
    endLoading();
    if (stopSignalled != 0)
        return;
    for (int i = loading.nextSound; i < musicSlotCount; ++i)
        logStream << "Mix_LoadMUS " << musicSlots[i].file << reason << "\n";
    for (int i = std::max(loading.nextSound - musicSlotCount, 0); i < effectSlotCount; ++i)
        logStream << "Mix_LoadWAV " << effectSlots[i].file << reason << "\n";
}

} // namespace

void startLoadingAssets(void (*afterLoading)()) {
    void (*waiting)() = nullptr;
    if (loading.active) {
        finishLoadingAssets();
        // Its sounds still wait for the device: this loading's take their
        // place.
        if (loading.active) {
            waiting = loading.afterLoading;
            endLoading();
        }
    }
    loading = Loading{};
    loading.active = true;
    loading.afterLoading = afterLoading != nullptr ? afterLoading : waiting;
    while (loading.next < menuPictureCount)
        loadNextPicture();
}

bool loadNextAsset() {
    if (!loading.active)
        return false;
    const SoundDevice device = askSoundDevice(0);
    logLoadedPictures(soundDeviceLogged(device));
    if (loading.next < pictureSlotCount)
        loadNextPicture();
    else if (device.state != SoundDeviceState::opening)
        loadNextSound();
    return true;
}

void finishLoadingAssets() {
    if (!loading.active)
        return;
    // A screen that needs every asset waits a moment for a sound device
    // still opening; a game that is ending does not.
    const bool ending = !running || stopSignalled != 0;
    if (!ending && !soundDeviceLogged(askSoundDevice(0)))
        askSoundDevice(soundDeviceWaitMs);
    if (ending)
        skipPictures();
    while (loading.next < pictureSlotCount)
        loadNextPicture();
    // The device may answer while the pictures load: it is asked again.
    const SoundDevice device = askSoundDevice(0);
    logLoadedPictures(ending || soundDeviceLogged(device));
    if (ending)
        skipSounds(device.state == SoundDeviceState::opening ? " The sound device did not answer"
                                                             : " Not read: the game was ending");
    else if (device.state != SoundDeviceState::opening)
        loadSounds();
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
