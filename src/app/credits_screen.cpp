#include "app/app_state.h"
#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "render/present.h"
#include "render/sprite.h"
#include "support/paths.h"

// Shows whatever creditsSprite holds: the credits, or the instructions the
// menu loaded into it.
void runCreditsScreen(float alpha) {
    drawMenuBackdrop();
    setDrawColour(1.0f, 1.0f, 1.0f, alpha);
    drawSprite(creditsSprite);
    if (!pollClick())
        return;
    screen = menuScreen;
    // The Credits entry relies on finding the credits picture here again.
    loadSprite(creditsSprite, mediaDir, creditsFile);
}
