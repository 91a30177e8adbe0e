#include "app/app_state.h"
#include "app/assets.h"
#include "app/frame.h"
#include "app/screens.h"
#include "app/settings.h"
#include "render/counter.h"
#include "render/present.h"

namespace {
const float leftArrowX = 330.0f;
const float rightArrowX = 460.0f;
const float startLevelRow = 239.0f;
const float livesRow = 339.0f;

// One pair of arrows serves both rows; they move to a row before each use.
void placeArrows(float row) {
    arrowLeftSprite.x = leftArrowX;
    arrowRightSprite.x = rightArrowX;
    arrowLeftSprite.y = arrowRightSprite.y = row;
}

bool pointerOver(const Sprite& sprite) {
    return pointInSprite(sprite, mouseX, mouseY) == 1;
}

// Frame 1 plain, frame 2 under the pointer.
void drawArrow(Sprite& arrow) {
    drawFrame(arrow, pointerOver(arrow) ? 2 : 1);
}

void drawArrowRow(float row) {
    placeArrows(row);
    drawArrow(arrowLeftSprite);
    drawArrow(arrowRightSprite);
}

// The page's Back button face, edges included.
bool inReturnArea(int x, int y) {
    return x >= 626 && x <= 779 && y >= 546 && y <= 585;
}

void leaveOptions() {
    screen = "intro";
    writeSettings();
    if (videoModeChanged == 1) {
        videoModeChanged = 0;
        resetVideoMode("Kalmora", fullscreenSetting);
        loadAllAssets();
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
    if (inReturnArea(mouseX, mouseY))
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
    drawCounter(startLevelSetting + 1, 375.0f, 250.0f);
    drawArrowRow(livesRow);
    drawCounter(livesSetting, 375.0f, 350.0f);
    drawFrame(fullscreenSprite, fullscreenSetting + 1);
}
