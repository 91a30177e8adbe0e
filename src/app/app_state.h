// The program-wide state of the application flow. Screens talk to each
// other only through these variables: a screen changes by assigning another
// name to `screen`. The settings, rules, rendering, sound and file locations
// keep their own state in their own headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "SDL.h"

// The names `screen` takes; app/screens.h has the handler of each.
const char* const menuScreen = "intro";
const char* const gameScreen = "game";
const char* const gameOverScreen = "gameover";
const char* const creditsScreen = "credits"; // the credits or the instructions
const char* const optionsScreen = "options";

// The names `overlay` takes: the dialogs the game screen can show over its
// board.
const char* const noOverlay = "";
const char* const quitQuestion = "ays";
const char* const levelSolvedBanner = "goodwork";

extern bool running;
// Set by SIGTERM, SIGINT and SIGHUP; start-up and the main loop end on it.
extern std::atomic<bool> stopSignalled;
extern std::string screen;
extern std::string overlay;
extern float fadeAlpha; // opacity of the credits and options pages

extern SDL_Event lastEvent; // the event polled last by any screen
extern int mouseX;          // pointer position of the last motion event
extern int mouseY;

extern int videoModeChanged; // the display switch was used on the options page

extern float cursorPhase;
