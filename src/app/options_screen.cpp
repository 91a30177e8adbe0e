/*
 * Draws the options page over the menu and turns a click into a changed setting. Each tick lays
 * down the backdrop and page, takes at most one click, then draws the controls, so a changed value
 * shows in the same frame. Drawing and clicking both walk settingRows and write through each row's
 * value pointer, so new values apply at once, but they reach the file only on leaving.
 */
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
// One pair of arrows serves every line; they move to a line before each use.
void placeArrows(const Setting& setting) {
    arrowLeftSprite.x = static_cast<float>(leftArrowX);
    arrowRightSprite.x = static_cast<float>(rightArrowX);
    arrowLeftSprite.y = arrowRightSprite.y = static_cast<float>(optionLineTop(setting.line));
}

bool pointerOver(const Sprite& sprite) {
    return pointInSprite(sprite, mouseX, mouseY) == 1;
}

// Frame 1 plain, frame 2 under the pointer.
void drawArrow(Sprite& arrow) {
    drawFrame(arrow, pointerOver(arrow) ? 2 : 1);
}

void drawControl(const Setting& setting) {
    const int value = *setting.value;
    if (setting.control == SettingControl::displaySwitch) {
        // Frame 1 stands for 0 (window), frame 2 for 1 (fullscreen).
        drawFrame(fullscreenSprite, value + 1);
        return;
    }
    placeArrows(setting);
    drawArrow(arrowLeftSprite);
    drawArrow(arrowRightSprite);
    drawCounter(value + setting.counterOffset, optionCounterLeft,
                optionLineTop(setting.line) + optionCounterDrop);
}

void clickControl(const Setting& setting) {
    int& value = *setting.value;
    if (setting.control == SettingControl::displaySwitch) {
        if (pointerOver(fullscreenSprite)) {
            videoModeChanged = 1;
            value = value == 1 ? 0 : 1;
        }
        return;
    }
    // The shared arrows still sit on the last line placed, so they must move here before the hit
    // tests.
    placeArrows(setting);
    // Lives of 0 from the file stay 0 here, as the page's lowest is 1; the right arrow lifts them
    // to 1.
    if (pointerOver(arrowLeftSprite) && value > setting.lowestOnPage)
        --value;
    if (pointerOver(arrowRightSprite) && value < setting.highest)
        ++value;
}

void leaveOptions() {
    screen = menuScreen;
    // Saved before the rebuild, so the choice is on disk even if no display can be had.
    writeSettings();
    if (videoModeChanged == 1) {
        videoModeChanged = 0;
        rebuildDisplay(fullscreenSetting);
    }
}

void handleOptionsClick() {
    for (const Setting& setting : settingRows)
        clickControl(setting);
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
    for (const Setting& setting : settingRows)
        drawControl(setting);
}
