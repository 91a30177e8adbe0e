// The frame list without a window: what makes two frames differ, how
// colours become styles, and when a tick must present.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "render/display.h"
#include "render/display_list.h"
#include "render/present.h"
#include "render/sprite.h"

namespace {
SpriteDraw quad(float x) {
    return {0.0f, 0.25f, 0.0f, 0.5f, 7, x, 10.0f, 40.0f, 40.0f, 0.0f, 0};
}

// A quad recorded the way every sprite is, into `list`; drawSprite makes
// no OpenGL call.
void appendDraw(DisplayList& list, const SpriteDraw& draw) {
    Sprite sprite = {};
    sprite.texLeft = draw.texLeft;
    sprite.texRight = draw.texRight;
    sprite.texTop = draw.texTop;
    sprite.texBottom = draw.texBottom;
    sprite.textureId = draw.texture;
    sprite.x = draw.x;
    sprite.y = draw.y;
    sprite.drawWidth = draw.width;
    sprite.drawHeight = draw.height;
    sprite.angle = draw.angle;
    DisplayList* const described = describedList;
    describedList = &list;
    drawSprite(sprite);
    describedList = described;
}

struct TwoFrames : ::testing::Test {
    DisplayList a;
    DisplayList b;
    TwoFrames() {
        for (DisplayList* list : {&a, &b}) {
            clearDisplayList(*list);
            for (int i = 0; i < 3; ++i)
                appendDraw(*list, quad(40.0f * static_cast<float>(i)));
        }
    }
};

TEST_F(TwoFrames, EveryFieldOfAQuadAndEveryStyleMakesTheFrameDiffer) {
    ASSERT_EQ(a.count, 3);
    const SpriteDraw third = quad(80.0f);
    EXPECT_EQ(std::memcmp(&a.draws[2], &third, sizeof third), 0)
        << "drawSprite records the sprite's fields";
    ASSERT_TRUE(sameDisplayList(a, b));
    const int fields = sizeof(SpriteDraw) / sizeof(float);
    for (int field = 0; field < fields; ++field) {
        DisplayList changed = b;
        reinterpret_cast<uint32_t*>(&changed.draws[1])[field] ^= 1u;
        EXPECT_FALSE(sameDisplayList(a, changed)) << "field " << field;
    }
    DisplayList fewer = b;
    --fewer.count;
    EXPECT_FALSE(sameDisplayList(a, fewer));
    DisplayList faded = b;
    faded.styles[0].alpha = 0.5f;
    EXPECT_FALSE(sameDisplayList(a, faded));

    DisplayList copy;
    copyDisplayList(copy, faded);
    EXPECT_TRUE(sameDisplayList(copy, faded));
}

TEST_F(TwoFrames, ColoursBecomeStylesAndAreClampedAsOpenGlClampsThem) {
    // After quads, a new colour is a new style; the earlier quads keep theirs.
    setStyleColour(a, 1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(a.styleCount, 2);
    EXPECT_EQ(a.styles[0].alpha, 1.0f);
    EXPECT_EQ(styleInForce(a).alpha, 0.5f);
    // Changed again before any quad uses it, it changes in place.
    setStyleColour(a, 1.0f, 1.0f, 1.0f, 0.25f);
    EXPECT_EQ(a.styleCount, 2);
    EXPECT_EQ(styleInForce(a).alpha, 0.25f);

    // Past full strength, a fade is the same frame as at full strength.
    setStyleColour(b, 1.0f, 1.0f, 1.0f, 1.02f);
    EXPECT_EQ(b.styleCount, 1);
    setStyleColour(b, 2.0f, -1.0f, 0.5f, 3.0f);
    EXPECT_EQ(styleInForce(b).red, 1.0f);
    EXPECT_EQ(styleInForce(b).green, 0.0f);
    EXPECT_EQ(styleInForce(b).alpha, 1.0f);
}

TEST_F(TwoFrames, AFullListDropsWhatComesBeyondIt) {
    for (int i = 0; i < displayListCapacity + 10; ++i)
        appendDraw(a, quad(1.0f));
    EXPECT_EQ(a.count, displayListCapacity);
    for (int i = 0; i < displayStyleCapacity + 5; ++i) {
        appendDraw(b, quad(1.0f));
        setStyleColour(b, 1.0f, 1.0f, 1.0f, static_cast<float>(i % 2) * 0.5f);
    }
    EXPECT_EQ(b.styleCount, displayStyleCapacity);
}

// Outside the changed area every pixel is painted by the same quads in the
// same colours in the same order, so painting only inside it is enough.
TEST_F(TwoFrames, TheChangedAreaBoundsEveryQuadThatDiffersOldAndNew) {
    auto with = [&](const std::function<void(DisplayList&)>& change) {
        DisplayList changed = b;
        change(changed);
        return changed;
    };
    struct Case {
        const char* what;
        DisplayList described;
        PixelRect expected;
    };
    const Case cases[] = {
        {"the same frame", b, {0, 0, 0, 0}},
        {"a quad moved by a pixel and a half",
         with([](DisplayList& l) { l.draws[2].x += 1.5f; }),
         {80, 10, 42, 40}},
        {"another texture", with([](DisplayList& l) { l.draws[1].texture = 9; }), {40, 10, 40, 40}},
        {"another style of the same colour",
         with([](DisplayList& l) {
             l.styles[1] = l.styles[0];
             l.styleCount = 2;
             l.draws[1].style = 1;
         }),
         {0, 0, 0, 0}},
        {"another style of another colour",
         with([](DisplayList& l) {
             l.styles[1] = l.styles[0];
             l.styles[1].alpha = 0.5f;
             l.styleCount = 2;
             l.draws[2].style = 1;
         }),
         {80, 10, 40, 40}},
        {"every quad faded",
         with([](DisplayList& l) { l.styles[0].alpha = 0.5f; }),
         {0, 10, 120, 40}},
        {"a quad more",
         with([](DisplayList& l) { l.draws[l.count++] = quad(300.0f); }),
         {300, 10, 40, 40}},
        {"a quad less", with([](DisplayList& l) { --l.count; }), {80, 10, 40, 40}},
        {"a quad mirrored",
         with([](DisplayList& l) {
             l.draws[0].x = 60.0f;
             l.draws[0].width = -40.0f;
         }),
         {0, 10, 60, 40}},
        {"a quad across the edge moved",
         with([](DisplayList& l) {
             l.draws[0].x = -30.5f;
             l.draws[0].y = 590.0f;
         }),
         {0, 10, 40, 590}},
        {"a quad turned", with([](DisplayList& l) { l.draws[1].angle = 1.0f; }), {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const PixelRect area = changedArea(a, c.described, 800, 600);
        EXPECT_EQ(area.left, c.expected.left) << c.what;
        EXPECT_EQ(area.top, c.expected.top) << c.what;
        EXPECT_EQ(area.width, c.expected.width) << c.what;
        EXPECT_EQ(area.height, c.expected.height) << c.what;
        const PixelRect back = changedArea(c.described, a, 800, 600);
        EXPECT_EQ(back.width * back.height, area.width * area.height) << c.what << ", backwards";
    }
}

TEST(Batches, QuadsOfOneTextureAndStyleShareABatch) {
    const SpriteDraw first = quad(0.0f);
    SpriteDraw other = quad(40.0f);
    EXPECT_TRUE(sameBatch(first, other));
    other.texture = 8;
    EXPECT_FALSE(sameBatch(first, other));
    other = quad(40.0f);
    other.style = 1;
    EXPECT_FALSE(sameBatch(first, other));
    // A turned quad's corners are turned before they go out.
    other = quad(40.0f);
    other.angle = 90.0f;
    EXPECT_TRUE(sameBatch(first, other));
}
} // namespace
