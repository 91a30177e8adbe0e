// When a tick paints the window. The OpenGL and SDL entry points that draw,
// clear and swap are replaced in this executable by forwarders that count
// their calls (the program's own definitions come before the libraries'),
// so the counts are of the calls the kit really makes; so is the copy of
// part of the back buffer, which the game looks up through SDL.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "SDL.h"
#include "app/input.h"
#include "reference_painter.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render_fixtures.h"

namespace {
struct Calls {
    int drawArrays;
    int begins;
    int clears;
    int swaps;
    int copies; // of part or all of the back buffer to the window
    int copiedPixels;
    int shown() const { return swaps + copies; }
    bool any() const { return drawArrays + begins + clears + shown() != 0; }
};
Calls calls = {};

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;
void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
    ++calls.copies;
    calls.copiedPixels += width * height;
    realCopySubBuffer(display, drawable, x, y, width, height);
}

template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto forward = real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++calls.drawArrays;
    forward(mode, first, count);
}
void glBegin(GLenum mode) {
    static const auto forward = real<void (*)(GLenum)>("glBegin");
    ++calls.begins;
    forward(mode);
}
void glClear(GLbitfield mask) {
    static const auto forward = real<void (*)(GLbitfield)>("glClear");
    ++calls.clears;
    forward(mask);
}
void* SDL_GL_GetProcAddress(const char* name) {
    static const auto forward = real<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    void* const found = forward(name);
    if (found == nullptr || std::strcmp(name, "glXCopySubBufferMESA") != 0)
        return found;
    realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
    return reinterpret_cast<void*>(countedCopySubBuffer);
}
void SDL_GL_SwapBuffers() {
    static const auto forward = real<void (*)()>("SDL_GL_SwapBuffers");
    ++calls.swaps;
    forward();
}
}

namespace {
std::vector<uint8_t> paintedWindow(void (*paint)()) {
    paint();
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int iconified() {
    return SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS;
}

struct PresentWindow : FixtureWindow {
    PresentWindow() {
        EXPECT_EQ(loadSprite(sheet, fixtureFolder, "sheet_40.png"), 0);
        sheet.frame = makeFrameRect(0, 0, 40, 40);
        EXPECT_EQ(loadSprite(backdrop, fixtureFolder, "full_800x600.jpg"), 0);
        describe();
        tick();
    }
    ~PresentWindow() override { readAppState = savedAppState; }

    // Twenty tiles of the sheet in a row, over the backdrop if asked.
    void describe(bool withBackdrop = false) {
        beginFrame();
        if (withBackdrop)
            drawSprite(backdrop);
        for (int i = 0; i < 20; ++i) {
            sheet.x = 40.0f * static_cast<float>(i);
            sheet.y = 100.0f;
            drawFrame(sheet, i % 9);
        }
    }

    // One tick's present.
    Calls tick() {
        calls = {};
        presentDisplayList();
        return calls;
    }

    Sprite sheet = {};
    Sprite backdrop = {};
    int (*savedAppState)() = readAppState;
};

TEST_F(PresentWindow, AnUnchangedFrameIsNeitherPaintedNorSwapped) {
    for (int i = 0; i < 100; ++i) { // over a second: no repaint comes by the clock
        describe();
        const Calls seen = tick();
        EXPECT_FALSE(seen.any()) << "tick " << i << ": " << seen.drawArrays << " batches, "
                                 << seen.begins << " quads, " << seen.clears << " clears, "
                                 << seen.shown() << " swaps or copies";
    }
}

TEST_F(PresentWindow, AnyChangeToAQuadPaintsAndSwaps) {
    struct Case {
        const char* change;
        void (*describeChanged)(Sprite& sheet);
    };
    const Case cases[] = {
        {"a quad one pixel further", [](Sprite& sheet) { sheet.x += 1.0f, drawSprite(sheet); }},
        {"another frame", [](Sprite& sheet) { drawFrame(sheet, 0); }},
        {"a fainter colour",
         [](Sprite& sheet) { setDrawColour(1.0f, 1.0f, 1.0f, 0.5f), drawSprite(sheet); }},
        {"one more quad",
         [](Sprite& sheet) { drawSprite(sheet), sheet.y += 40.0f, drawSprite(sheet); }},
        {"one quad fewer", [](Sprite&) {}},
    };
    for (const Case& c : cases) {
        describe();
        sheet.x = 760.0f;
        drawFrame(sheet, 8);
        tick();
        describe();
        sheet.x = 760.0f;
        c.describeChanged(sheet);
        const Calls seen = tick();
        EXPECT_EQ(seen.shown(), 1) << c.change;
        EXPECT_EQ(seen.clears, 1) << c.change;
        EXPECT_GT(seen.drawArrays, 0) << c.change;
    }
}

// A fade stops changing the frame once OpenGL would clamp its colour.
TEST_F(PresentWindow, AFadeBeyondFullStrengthIsTheSameFrame) {
    describe();
    setDrawColour(1.0f, 1.0f, 1.0f, 1.0f);
    drawSprite(sheet);
    tick();
    describe();
    setDrawColour(1.0f, 1.0f, 1.0f, 1.02f);
    drawSprite(sheet);
    EXPECT_FALSE(tick().any());
}

TEST_F(PresentWindow, TheWindowIsPaintedAgainAfterItMayHaveLostItsPicture) {
    struct Case {
        const char* cause;
        void (*happen)(PresentWindow& test);
    };
    const Case cases[] = {
        {"an expose event",
         [](PresentWindow&) {
             SDL_Event event = {};
             event.type = SDL_VIDEOEXPOSE;
             SDL_PushEvent(&event);
             ASSERT_TRUE(pollEvent());
         }},
        {"an activation event",
         [](PresentWindow&) {
             SDL_Event event = {};
             event.type = SDL_ACTIVEEVENT;
             event.active.gain = 1;
             event.active.state = SDL_APPACTIVE;
             SDL_PushEvent(&event);
             ASSERT_TRUE(pollEvent());
         }},
        {"a display rebuild",
         [](PresentWindow&) {
             resetVideoMode("Kalmora", 0);
             displayRebuilt();
         }},
        {"a reloaded picture",
         [](PresentWindow& test) { loadSprite(test.backdrop, fixtureFolder, "size_64x64.png"); }},
    };
    for (const Case& c : cases) {
        // The X server's own events of the window, if any, are not the cause.
        SDL_Event pending;
        while (SDL_PollEvent(&pending) != 0) {
        }
        describe();
        tick();
        describe();
        ASSERT_FALSE(tick().any()) << "before " << c.cause;
        c.happen(*this);
        describe();
        const Calls seen = tick();
        EXPECT_EQ(seen.shown(), 1) << c.cause;
        EXPECT_EQ(seen.copiedPixels % (800 * 600), 0) << c.cause << ": the whole window";
        EXPECT_EQ(seen.drawArrays, 1) << c.cause;
        describe();
        EXPECT_FALSE(tick().any()) << "after " << c.cause;
    }
}

TEST_F(PresentWindow, AnIconifiedWindowIsPaintedOnlyOnceItIsBack) {
    readAppState = iconified;
    for (int i = 0; i < 2; ++i) {
        describe(i == 1); // and a change
        EXPECT_FALSE(tick().any()) << "tick " << i;
    }
    readAppState = savedAppState;
    // The frame it shows when it comes back is the one it showed before,
    // but what the window held is gone.
    describe();
    EXPECT_EQ(tick().shown(), 1);
}

// Mesa offers GLX_MESA_copy_sub_buffer, on Xvfb too. A small change is
// painted and shown in a small rectangle, again and again (that the part
// shows what a whole paint would is held in frame_shown_test.cpp).
TEST_F(PresentWindow, ASmallChangeIsPaintedAndShownInItsRectangleAlone) {
    describe(true);
    invalidateWindow();
    Calls seen = tick();
    EXPECT_EQ(seen.copiedPixels + seen.swaps * 800 * 600, 800 * 600) << "the first paint is whole";
    for (int step = 0; step < 3; ++step) {
        describe(true);
        setDrawColour(1.0f, 1.0f, 1.0f, 0.5f + 0.2f * static_cast<float>(step));
        sheet.x = 300.0f + 7.5f * static_cast<float>(step);
        sheet.y = 300.0f;
        drawFrame(sheet, 3 + step);
        seen = tick();
        EXPECT_EQ(seen.copies, 1) << "step " << step;
        EXPECT_EQ(seen.swaps, 0) << "step " << step;
        EXPECT_GE(seen.copiedPixels, 40 * 40) << "step " << step;
        EXPECT_LE(seen.copiedPixels, 800 * 600 / 16) << "step " << step;
    }
}

TEST_F(PresentWindow, AlikeQuadsGoOutInOneBatch) {
    describe();
    invalidateWindow();
    Calls seen = tick();
    EXPECT_EQ(seen.drawArrays, 1);
    EXPECT_EQ(seen.begins, 0);

    // The backdrop, of another texture, goes alone, then the tiles.
    describe(true);
    seen = tick();
    EXPECT_EQ(seen.drawArrays, 2);
}

// The backdrop and the tiles in their batches, and turned quads among
// them, give what drawing every quad by itself gives.
TEST_F(PresentWindow, TheBatchedFrameShowsWhatQuadByQuadShows) {
    describe(true);
    setDrawColour(1.0f, 1.0f, 1.0f, 0.5f);
    for (const float angle : {30.0f, -90.0f, 200.0f}) {
        sheet.angle = angle;
        sheet.x = 300.0f;
        sheet.y = 300.0f;
        drawFrame(sheet, 3);
    }
    const std::vector<uint8_t> batched = paintedWindow(paintDisplayList);
    const std::vector<uint8_t> quadByQuad = paintedWindow(paintQuadByQuad);
    const size_t pixels = batched.size() / 4;
    const PaintDifference difference = paintDifference(batched.data(), quadByQuad.data(), pixels);
    EXPECT_TRUE(paintedAlike(difference, pixels))
        << difference.pixelsApart << " pixels apart, by up to " << difference.mostLevels
        << " levels";
    // The backdrop, the tiles, and the three turned quads together.
    invalidateWindow();
    EXPECT_EQ(tick().drawArrays, 3);
}
} // namespace
