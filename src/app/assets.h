// The 24 pictures, tracks and effects of the game, each in its own slot.
#pragma once

#include "render/sprite.h"
#include "sound/sound.h"

extern Sprite backgroundSprite;
extern Sprite blockSprite;
extern Sprite cursorSprite;
extern Sprite digitSprite;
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

// Starts reading the catalogue's pictures from the media folder on a helper
// thread; loadAllAssets, which must follow, uploads them. Without it,
// loadAllAssets starts the reading itself.
void startReadingPictures();
// Waits for the pictures startReadingPictures reads and frees them unused,
// for a start-up that cannot go on.
void discardReadPictures();

// Loads every slot from the media folder, then gives the sheets and dialogs
// the frame sizes and positions the screens rely on. Runs at start-up and
// after every display rebuild, which discards all textures.
void loadAllAssets();
