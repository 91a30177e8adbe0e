#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "app/tick_schedule.h"
#include "render/present.h"
#include "render/sprite.h"
#include "rules/progress.h"
#include "sound/sound.h"
#include "support/layout.h"
#include "support/paths.h"

namespace {
const int itemCount = 5;

enum MenuItem { noItem, newGameItem, optionsItem, instructionsItem, creditsItem, exitItem };

// Both strips move together so the lit frame lands on the unlit one.
void placeMenuItem(int i) {
    menuSprite.y = menuLitSprite.y = static_cast<float>(menuTop + menuItemHeight * i);
}

void startGame() {
    loadSprite(backgroundSprite, mediaDir, bandBackgroundFiles[1]);
    haltMusic(menuMusic);
    playMusic(gameMusic);
    overlay = noOverlay;
    screen = gameScreen;
    fadeAlpha = 0.0f;
    startNewGame();
}
} // namespace

void drawMenuBackdrop() {
    beginFrame();
    drawSprite(introSprite);
    for (int i = 0; i < itemCount; ++i) {
        placeMenuItem(i);
        drawFrame(menuSprite, i);
    }
}

float stepFadeIn() {
    fadeAlpha += fadeStep;
    return fadeAlpha;
}

void runMenuScreen() {
    drawMenuBackdrop();
    // The lit frame of the item under the pointer goes over its unlit one.
    int hoveredItem = noItem;
    for (int i = 0; i < itemCount; ++i) {
        placeMenuItem(i);
        if (pointInSprite(menuSprite, mouseX, mouseY)) {
            drawFrame(menuLitSprite, i);
            hoveredItem = i + 1;
        }
    }

    if (!pollClick())
        return;
    // Every other screen shows pictures beyond the menu's, and the click
    // sounds; leaving waits for nothing still on the disk.
    if (hoveredItem != exitItem)
        finishLoadingAssets();
    // Every press clicks, even between items.
    playSound(menuSound, 0, 0);
    switch (hoveredItem) {
    case newGameItem:
        startGame();
        break;
    case optionsItem:
        screen = optionsScreen;
        fadeAlpha = 0.0f;
        break;
    case instructionsItem:
        screen = creditsScreen;
        fadeAlpha = 0.0f;
        loadSprite(creditsSprite, mediaDir, instructionsFile);
        break;
    case creditsItem:
        screen = creditsScreen;
        fadeAlpha = 0.0f;
        break;
    case exitItem:
        running = false;
        break;
    default:
        break;
    }
}
