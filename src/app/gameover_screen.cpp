#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "render/present.h"
#include "render/sprite.h"
#include "sound/sound.h"
#include "support/paths.h"

// Only a left press counts here: window close and pointer motion are taken
// from the queue and dropped.
void runGameOverScreen() {
    beginFrame();
    drawSprite(gameOverSprite);
    if (!pollEvent() || !isLeftPress(lastEvent))
        return;
    haltMusic(menuMusic);
    loadMusic(menuMusic, mediaDir, menuTuneFile);
    playMusic(menuMusic);
    overlay = noOverlay;
    screen = menuScreen;
}
