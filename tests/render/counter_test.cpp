#include <gtest/gtest.h>

#include <climits>

#include "render/counter.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render_fixtures.h"

namespace {
TEST(FormatCounter, PadsToFourCharactersAndKeepsOutOfRangeTexts) {
    struct TextCase {
        int value;
        const char* text;
    };
    const TextCase cases[] = {
        {0, "0000"},  {7, "0007"},   {9, "0009"},   {10, "0010"},
        {42, "0042"}, {99, "0099"},  {100, "0100"}, {999, "0999"},
        {1000, ""},   {INT_MAX, ""}, {-1, "000-1"}, {INT_MIN, "000-2147483648"},
    };
    for (const TextCase& c : cases) {
        std::string text = "left over from before";
        formatCounter(c.value, text);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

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
        EXPECT_EQ(digitSprite.x, 196.0f) << c.value;
        EXPECT_EQ(digitSprite.y, 200.0f) << c.value;
        EXPECT_EQ(digitSprite.frame.left, 32 * c.digits[2]) << c.value;
        EXPECT_EQ(digitSprite.frame.top, 0) << c.value;
    }
    digitSprite = Sprite{};
}
} // namespace
