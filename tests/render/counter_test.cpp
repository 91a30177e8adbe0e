/*
 * Draws the counter at (100, 200) for values inside and outside 0 to 999, reads back the middle of
 * each 32-pixel digit place, then looks at where drawCounter left digitSprite. That sprite is
 * global, so the test loads it at the start and resets it at the end for whatever runs next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "render/counter.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render_fixtures.h"

namespace {
using CounterWindow = FixtureWindow;

// The digit sheet as the catalogue leaves it: 32-pixel frames, drawn 32 by 32.
TEST_F(CounterWindow, DrawsThreeDigitFramesAndClampsOutOfRangeValues) {
    digitSprite = Sprite{};
    ASSERT_EQ(loadSprite(digitSprite, fixtureFolder, "digits_32.png"), 0);
    digitSprite.frame = makeFrameRect(0, 0, 32, 32);
    digitSprite.drawWidth = digitSprite.drawHeight = 32;

    struct DrawCase {
        int value;
        int digits[3];
    };
    const DrawCase cases[] = {
        {0, {0, 0, 0}},       {7, {0, 0, 7}},    {42, {0, 4, 2}},
        {100, {1, 0, 0}},     {999, {9, 9, 9}},  {-1, {0, 0, 0}},
        {INT_MIN, {0, 0, 0}}, {1000, {9, 9, 9}}, {123456, {9, 9, 9}},
    };
    for (const DrawCase& c : cases) {
        glClearColor(0, 0, 0, 1);
        beginFrame();
        drawCounter(c.value, 100, 200);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pixelIs(116 + 32 * i, 216, digitColour(c.digits[i])))
                << "value " << c.value << ", digit place " << i;
        // Nothing beyond the three places.
        EXPECT_TRUE(pixelIs(212, 216, black)) << c.value;
        // The sprite stops one step past the third digit, at 100 + 3 * 32 = 196, while its frame
        // is still that of the units digit.
        EXPECT_EQ(digitSprite.x, 196.0f) << c.value;
        EXPECT_EQ(digitSprite.y, 200.0f) << c.value;
        EXPECT_EQ(digitSprite.frame.left, 32 * c.digits[2]) << c.value;
        EXPECT_EQ(digitSprite.frame.top, 0) << c.value;
    }
    digitSprite = Sprite{};
}
} // namespace
