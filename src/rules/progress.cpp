#include "rules/progress.h"

#include <algorithm>

#include "SDL.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/settings.h"
#include "render/sprite.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "sound/sound.h"
#include "support/paths.h"

int32_t level = 0;
int32_t lives = 0;

namespace {
void sdlPause(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

const uint32_t lifeLostPause = 1000;
} // namespace

void (*pauseProgram)(uint32_t milliseconds) = sdlPause;

void startNewGame() {
    lives = livesSetting;
    // A hand-edited settings file may name any level; outside the playable
    // range the tables run out and the game would never end.
    level = std::clamp(startLevelSetting, 0, levelCount - 1);
    clearBoard();
    scrambleBoard();
}

void handleBoardClick() {
    pickCell();
    if (inPlayArea(cellX, cellY))
        pressCell(cellX + 1, cellY + 1);
    // Both tests run on every click, even one that pressed nothing, and the
    // press that overdraws the budget may also be the one that solves it.
    if (boardSolved()) {
        overlay = levelSolvedBanner;
        playSound(wellDoneSound, 0, 0);
    }
    if (movesLeft < 0)
        loseLife();
}

void advanceLevel() {
    ++level;
    scrambleBoard(); // laid over the solved, empty board
    overlay = noOverlay;
    const int32_t top = levelTopValue[level];
    // The first band's background is already up; the won game has none.
    if (top >= 2 && top <= 9)
        loadSprite(backgroundSprite, mediaDir, bandBackgroundFiles[top]);
    if (level == levelCount)
        endGame();
}

void loseLife() {
    playSound(lifeLostSound, 0, 0);
    pauseProgram(lifeLostPause);
    clearBoard();
    scrambleBoard();
    --lives;
    if (lives < 0)
        endGame();
}

void endGame() {
    loadMusic(menuMusic, mediaDir, gameOverTuneFile);
    haltMusic(gameMusic);
    playMusic(menuMusic);
    screen = gameOverScreen;
}
