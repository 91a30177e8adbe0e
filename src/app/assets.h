// The 24 pictures, tracks and effects of the game, each in its own slot.
#pragma once

#include "render/counter.h"
#include "render/sprite.h"
#include "sound/sound.h"

extern Sprite backgroundSprite;
extern Sprite blockSprite;
extern Sprite cursorSprite;
// digitSprite, the fourth slot, is declared with the counters.
extern Sprite menuSprite;
extern Sprite menuLitSprite;
extern Sprite introSprite;
extern Sprite creditsSprite;
extern Sprite gameOverSprite;
extern Sprite optionsSprite;
extern Sprite askSprite;
extern Sprite wellDoneSprite;
extern Sprite yesSprite;
extern Sprite noSprite;
extern Sprite arrowLeftSprite;
extern Sprite arrowRightSprite;
extern Sprite fullscreenSprite;

extern MusicTrack menuMusic;
extern MusicTrack gameMusic;

extern SoundEffect askSound;
extern SoundEffect menuSound;
extern SoundEffect wellDoneSound;
extern SoundEffect clickSound;
extern SoundEffect lifeLostSound;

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

// The slots loaded at start-up and after every display rebuild, each with
// its file, in the order they are loaded and logged.
struct PictureSlot {
    Sprite* sprite;
    const char* file;
    // Gives a sheet or dialog the frame size and place the screens rely on,
    // after every load; null for a picture drawn whole where it is put.
    void (*shape)(Sprite& sprite);
};
struct MusicSlot {
    MusicTrack* track;
    const char* file;
};
struct EffectSlot {
    SoundEffect* effect;
    const char* file;
};
const int pictureSlotCount = 17;
const int musicSlotCount = 2;
const int effectSlotCount = 5;
extern const PictureSlot pictureSlots[pictureSlotCount];
extern const MusicSlot musicSlots[musicSlotCount];
extern const EffectSlot effectSlots[effectSlotCount];

// Starts reading the catalogue's pictures from the media folder on a helper
// thread, for the loading below, which starts the reading itself when this
// did not. For start-up, where this thread has other work meanwhile.
void startReadingPictures();

// Loads the pictures the menu shows (the backdrop and both strips) and
// leaves the rest of the catalogue to loadNextAsset, so that the menu can
// be shown first. The log lists the assets in catalogue order all the
// same. `afterLoading`, when not null, runs once everything is loaded.
void startLoadingAssets(void (*afterLoading)());
// Loads one more asset, the next picture or, last, the music and effects;
// false when nothing is left to load.
bool loadNextAsset();
// Loads whatever is left. Every screen but the menu needs assets beyond
// the menu's: the menu calls it before it acts on a click.
void finishLoadingAssets();

// Loads every slot from the media folder, then gives the sheets and dialogs
// the frame sizes and positions the screens rely on. Runs after every
// display rebuild, which discards all textures.
void loadAllAssets();

// The length of the longest media file name the game opens.
std::size_t longestMediaName();
