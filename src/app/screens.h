// The screen handlers. The main loop calls the one whose name `screen`
// holds, once per tick; each draws a whole frame, then takes one event.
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
