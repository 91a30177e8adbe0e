#include "app/assets.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "SDL.h"
#include "SDL_thread.h"
#include "app/app_state.h"
#include "render/texture_size.h"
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
SoundDevice (*askSoundDevice)(unsigned waitMs) = checkSoundDevice;

namespace {
// The loading plan: what is read and adopted, in this order. The menu's
// pictures come first, so that the menu can go up before the rest are in;
// the other pictures follow in catalogue order, then the effects, decoded
// ahead as the pictures are read. The music comes last: this thread loads
// it only once the effects are decoded, since SDL_mixer sets up its Ogg
// decoder for music and for effects through the same unguarded globals.
enum StepKind { pictureStep, effectStep, musicStep };
struct Step {
    StepKind kind;
    int slot;
};
const size_t stepCount = pictureSlotCount + effectSlotCount + musicSlotCount;
const size_t pictureSteps = pictureSlotCount;

std::array<Step, stepCount> makePlan() {
    std::array<Step, stepCount> plan{};
    size_t next = 0;
    for (bool menu : {onMenu, afterMenu})
        for (int i = 0; i < pictureSlotCount; ++i)
            if (pictureSlots[i].onMenu == menu)
                plan[next++] = {pictureStep, i};
    for (int i = 0; i < effectSlotCount; ++i)
        plan[next++] = {effectStep, i};
    for (int i = 0; i < musicSlotCount; ++i)
        plan[next++] = {musicStep, i};
    return plan;
}

size_t countMenuSteps() {
    size_t count = 0;
    for (const PictureSlot& slot : pictureSlots)
        count += slot.onMenu ? 1 : 0;
    return count;
}

const std::array<Step, stepCount> plan = makePlan();
const size_t menuSteps = countMenuSteps();

// One loading of the catalogue. A worker thread fills the steps in plan
// order, as far as this thread allows it: the menu's pictures while the
// display is set up, the others once the menu is up (so that they take no
// processor time from the first frame), the effects once the mixer is
// open. This thread adopts the filled steps in the same order, a picture
// a tick, then the sounds together, the music's lines before the effects'
// as in the catalogue.
struct Loading {
    // Shared with the worker, under `guard`.
    size_t allowed = 0;
    size_t filled = 0;
    bool soundsDropped = false; // the effects are not to be decoded
    // The worker's until `filled` passes their step.
    std::array<PreparedPicture, pictureSlotCount> pictures{};
    std::array<DecodedEffect, effectSlotCount> effects{};
    // The pictures share one budget of texture pixels, so that whatever the
    // media folder holds, the pictures read ahead here and the textures
    // made of them stay within it.
    int64_t picturePixelsLeft = 0;

    // This thread's. Without a worker (no thread could be made) this
    // thread fills each step itself just before it adopts it.
    bool reading = false;
    SDL_Thread* worker = nullptr;
    bool adopting = false;
    size_t adopted = 0;
    // Pictures whose lines are in the log, in catalogue order, whatever
    // the order they were adopted in.
    int logged = 0;
    std::array<bool, pictureSlotCount> uploaded{};
    std::array<bool, pictureSlotCount> loaded{};
    void (*afterLoading)() = nullptr;
};
Loading loading;
std::mutex guard;
std::condition_variable guardChanged;

void allow(size_t steps) {
    std::lock_guard<std::mutex> lock(guard);
    if (steps <= loading.allowed)
        return;
    loading.allowed = steps;
    guardChanged.notify_all();
}

void fillStep(size_t index) {
    const Step step = plan[index];
    bool decode = true;
    {
        std::unique_lock<std::mutex> lock(guard);
        guardChanged.wait(lock, [index] { return loading.allowed > index; });
        decode = !loading.soundsDropped;
    }
    // After a stop signal the game is about to end: nothing more is read.
    if (step.kind == pictureStep) {
        PreparedPicture picture = {nullptr, 0, 0};
        if (stopSignalled == 0)
            picture =
                readPicture(mediaDir, pictureSlots[step.slot].file, loading.picturePixelsLeft);
        if (picture.image != nullptr)
            loading.picturePixelsLeft -= static_cast<int64_t>(picture.image->w) * picture.image->h;
        loading.pictures[step.slot] = picture;
    } else if (step.kind == effectStep && decode && stopSignalled == 0) {
        loading.effects[step.slot] = decodeSound(mediaDir, effectSlots[step.slot].file);
    }
    std::lock_guard<std::mutex> lock(guard);
    loading.filled = index + 1;
    guardChanged.notify_all();
}

int fillPlan(void*) {
    for (size_t i = 0; i < stepCount; ++i)
        fillStep(i);
    return 0;
}

void awaitStep(size_t index) {
    if (loading.worker == nullptr) {
        while (loading.filled <= index)
            fillStep(loading.filled);
        return;
    }
    std::unique_lock<std::mutex> lock(guard);
    guardChanged.wait(lock, [index] { return loading.filled > index; });
}

// Lets the worker run to the end of the plan, the effects dropped or not,
// and waits for it.
void endReading(bool dropSounds) {
    {
        std::lock_guard<std::mutex> lock(guard);
        loading.soundsDropped = loading.soundsDropped || dropSounds;
        loading.allowed = stepCount;
        guardChanged.notify_all();
    }
    if (loading.worker != nullptr)
        SDL_WaitThread(loading.worker, nullptr);
    awaitStep(stepCount - 1);
    loading.worker = nullptr;
    loading.reading = false;
}

// Whether the sound device's lines are in the log: it answered, or was
// said to be late. They come before the pictures' lines.
bool deviceLinesIn(const SoundDevice& device) {
    return device.state != SoundDeviceState::opening || device.late;
}

// Whether the music and effects in the slots were loaded for the device
// that is up now.
bool soundsForDevice = false;

// Asks the sound device, minding that sounds loaded for a device that went
// away are not loaded for the one that comes back.
SoundDevice askDevice(unsigned waitMs) {
    const SoundDevice device = askSoundDevice(waitMs);
    if (device.state != SoundDeviceState::ready)
        soundsForDevice = false;
    return device;
}

void logUploadedPictures(bool deviceSaid) {
    if (!deviceSaid)
        return;
    while (loading.logged < pictureSlotCount && loading.uploaded[loading.logged]) {
        logPictureLoad(pictureSlots[loading.logged].file, loading.loaded[loading.logged]);
        ++loading.logged;
    }
}

void adoptNextPicture() {
    const size_t index = loading.adopted++;
    awaitStep(index);
    const int slot = plan[index].slot;
    Sprite& sprite = *pictureSlots[slot].sprite;
    const PreparedPicture picture = loading.pictures[slot];
    loading.pictures[slot] = {nullptr, 0, 0};
    // After a stop signal the game is about to end: nothing more is loaded
    // or logged.
    if (stopSignalled != 0) {
        SDL_FreeSurface(picture.image);
        return;
    }
    // A fresh texture name is on no frame shown yet, and after a display
    // rebuild the window is painted afresh anyway: no repaint is needed.
    loading.loaded[slot] = adoptPicture(sprite, picture);
    if (pictureSlots[slot].shape != nullptr)
        pictureSlots[slot].shape(sprite);
    loading.uploaded[slot] = true;
    logUploadedPictures(deviceLinesIn(askDevice(0)));
}

void endLoading() {
    loading.adopted = stepCount;
    loading.adopting = false;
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

// The device's state at the loading decides whether the sounds are loaded
// for it or only logged as not.
void loadSounds(const SoundDevice& device) {
    soundsForDevice = device.state == SoundDeviceState::ready;
    endReading(false);
    for (const MusicSlot& slot : musicSlots)
        if (stopSignalled == 0)
            loadMusic(*slot.track, mediaDir, slot.file);
    for (int i = 0; i < effectSlotCount; ++i) {
        if (stopSignalled == 0)
            adoptSound(*effectSlots[i].effect, effectSlots[i].file, loading.effects[i]);
        else
            freeDecodedSound(loading.effects[i]);
    }
    loading.effects = {};
    endLoading();
    if (loading.afterLoading != nullptr && stopSignalled == 0)
        loading.afterLoading();
}

// For a game that is ending without a device that answered: the mixer is
// not touched, and the sounds are logged as not loaded.
void skipSounds() {
    endReading(true);
    endLoading();
    if (stopSignalled != 0)
        return;
    const char* const reason = " The sound device did not answer";
    for (const MusicSlot& slot : musicSlots)
        logStream << "Mix_LoadMUS " << slot.file << reason << "\n";
    for (const EffectSlot& slot : effectSlots)
        logStream << "Mix_LoadWAV " << slot.file << reason << "\n";
}

// A device that came up again may play another format than the sounds
// were loaded for: they are loaded afresh, each track from the file it
// held, and the music the screen had plays again.
void reloadSounds() {
    for (const MusicSlot& slot : musicSlots) {
        const std::string file = slot.track->file.empty() ? slot.file : slot.track->file;
        loadMusic(*slot.track, mediaDir, file.c_str());
    }
    for (const EffectSlot& slot : effectSlots)
        loadSound(*slot.effect, mediaDir, slot.file);
    resumeMusic();
    soundsForDevice = true;
}
} // namespace

// Reading a picture into its texture image touches no OpenGL, so the worker
// does it while this thread, which owns the OpenGL context, is busy
// elsewhere: setting up the display at start-up, uploading the picture
// before otherwise.
void startReadingPictures() {
    if (loading.reading)
        return;
    loading = Loading{};
    loading.reading = true;
    loading.picturePixelsLeft = startUpPicturePixels;
    allow(menuSteps);
    // An SDL thread rather than a std::thread so that SDL keeps its error
    // texts apart from this thread's: SDL 1.2 gives every thread it started
    // a buffer of its own and all others one shared buffer.
    loading.worker = SDL_CreateThread(fillPlan, nullptr);
}

void startLoadingAssets(void (*afterLoading)()) {
    void (*waiting)() = nullptr;
    if (loading.adopting) {
        finishLoadingAssets();
        // Its sounds still wait for the device: this loading's take their
        // place.
        if (loading.adopting) {
            waiting = loading.afterLoading;
            endReading(true);
            endLoading();
        }
    }
    startReadingPictures();
    loading.adopting = true;
    loading.afterLoading = afterLoading != nullptr ? afterLoading : waiting;
    while (loading.adopted < menuSteps)
        adoptNextPicture();
}

bool loadNextAsset() {
    if (!loading.adopting)
        return false;
    const SoundDevice device = askDevice(0);
    const bool answered = device.state != SoundDeviceState::opening;
    allow(answered ? stepCount : pictureSteps);
    logUploadedPictures(deviceLinesIn(device));
    if (loading.adopted < pictureSteps)
        adoptNextPicture();
    else if (answered)
        loadSounds(device);
    return true;
}

void finishLoadingAssets() {
    if (!loading.adopting)
        return;
    // A screen that needs every asset waits a moment for a sound device
    // still opening; a game that is ending does not.
    const bool ending = !running || stopSignalled != 0;
    SoundDevice device = askDevice(0);
    if (!ending && !deviceLinesIn(device))
        device = askDevice(soundDeviceWaitMs);
    const bool answered = device.state != SoundDeviceState::opening;
    allow(answered ? stepCount : pictureSteps);
    while (loading.adopted < pictureSteps)
        adoptNextPicture();
    logUploadedPictures(ending || deviceLinesIn(device));
    if (answered)
        loadSounds(device);
    else if (ending)
        skipSounds();
}

void followSoundDevice() {
    const SoundDevice device = askDevice(0);
    if (device.state == SoundDeviceState::ready && !soundsForDevice && !loading.adopting)
        reloadSounds();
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
