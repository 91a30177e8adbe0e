// The pictures, tracks and effects of the game, each in its own slot.
#pragma once

#include "render/counter.h"
#include "render/picture_file.h"
#include "render/sprite.h"
#include "sound/sound.h"

// File names the game loads by name while it runs. These and the files of
// the slots below are held to tools/media/manifest.txt by a test.

// The board background of each band, by the band's top value; top value 0
// is the won game, which shows no board.
const char* const bandBackgroundFiles[10] = {
    nullptr,     "back1.jpg", "back2.jpg", "back3.jpg", "back4.jpg",
    "back5.jpg", "back6.jpg", "back7.jpg", "back8.jpg", "back9.jpg",
};
const char* const creditsFile = "credits.jpg";
const char* const instructionsFile = "instrukcja.jpg";
const char* const menuTuneFile = "m1.ogg";
const char* const gameTuneFile = "m2.ogg";
const char* const gameOverTuneFile = "gameover.ogg";

// The catalogue: the slots loaded at start-up and after every display
// rebuild, one row each, in the order the log lists them. Their
// declarations, the tables below and the order of loading all follow from
// these rows, so a new asset is its row here (and its shape in assets.cpp
// when no shape there fits).
//
// PICTURE(slot, file, shape, menu, home): `shape` gives a sheet or dialog
// the frame size and place the screens rely on, after every load (nullptr
// for a picture drawn whole where it is put); `menu` says whether the
// menu shows it (onMenu), which has it loaded first; `home` is where the
// slot's variable is defined: here (assets), or with the counters that
// draw it (counters, render/counter.h).
#define KALMORA_PICTURES(PICTURE)                                                                  \
    PICTURE(backgroundSprite, bandBackgroundFiles[1], nullptr, afterMenu, assets)                  \
    PICTURE(blockSprite, "klocki.png", shapeTileSheet, afterMenu, assets)                          \
    PICTURE(cursorSprite, "kursor.png", shapeTileSheet, afterMenu, assets)                         \
    PICTURE(digitSprite, "cyfry.png", shapeDigits, afterMenu, counters)                            \
    PICTURE(menuSprite, "menu1.jpg", shapeMenuStrip, onMenu, assets)                               \
    PICTURE(menuLitSprite, "menu2.jpg", shapeMenuStrip, onMenu, assets)                            \
    PICTURE(introSprite, "intro.jpg", nullptr, onMenu, assets)                                     \
    PICTURE(creditsSprite, creditsFile, nullptr, afterMenu, assets)                                \
    PICTURE(gameOverSprite, "gameover.jpg", nullptr, afterMenu, assets)                            \
    PICTURE(optionsSprite, "options.jpg", nullptr, afterMenu, assets)                              \
    PICTURE(askSprite, "areyousure.png", shapeQuestion, afterMenu, assets)                         \
    PICTURE(wellDoneSprite, "goodwork.png", shapeBanner, afterMenu, assets)                        \
    PICTURE(yesSprite, "yes.png", shapeYes, afterMenu, assets)                                     \
    PICTURE(noSprite, "no.png", shapeNo, afterMenu, assets)                                        \
    PICTURE(arrowLeftSprite, "str_l.png", shapeArrow, afterMenu, assets)                           \
    PICTURE(arrowRightSprite, "str_r.png", shapeArrow, afterMenu, assets)                          \
    PICTURE(fullscreenSprite, "fullscreen.jpg", shapeSwitch, afterMenu, assets)
// MUSIC(slot, file) and EFFECT(slot, file).
#define KALMORA_MUSIC(MUSIC)                                                                       \
    MUSIC(menuMusic, menuTuneFile)                                                                 \
    MUSIC(gameMusic, gameTuneFile)
#define KALMORA_EFFECTS(EFFECT)                                                                    \
    EFFECT(askSound, "ays.ogg")                                                                    \
    EFFECT(menuSound, "menu_fx1.ogg")                                                              \
    EFFECT(wellDoneSound, "goodwork.ogg")                                                          \
    EFFECT(clickSound, "click.ogg")                                                                \
    EFFECT(lifeLostSound, "lives.ogg")

const bool onMenu = true;
const bool afterMenu = false;

#define KALMORA_DECLARE_PICTURE(slot, ...) extern Sprite slot;
#define KALMORA_DECLARE_MUSIC(slot, ...) extern MusicTrack slot;
#define KALMORA_DECLARE_EFFECT(slot, ...) extern SoundEffect slot;
KALMORA_PICTURES(KALMORA_DECLARE_PICTURE)
KALMORA_MUSIC(KALMORA_DECLARE_MUSIC)
KALMORA_EFFECTS(KALMORA_DECLARE_EFFECT)
#undef KALMORA_DECLARE_PICTURE
#undef KALMORA_DECLARE_MUSIC
#undef KALMORA_DECLARE_EFFECT

// The rows as tables, for the loading and for tests.
struct PictureSlot {
    Sprite* sprite;
    const char* file;
    void (*shape)(Sprite& sprite);
    bool onMenu;
};
#define KALMORA_COUNT_ROW(...) +1
const int pictureSlotCount = 0 KALMORA_PICTURES(KALMORA_COUNT_ROW);
const int musicSlotCount = 0 KALMORA_MUSIC(KALMORA_COUNT_ROW);
const int effectSlotCount = 0 KALMORA_EFFECTS(KALMORA_COUNT_ROW);
#undef KALMORA_COUNT_ROW
extern const PictureSlot pictureSlots[pictureSlotCount];
extern const MusicSlot musicSlots[musicSlotCount];
extern const EffectSlot effectSlots[effectSlotCount];
const SoundSlots catalogueSounds = {musicSlots, musicSlotCount, effectSlots, effectSlotCount};

// Loads the pictures the menu shows (the backdrop and both strips) and
// leaves the rest of the catalogue to loadNextAsset, so that the menu can
// be shown first. The log lists the assets in catalogue order all the
// same. `afterLoading`, when not null, runs once everything is loaded; a
// loading that starts while the sounds of the one before still wait for
// the sound device runs that one's instead, when it has none of its own.
void startLoadingAssets(void (*afterLoading)());
// Once a frame: loads one more asset, the next picture or, last, the next
// track or effect; false when nothing is left to load. The sounds
// wait for the sound device: the game plays silently until it answers,
// and they load on the frame it does.
bool loadNextAsset();
// Loads every picture still to come. Every screen but the menu needs them:
// the menu calls it before it acts on a click. The sounds come with them
// when the sound device answers within a moment; otherwise they keep
// waiting for it. A game that is ending (`running` cleared or a stop
// signal) reads nothing more: what is left is logged as not loaded.
void finishLoadingAssets();

// Loads every slot from the media folder, then gives the sheets and dialogs
// the frame sizes and positions the screens rely on. Runs after every
// display rebuild, which discards all textures.
void loadAllAssets();

// The length of the longest media file name the game opens.
std::size_t longestMediaName();

// What the loading calls outside itself to read a picture
// (render/picture_file.h), which tests replace.
extern PreparedPicture (*readPicture)(const std::string& folder, const char* file,
                                      int64_t pixelsAllowed);
