/*
 * Sets the globals one by one, so a new global whose value could carry over from one test to the
 * next needs its own line here.
 */
#include "program_state.h"

#include <cstring>

#include "app/app_state.h"
#include "app/assets.h"
#include "app/settings.h"
#include "rules/board.h"
#include "rules/progress.h"

void resetProgramState() {
    running = true;
    screen.clear();
    overlay.clear();
    fadeAlpha = 0.0f;
    std::memset(&lastEvent, 0, sizeof lastEvent);
    mouseX = mouseY = 0;
    useDefaultSettings();
    videoModeChanged = 0;
    level = lives = movesLeft = 0;
    cellX = cellY = 0;
    cursorPhase = 0.0f;
    clearBoard();
}
