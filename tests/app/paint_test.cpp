// Every screen and dialog painted by the batched path and by drawing each
// quad with its own calls, from rectangle textures at the pictures' own
// sizes and from padded ones. The two ways of painting may differ by the
// trace of rounding reference_painter.h allows; the two kinds of texture
// give the very same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/settings.h"
#include "reference_painter.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include "support/paths.h"

namespace {
struct Shot {
    const char* name;
    std::function<void()> describe;
};

void options(int pointerX, int pointerY, float alpha) {
    mouseX = pointerX;
    mouseY = pointerY;
    startLevelSetting = 41;
    livesSetting = 7;
    runOptionsScreen(alpha);
}

Picture paintedBy(bool perSprite) {
    return readWindow(0, 0, 800, 600, perSprite ? paintQuadByQuad : paintDisplayList);
}

PaintDifference differenceOf(const Picture& a, const Picture& b) {
    return paintDifference(reinterpret_cast<const uint8_t*>(a.pixels.data()),
                           reinterpret_cast<const uint8_t*>(b.pixels.data()), a.pixels.size());
}

::testing::AssertionResult alike(const Picture& a, const Picture& b) {
    const PaintDifference difference = differenceOf(a, b);
    if (paintedAlike(difference, a.pixels.size()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.pixelsApart << " pixels apart, by up to "
                                         << difference.mostLevels << " levels";
}

int pixelsUnlike(const Picture& picture, Rgba colour) {
    int count = 0;
    for (const Rgba& pixel : picture.pixels)
        if (std::memcmp(&pixel, &colour, sizeof colour) != 0)
            ++count;
    return count;
}

using PaintTest = ScreenTest;

const Shot shots[] = {
    {"menu, New game lit", [] { mouseX = 400, mouseY = 285, runMenuScreen(); }},
    {"menu, Exit lit", [] { mouseX = 400, mouseY = 485, runMenuScreen(); }},
    {"full board, cursor cross", [] { describeGame(noOverlay, 300, 300, 0.0f); }},
    {"full board, cursor at a corner, last frame", [] { describeGame(noOverlay, 100, 60, 3.9f); }},
    {"level solved banner", [] { describeGame(levelSolvedBanner, 400, 300, 0.0f); }},
    {"quit dialog, Yes lit", [] { describeGame(quitQuestion, 340, 316, 0.0f); }},
    {"quit dialog, No lit", [] { describeGame(quitQuestion, 460, 316, 0.0f); }},
    {"options half faded in", [] { options(10, 10, 0.5f); }},
    {"options, level down lit", [] { options(362, 271, 1.0f); }},
    {"options, level up lit", [] { options(492, 271, 1.0f); }},
    {"options, lives down lit", [] { options(362, 371, 1.0f); }},
    {"options, lives up lit", [] { options(492, 371, 1.02f); }},
    {"credits half faded in", [] { runCreditsScreen(0.5f); }},
    {"credits", [] { runCreditsScreen(1.0f); }},
    {"instructions",
     [] {
         loadSprite(creditsSprite, mediaDir, instructionsFile);
         runCreditsScreen(1.0f);
     }},
    {"game over", [] { runGameOverScreen(); }},
};

// Every shot, batched, once held to the same shot painted quad by quad.
std::vector<Picture> paintEveryShot() {
    std::vector<Picture> painted;
    for (const Shot& shot : shots) {
        shot.describe();
        painted.push_back(paintedBy(false));
        const Picture perSprite = paintedBy(true);
        EXPECT_TRUE(alike(painted.back(), perSprite)) << shot.name;
        // Pictures were painted at all: two empty frames would match too.
        EXPECT_GT(pixelsUnlike(painted.back(), painted.back().at(400, 300)), 100000) << shot.name;
    }
    return painted;
}

TEST_F(PaintTest, EveryScreenIsTheSameBatchedOrQuadByQuadFromOwnSizeOrPaddedTextures) {
    SKIP_WITHOUT_MEDIA();
    const std::vector<Picture> ownSize = paintEveryShot();
    padTextures = true;
    loadAllAssets();
    const std::vector<Picture> padded = paintEveryShot();
    padTextures = false;
    loadAllAssets();
    for (size_t i = 0; i < std::size(shots); ++i)
        EXPECT_EQ(differenceOf(ownSize[i], padded[i]).pixelsApart, 0u) << shots[i].name;
}
} // namespace
