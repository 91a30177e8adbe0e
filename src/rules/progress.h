// The progress of one game: level, lives and the move budget, from the
// first dealt board to the game-over page.
#pragma once

#include <cstdint>

extern int32_t level; // 0..139 while playing; 140 once the last is solved
extern int32_t lives; // boards that may still be lost; -1 after a lost game

// The whole program stops for this pause after a lost board; tests swap in
// a stand-in that returns at once.
extern void (*pauseProgram)(uint32_t milliseconds);

void startNewGame();
// Resolves one left click of the board: press, solved test, budget test.
void handleBoardClick();
void advanceLevel();
void loseLife();
// The common ending of a lost and a won game.
void endGame();
