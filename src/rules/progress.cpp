#include "rules/progress.h"

#include <algorithm>

#include "SDL.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "render/sprite.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "sound/sound.h"

int32_t level = 0;
int32_t lives = 0;

namespace {
void sdlPause(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

// The band pictures, by top value; bands 0 and 1 load none on an advance.
const char* const bandPicture[10] = {nullptr,     nullptr,     "back2.jpg", "back3.jpg",
                                     "back4.jpg", "back5.jpg", "back6.jpg", "back7.jpg",
                                     "back8.jpg", "back9.jpg"};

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
    if (cellX >= 0 && cellX < playSize && cellY >= 0 && cellY < playSize)
        pressCell(cellX + 1, cellY + 1);
    // Both tests run on every click, even one that pressed nothing, and the
    // press that overdraws the budget may also be the one that solves it.
    if (boardSolved()) {
        overlay = "goodwork";
        playSound(wellDoneSound, 0, 0);
    }
    if (movesLeft < 0)
        loseLife();
}

void advanceLevel() {
    ++level;
    scrambleBoard(); // laid over the solved, empty board
    overlay = "";
    const int32_t top = levelTopValue[level];
    if (top >= 2 && top <= 9)
        loadSprite(backgroundSprite, mediaDir, bandPicture[top]);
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
    loadMusic(menuMusic, mediaDir, "gameover.ogg");
    haltMusic(gameMusic);
    playMusic(menuMusic);
    screen = "gameover";
}
