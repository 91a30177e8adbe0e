// The screen handlers. The main loop calls the one whose name `screen`
// holds, once per tick; each draws a whole frame, then takes one event.
#pragma once

void runMenuScreen();               // "intro"
void runGameScreen();               // "game"
void runGameOverScreen();           // "gameover"
void runCreditsScreen(float alpha); // "credits": credits or instructions
void runOptionsScreen(float alpha); // "options"

// The menu picture with its five items unlit, under the credits and
// options pages.
void drawMenuBackdrop();
// Background, tiles and cursor cross of the game screen.
void drawBoard();
