// What the window shows after each kind of frame, read back from the
// window itself, on the X server's screen: a window of the game's size on
// an 800 x 600 screen, fullscreen on larger and smaller ones (ctest runs
// this program on several). The copy of part of the back buffer, which the
// game looks up through SDL, is replaced by a forwarder that counts the
// pixels it copies, so the test knows which frames were shown in part.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_syswm.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/settings.h"
#include "reference_painter.h"
#include "render/display.h"
#include "render/present.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include <X11/Xutil.h>

namespace {
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;
long copiedPixels = 0;
void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
    copiedPixels += static_cast<long>(width) * height;
    realCopySubBuffer(display, drawable, x, y, width, height);
}
} // namespace

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    static const auto forward =
        reinterpret_cast<void* (*)(const char*)>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* const found = forward(name);
    if (found == nullptr || std::strcmp(name, "glXCopySubBufferMESA") != 0)
        return found;
    realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
    return reinterpret_cast<void*>(countedCopySubBuffer);
}

namespace {
// Every pixel of the window as the X server has it, RGB, rows from the
// top. (OpenGL's front buffer is no witness: Mesa keeps a copy of its own
// there, which a copy of part of the back buffer does not reach.)
std::vector<uint8_t> shownWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<uint8_t> pixels(static_cast<size_t>(surfaceWidth) * surfaceHeight * 3, 0);
    if (SDL_GetWMInfo(&info) != 1) {
        ADD_FAILURE() << "no window to read";
        return pixels;
    }
    Display* const display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, surfaceWidth, surfaceHeight,
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        ADD_FAILURE() << "the window could not be read";
        return pixels;
    }
    // The test servers' 24-bit screens keep a pixel in 32 bits, blue first.
    EXPECT_EQ(image->bits_per_pixel, 32);
    for (int y = 0; image->bits_per_pixel == 32 && y < surfaceHeight; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(image->data) +
                          static_cast<size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < surfaceWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * surfaceWidth + x) * 3];
            p[0] = row[4 * x + 2];
            p[1] = row[4 * x + 1];
            p[2] = row[4 * x];
        }
    }
    XDestroyImage(image);
    return pixels;
}

// Pixels beside or above and below the letterbox that are not black.
long litBarPixels(const std::vector<uint8_t>& shown) {
    const Letterbox area = gameArea();
    long lit = 0;
    for (int y = 0; y < surfaceHeight; ++y) {
        for (int x = 0; x < surfaceWidth; ++x) {
            const bool inside = x >= area.left && x < area.left + area.width && y >= area.top &&
                                y < area.top + area.height;
            const uint8_t* p = &shown[(static_cast<size_t>(y) * surfaceWidth + x) * 3];
            if (!inside && (p[0] | p[1] | p[2]) != 0)
                ++lit;
        }
    }
    return lit;
}

PaintDifference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // paintDifference takes RGBA: widen both.
    const size_t pixels = a.size() / 3;
    std::vector<uint8_t> wideA(pixels * 4, 255);
    std::vector<uint8_t> wideB(pixels * 4, 255);
    for (size_t i = 0; i < pixels; ++i) {
        std::memcpy(&wideA[4 * i], &a[3 * i], 3);
        std::memcpy(&wideB[4 * i], &b[3 * i], 3);
    }
    return paintDifference(wideA.data(), wideB.data(), pixels);
}

void menu(int pointerX, int pointerY) {
    screen = menuScreen;
    mouseX = pointerX;
    mouseY = pointerY;
    runMenuScreen();
}

void options(int pointerX, int pointerY, float alpha) {
    screen = optionsScreen;
    mouseX = pointerX;
    mouseY = pointerY;
    startLevelSetting = 41;
    livesSetting = 7;
    runOptionsScreen(alpha);
}

// Frames in the order a player may see them; `small` when the change from
// the frame before is a small part of the picture.
struct Step {
    const char* name;
    bool small;
    std::function<void()> describe;
};

const Step steps[] = {
    {"menu", false, [] { menu(10, 10); }},
    {"menu, New game lit", true, [] { menu(400, 285); }},
    {"menu, Exit lit", true, [] { menu(400, 485); }},
    {"options a quarter faded in", false, [] { options(10, 10, 0.25f); }},
    {"options half faded in", false, [] { options(10, 10, 0.5f); }},
    {"options faded in", false, [] { options(10, 10, 1.0f); }},
    {"options, level down lit", true, [] { options(362, 271, 1.0f); }},
    {"options, lives up lit", true, [] { options(492, 371, 1.0f); }},
    {"full board, cursor cross", false, [] { describeGame(noOverlay, 300, 300, 0.0f); }},
    {"full board, cursor turned", true, [] { describeGame(noOverlay, 300, 300, 1.3f); }},
    {"full board, cursor at a corner", false, [] { describeGame(noOverlay, 100, 60, 1.3f); }},
    {"quit dialog, Yes lit", false, [] { describeGame(quitQuestion, 340, 316, 0.0f); }},
    {"quit dialog, No lit", true, [] { describeGame(quitQuestion, 460, 316, 0.0f); }},
    {"credits half faded in", false, [] { runCreditsScreen(0.5f); }},
    {"credits", false, [] { runCreditsScreen(1.0f); }},
    {"game over", false, [] { runGameOverScreen(); }},
};

struct FrameShownTest : ScreenTest {
    FrameShownTest() {
        // On a screen of another size than the game's, the game is played
        // fullscreen, at the screen's size.
        const char* const named = std::getenv("KALMORA_XVFB_SCREEN");
        if (named != nullptr && std::string(named).rfind("800x600x", 0) != 0) {
            resetVideoMode("Kalmora", 1);
            displayRebuilt();
            loadAllAssets();
            for (Uint8 type : {SDL_ACTIVEEVENT, SDL_MOUSEMOTION, SDL_VIDEOEXPOSE})
                SDL_EventState(type, SDL_IGNORE);
        }
    }
};

// After every kind of frame, shown whole or in part, the bars stay black,
// and a frame shown in part after a whole one shows what showing it whole
// does.
TEST_F(FrameShownTest, EveryFrameShowsAsAWholePaintWouldWithTheBarsBlack) {
    SKIP_WITHOUT_MEDIA();
    SCOPED_TRACE("surface " + std::to_string(surfaceWidth) + "x" + std::to_string(surfaceHeight));
    const long wholeSurface = static_cast<long>(surfaceWidth) * surfaceHeight;
    for (const Step& step : steps) {
        step.describe();
        copiedPixels = 0;
        ASSERT_TRUE(presentDisplayList()) << step.name;
        if (step.small) {
            EXPECT_GT(copiedPixels, 0) << step.name << ": shown by a copy of part";
            EXPECT_LT(copiedPixels, wholeSurface / 2) << step.name << ": shown by a copy of part";
        }
        const std::vector<uint8_t> shown = shownWindow();
        EXPECT_EQ(litBarPixels(shown), 0) << step.name;

        invalidateWindow();
        step.describe();
        ASSERT_TRUE(presentDisplayList()) << step.name;
        const std::vector<uint8_t> whole = shownWindow();
        EXPECT_EQ(litBarPixels(whole), 0) << step.name << ", shown whole";
        const PaintDifference difference = differenceOf(shown, whole);
        EXPECT_TRUE(paintedAlike(difference, shown.size() / 3))
            << step.name << ": " << difference.pixelsApart << " pixels apart, by up to "
            << difference.mostLevels << " levels";
    }
}
} // namespace
