// The frame list without a window: what makes two frames differ, how
// colours become styles, and when a tick must present.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "render/display.h"
#include "render/display_list.h"
#include "render/present.h"
#include "render/sprite.h"

namespace {
// A 40 by 40 quad at (x, 10) with texture 7, style 0 and no turn; the rectangles expected below
// are worked out from these numbers.
SpriteDraw quad(float x) {
    return {0.0f, 0.25f, 0.0f, 0.5f, 7, x, 10.0f, 40.0f, 40.0f, 0.0f, 0};
}

// A quad recorded the way every sprite is, into `list`; drawSprite makes
// no OpenGL call.
void appendDraw(DisplayList& list, const SpriteDraw& draw) {
    // The style of draw is not passed on, since a sprite is filled here only with place, size,
    // angle and texture.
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
    // drawSprite records into the global describedList, so it is pointed at list for one call and
    // then put back for the caller.
    DisplayList* const described = describedList;
    describedList = &list;
    drawSprite(sprite);
    describedList = described;
}

// Both lists start with the same three quads at x 0, 40 and 80, side by side over 0 to 120 across
// and 10 to 50 down. A test changes one list and compares it with the other.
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
    // If the untouched frames already differed, the checks for a difference below would pass for
    // the wrong reason.
    ASSERT_TRUE(sameDisplayList(a, b));
    const int fields = sizeof(SpriteDraw) / sizeof(float);
    for (int field = 0; field < fields; ++field) {
        DisplayList changed = b;
        // The struct is taken as a row of four-byte fields. Flipping the lowest bit is the
        // smallest change a field can have, so a comparison that skips a field or allows a
        // tolerance fails here.
        reinterpret_cast<uint32_t*>(&changed.draws[1])[field] ^= 1u;
        EXPECT_FALSE(sameDisplayList(a, changed)) << "field " << field;
    }
    DisplayList fewer = b;
    // The third quad's data stays in the array; only the count tells the two frames apart.
    --fewer.count;
    EXPECT_FALSE(sameDisplayList(a, fewer));
    DisplayList faded = b;
    faded.styles[0].alpha = 0.5f;
    EXPECT_FALSE(sameDisplayList(a, faded));

    DisplayList copy;
    // The faded list is copied rather than b, so a copy that left out the styles would be noticed.
    copyDisplayList(copy, faded);
    EXPECT_TRUE(sameDisplayList(copy, faded));
}

TEST_F(TwoFrames, ColoursBecomeStylesAndAreClampedAsOpenGlClampsThem) {
    // After quads, a new colour is a new style; the earlier quads keep theirs.
    setStyleColour(a, 1.0f, 1.0f, 1.0f, 0.5f);
    // A cleared list already holds one full-strength style, which the three quads use, so the
    // half-faded one is the second.
    EXPECT_EQ(a.styleCount, 2);
    EXPECT_EQ(a.styles[0].alpha, 1.0f);
    EXPECT_EQ(styleInForce(a).alpha, 0.5f);
    // Changed again before any quad uses it, it changes in place.
    setStyleColour(a, 1.0f, 1.0f, 1.0f, 0.25f);
    EXPECT_EQ(a.styleCount, 2);
    EXPECT_EQ(styleInForce(a).alpha, 0.25f);

    // Past full strength, a fade is the same frame as at full strength.
    setStyleColour(b, 1.0f, 1.0f, 1.0f, 1.02f);
    // 1.02 is clamped to 1.0 before it is compared, which equals the style in force, so no style
    // is added although quads came before.
    EXPECT_EQ(b.styleCount, 1);
    setStyleColour(b, 2.0f, -1.0f, 0.5f, 3.0f);
    EXPECT_EQ(styleInForce(b).red, 1.0f);
    EXPECT_EQ(styleInForce(b).green, 0.0f);
    EXPECT_EQ(styleInForce(b).alpha, 1.0f);
}

TEST_F(TwoFrames, AFullListDropsWhatComesBeyondIt) {
    // The list already holds three quads, so this asks for 13 more than fit.
    for (int i = 0; i < displayListCapacity + 10; ++i)
        appendDraw(a, quad(1.0f));
    EXPECT_EQ(a.count, displayListCapacity);
    for (int i = 0; i < displayStyleCapacity + 5; ++i) {
        // A quad before each change keeps the colour from being changed in place, and the alpha
        // alternates between 0 and 0.5, so each call asks for a new style.
        appendDraw(b, quad(1.0f));
        setStyleColour(b, 1.0f, 1.0f, 1.0f, static_cast<float>(i % 2) * 0.5f);
    }
    EXPECT_EQ(b.styleCount, displayStyleCapacity);
}

// Outside the changed area every pixel is painted by the same quads in the
// same colours in the same order, so painting only inside it is enough.
TEST_F(TwoFrames, TheChangedAreaBoundsEveryQuadThatDiffersOldAndNew) {
    // Changes a copy of b, so the cases do not affect one another.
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
    // Expected areas are left, top, width and height, and join the old place with the new one,
    // rounded outwards. The quad moved from 80 to 81.5 ends at 121.5, so its area runs from 80 to
    // 122 and is 42 wide. A turned quad counts as the whole 800 by 600 screen.
    const Case cases[] = {
        {"the same frame", b, {0, 0, 0, 0}},
        {"a quad moved by a pixel and a half",
         with([](DisplayList& l) { l.draws[2].x += 1.5f; }),
         {80, 10, 42, 40}},
        {"another texture", with([](DisplayList& l) { l.draws[1].texture = 9; }), {40, 10, 40, 40}},
        {"another style of the same colour",
         with([](DisplayList& l) {
             // The quad's style index differs but the colour it leads to does not, so there is
             // nothing to paint.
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
             // Only the third quad uses the new style, so only its place changes.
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
             // A negative width runs leftwards: from 60 back to 20. Joined with the old 0 to 40,
             // that gives 0 to 60.
             l.draws[0].width = -40.0f;
         }),
         {0, 10, 60, 40}},
        {"a quad across the edge moved",
         with([](DisplayList& l) {
             l.draws[0].x = -30.5f;
             // The new place, -30.5 to 9.5 across and 590 to 630 down, is cut at the screen's
             // edges. With the old place it spans 0 to 40 across and 10 to 600 down.
             l.draws[0].y = 590.0f;
         }),
         {0, 10, 40, 590}},
        {"a quad turned", with([](DisplayList& l) { l.draws[1].angle = 1.0f; }), {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const PixelRect area = changedParts(a, c.described, 800, 600).bounds;
        EXPECT_EQ(area.left, c.expected.left) << c.what;
        EXPECT_EQ(area.top, c.expected.top) << c.what;
        EXPECT_EQ(area.width, c.expected.width) << c.what;
        EXPECT_EQ(area.height, c.expected.height) << c.what;
        // Swapping the shown and the described frame must not change the size of the area, as both
        // places need painting either way.
        const PixelRect back = changedParts(c.described, a, 800, 600).bounds;
        EXPECT_EQ(back.width * back.height, area.width * area.height) << c.what << ", backwards";
    }
}

// Shared edges count as within.
bool within(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// A board of 40-pixel cells 42 pixels apart, as the game's, with one quad
// drawn over each cell named.
DisplayList boardWith(const std::vector<std::pair<int, int>>& over) {
    DisplayList list;
    clearDisplayList(list);
    auto cell = [](int column, int row) {
        SpriteDraw draw = quad(89.0f + 42.0f * static_cast<float>(column));
        draw.y = 51.0f + 42.0f * static_cast<float>(row);
        return draw;
    };
    // The board takes indexes 0 to 143, so the quads drawn over it start at 144, which nextFrame
    // below relies on.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 12; ++column)
            list.draws[list.count++] = cell(column, row);
    for (const auto& [column, row] : over) {
        list.draws[list.count] = cell(column, row);
        // The count grows only here, so both lines write the same quad; texture 8 sets it apart
        // from the board's 7.
        list.draws[list.count++].texture = 8;
    }
    return list;
}

// Only what differs is painted and shown, so the parts must hold every
// changed quad's place, old and new, and lie apart where the changes do:
// scaled up, the pixels between the cursor's cells would cost more than
// the cells.
TEST(ChangedParts, ChangesApartStayApartAndEveryChangedPlaceIsCovered) {
    const std::vector<std::pair<int, int>> cross = {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {5, 4}};
    // The same cross one column to the right. The two crosses share cells (5, 5) and (6, 5), so a
    // move touches 5 + 5 - 2 = 8 cells.
    const std::vector<std::pair<int, int>> crossRight = {{6, 5}, {7, 5}, {5, 5}, {6, 6}, {6, 4}};
    auto nextFrame = [](DisplayList list) {
        for (int i = 144; i < list.count; ++i)
            list.draws[i].texLeft = 0.25f;
        return list;
    };
    std::vector<std::pair<int, int>> scattered;
    // 5 and 12 have no common factor, so the twelve cells fall in twelve different rows as well as
    // columns.
    for (int i = 0; i < 12; ++i)
        scattered.push_back({i, (i * 5) % 12});
    DisplayList overlapping = boardWith({});
    // Two places apart, then one that overlaps both.
    for (float x : {0.0f, 100.0f, 30.0f}) {
        // The spans are 0 to 80, 100 to 180 and 30 to 110. The third must pull the first two into
        // one part.
        overlapping.draws[overlapping.count] = quad(x);
        overlapping.draws[overlapping.count++].width = 80.0f;
    }
    struct Case {
        const char* what;
        DisplayList shown;
        DisplayList described;
        int parts; // -1: at most the capacity
    };
    const Case cases[] = {
        {"the cursor's next frame", boardWith(cross), nextFrame(boardWith(cross)), 5},
        {"the cursor moved a cell right", boardWith(cross), boardWith(crossRight), 8},
        {"a quad that joins two parts", boardWith({}), overlapping, 1},
        {"more places apart than parts", boardWith({}), boardWith(scattered), -1},
        {"the same frame", boardWith(cross), boardWith(cross), 0},
    };
    for (const Case& c : cases) {
        const ChangedParts changed = changedParts(c.shown, c.described, 800, 600);
        if (c.parts >= 0) {
            EXPECT_EQ(changed.count, c.parts) << c.what;
        }
        EXPECT_LE(changed.count, changedPartsCapacity) << c.what;
        for (int i = 0; i < changed.count; ++i) {
            EXPECT_TRUE(within(changed.parts[i], changed.bounds)) << c.what << ", part " << i;
            for (int j = i + 1; j < changed.count; ++j) {
                // Parts may touch but must not share a pixel.
                const PixelRect common = intersection(changed.parts[i], changed.parts[j]);
                EXPECT_TRUE(common.width == 0 || common.height == 0)
                    << c.what << ": parts " << i << " and " << j << " overlap";
            }
        }
        // Both lists are walked because a changed quad's old place has to be repainted as well as
        // its new one.
        for (const DisplayList* list : {&c.shown, &c.described}) {
            for (int q = 0; q < list->count; ++q) {
                // A quad past the end of either list counts as changed; testing the counts first
                // keeps leftover array entries out of the comparison.
                const bool same =
                    q < c.shown.count && q < c.described.count &&
                    std::memcmp(&c.shown.draws[q], &c.described.draws[q], sizeof(SpriteDraw)) == 0;
                if (same)
                    continue;
                const SpriteDraw& draw = list->draws[q];
                // The casts lose nothing, as these cases use whole coordinates.
                const PixelRect place = {static_cast<int>(draw.x), static_cast<int>(draw.y),
                                         static_cast<int>(draw.width),
                                         static_cast<int>(draw.height)};
                bool covered = false;
                // One part must hold the whole place; two parts that cover it between them do not
                // pass.
                for (int i = 0; i < changed.count; ++i)
                    covered = covered || within(place, changed.parts[i]);
                EXPECT_TRUE(covered) << c.what << ": quad " << q << " at " << place.left << ","
                                     << place.top << " is in no part";
            }
        }
    }
    // The cursor's cells are the parts themselves, not the square around them.
    const ChangedParts cursor =
        changedParts(boardWith(cross), nextFrame(boardWith(cross)), 800, 600);
    // Three cells 42 apart span 2 * 42 + 40 = 124. That square has 15376 pixels, the five cells
    // only 8000.
    EXPECT_EQ(cursor.bounds.width, 124);
    EXPECT_EQ(cursor.bounds.height, 124);
    for (int i = 0; i < cursor.count; ++i)
        EXPECT_EQ(cursor.parts[i].width * cursor.parts[i].height, 40 * 40) << "part " << i;
}

TEST(Batches, QuadsOfOneTextureAndStyleShareABatch) {
    const SpriteDraw first = quad(0.0f);
    SpriteDraw other = quad(40.0f);
    // The quads differ in x, which does not split a batch.
    EXPECT_TRUE(sameBatch(first, other));
    other.texture = 8;
    EXPECT_FALSE(sameBatch(first, other));
    // Starts again from a matching quad, so that the style is the only reason for the split.
    other = quad(40.0f);
    other.style = 1;
    EXPECT_FALSE(sameBatch(first, other));
    // A turned quad's corners are turned before they go out.
    other = quad(40.0f);
    other.angle = 90.0f;
    EXPECT_TRUE(sameBatch(first, other));
}
} // namespace
