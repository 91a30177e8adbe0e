// The screen handlers. Each tick runs the one whose name `screen` holds, and
// any later one it switches to (app/main_loop.h). Each describes a whole
// frame and reads one event through app/input.h, except the game screen,
// whose board, dialog and level banner each read one: a click that opens
// the dialog lets the dialog read another in the same tick.
#pragma once

void runMenuScreen();               // menuScreen
void runGameScreen();               // gameScreen
void runGameOverScreen();           // gameOverScreen
void runCreditsScreen(float alpha); // creditsScreen
void runOptionsScreen(float alpha); // optionsScreen

// The menu picture with its five items unlit, under the credits and
// options pages.
void drawMenuBackdrop();
// Raises fadeAlpha by one tick's step and returns it, the opacity the
// credits or options page is drawn at this tick. The menu opens a page at 0,
// so its first frame already shows at one step.
float stepFadeIn();
// Background, tiles and cursor cross of the game screen.
void drawBoard();
