/*
 * Gives the variables shared by the screens their single definitions and starting values.
 */
#include "app/app_state.h"

bool running = true;
std::atomic<bool> stopSignalled{false};
std::string screen;
std::string overlay;
float fadeAlpha = 0.0f;

SDL_Event lastEvent;
int mouseX = 0;
int mouseY = 0;

int videoModeChanged = 0;

float cursorPhase = 0.0f;
