#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "app/screens.h"
#include "app/settings.h"
#include "render/counter.h"
#include "render/present.h"
#include "render/sprite.h"
#include "support/layout.h"

namespace {
// One pair of arrows serves both rows; they move to a row before each use.
void placeArrows(int row) {
    arrowLeftSprite.x = static_cast<float>(leftArrowX);
    arrowRightSprite.x = static_cast<float>(rightArrowX);
    arrowLeftSprite.y = arrowRightSprite.y = static_cast<float>(row);
}

bool pointerOver(const Sprite& sprite) {
    return pointInSprite(sprite, mouseX, mouseY) == 1;
}

// Frame 1 plain, frame 2 under the pointer.
void drawArrow(Sprite& arrow) {
    drawFrame(arrow, pointerOver(arrow) ? 2 : 1);
}

void drawArrowRow(int row) {
    placeArrows(row);
    drawArrow(arrowLeftSprite);
    drawArrow(arrowRightSprite);
}

void leaveOptions() {
    screen = menuScreen;
    writeSettings();
    if (videoModeChanged == 1) {
        videoModeChanged = 0;
        rebuildDisplay(fullscreenSetting);
    }
}

void handleOptionsClick() {
    placeArrows(startLevelRow);
    if (pointerOver(arrowLeftSprite) && startLevelSetting > 0)
        --startLevelSetting;
    if (pointerOver(arrowRightSprite) && startLevelSetting < highestStartLevel)
        ++startLevelSetting;
    placeArrows(livesRow);
    if (pointerOver(arrowLeftSprite) && livesSetting > 1)
        --livesSetting;
    if (pointerOver(arrowRightSprite) && livesSetting < mostLives)
        ++livesSetting;
    if (pointerOver(fullscreenSprite)) {
        videoModeChanged = 1;
        fullscreenSetting = fullscreenSetting == 1 ? 0 : 1;
    }
    if (inBox(backArea, mouseX, mouseY))
        leaveOptions();
}
} // namespace

void runOptionsScreen(float alpha) {
    drawMenuBackdrop();
    // The page and all its controls fade in together over the menu.
    setDrawColour(1.0f, 1.0f, 1.0f, alpha);
    drawSprite(optionsSprite);
    if (pollClick())
        handleOptionsClick();

    drawArrowRow(startLevelRow);
    drawCounter(startLevelSetting + 1, optionCounterLeft, startLevelRow + optionCounterDrop);
    drawArrowRow(livesRow);
    drawCounter(livesSetting, optionCounterLeft, livesRow + optionCounterDrop);
    drawFrame(fullscreenSprite, fullscreenSetting + 1);
}
