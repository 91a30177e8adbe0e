#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "app/tick_schedule.h"
#include "render/counter.h"
#include "render/present.h"
#include "render/sprite.h"
#include "rules/board.h"
#include "rules/progress.h"
#include "sound/sound.h"
#include "support/layout.h"

namespace {
// The phase wraps on the step that passes the frame count. Steps of 0.2 in
// float arithmetic never fall below their decimal values, so that is the 20th
// step, just above 4.0: frames 0..3, five ticks each.
void advanceCursorPhase() {
    cursorPhase += cursorStep;
    if (cursorPhase > cursorFrameCount)
        cursorPhase = 0.0f;
}

void drawCursorAt(int column, int row, int frame) {
    cursorSprite.x = cellLeft(column);
    cursorSprite.y = cellTop(row);
    drawFrame(cursorSprite, frame);
}

// The cursor marks the cells a press would change, clipped to the play
// area: the ring beyond it changes too, but is never drawn.
void drawCursorCross() {
    const int frame = static_cast<int>(cursorPhase);
    for (int i = 0; i < crossCells; ++i) {
        const int column = cellX + crossDx[i];
        const int row = cellY + crossDy[i];
        if (inPlayArea(column, row))
            drawCursorAt(column, row, frame);
    }
}

void handleBoardInput() {
    if (!pollClick())
        return;
    playSound(clickSound, 0, 0);
    if (inBox(quitArea, mouseX, mouseY)) {
        playSound(askSound, 0, 0);
        overlay = quitQuestion;
    }
    // A click on the quit button picks no cell, but the solved and budget
    // tests still run.
    handleBoardClick();
}

// Any left press moves on; the window cannot be closed from under the banner.
void runWellDoneBanner() {
    drawSprite(wellDoneSprite);
    if (pollEvent() && isLeftPress(lastEvent))
        advanceLevel();
}

enum Hover { hoverNone, hoverYes, hoverNo };

void runQuitDialog() {
    int hover = hoverNone;
    drawSprite(askSprite);
    // This dialog takes the pointer from the event polled last, wherever it
    // was polled, so its highlight trails the pointer by one tick.
    if (lastEvent.type == SDL_MOUSEMOTION) {
        mouseX = lastEvent.motion.x;
        mouseY = lastEvent.motion.y;
    }
    drawFrame(yesSprite, 0);
    if (pointInSprite(yesSprite, mouseX, mouseY)) {
        drawFrame(yesSprite, 1);
        hover = hoverYes;
    }
    drawFrame(noSprite, 0);
    if (pointInSprite(noSprite, mouseX, mouseY)) {
        drawFrame(noSprite, 1);
        hover = hoverNo;
    }
    if (!pollEvent() || !isLeftPress(lastEvent))
        return;
    if (hover == hoverYes) {
        haltSound(askSound, 0);
        playMusic(menuMusic);
        overlay = noOverlay;
        screen = menuScreen;
    } else if (hover == hoverNo) {
        haltSound(askSound, 0);
        overlay = noOverlay;
    }
}
} // namespace

void drawBoard() {
    beginFrame();
    drawSprite(backgroundSprite);
    for (int x = 1; x <= playSize; ++x) {
        for (int y = 1; y <= playSize; ++y) {
            const int32_t value = board[x][y];
            if (value > 0) {
                blockSprite.x = cellLeft(x - 1);
                blockSprite.y = cellTop(y - 1);
                drawFrame(blockSprite, value - 1);
            }
        }
    }
    pickCell();
    if (overlay == noOverlay && inPlayArea(cellX, cellY))
        drawCursorCross();
}

void runGameScreen() {
    advanceCursorPhase();
    drawBoard();
    // Each step tests the overlay afresh: a click that opens a dialog lets
    // the dialog draw and read one more event in this same tick.
    if (overlay == noOverlay)
        handleBoardInput();
    if (overlay == levelSolvedBanner)
        runWellDoneBanner();
    if (overlay == quitQuestion)
        runQuitDialog();
    drawCounter(level + 1, counterLeft, levelCounterTop);
    drawCounter(movesLeft, counterLeft, movesCounterTop);
    drawCounter(lives, counterLeft, livesCounterTop);
}
