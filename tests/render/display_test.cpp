#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sstream>

#include "SDL.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render_fixtures.h"

namespace {
using DisplayWindow = FixtureWindow;

TEST_F(DisplayWindow, AWindowedStartLogsVideoAudioAndMixerInOrder) {
    EXPECT_EQ(window.log(), "Video initialize OK\n"
                            "SDL video initialize OK\n"
                            "SDL audio initialize OK\n"
                            "Mix_open_audio 0\n");
    EXPECT_TRUE(displayUsable());
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Kalmora");
}

// SDL unloads the OpenGL library with the video subsystem; reloading it on
// every rebuild would leave Mesa's dispatch tables behind each time.
TEST_F(DisplayWindow, TheOpenGlLibraryOutlivesTheVideoSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    if (library != nullptr)
        dlclose(library);
    resetVideoMode("Kalmora", 0);
    displayRebuilt();
    EXPECT_TRUE(displayUsable());
}

// After a rebuild the new context hands out texture names from 1 again, so
// a sprite's old name may now belong to another sprite's fresh texture.
// Reloading must not delete it.
TEST_F(DisplayWindow, AfterARebuildEveryReloadedSpriteStillDraws) {
    struct Placed {
        const char* file;
        float x;
        Rgb seen; // at the sprite's centre when drawn 40 by 40
    };
    const Placed pictures[] = {
        {"size_64x64.png", 100, white},
        {"digits_32.png", 200, digitColour(5)},
        {"sheet_40.png", 300, sheetColours[4]},
        {"half_alpha.png", 400, {128, 0, 0}},
    };
    const int count = sizeof pictures / sizeof pictures[0];
    const std::string logAtStart = window.log();
    Sprite sprites[count] = {};
    for (int i = 0; i < count; ++i)
        loadSprite(sprites[i], fixtureFolder, pictures[i].file);

    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        resetVideoMode("Kalmora", 0);
        displayRebuilt();
        ASSERT_TRUE(displayUsable());
        // Each rebuild reloads in another order than the one before.
        for (int k = 0; k < count; ++k) {
            const int i = rebuild == 0 ? count - 1 - k : (k + 1) % count;
            ASSERT_EQ(loadSprite(sprites[i], fixtureFolder, pictures[i].file), 0);
        }
        glClearColor(0, 0, 0, 1);
        beginFrame();
        for (int i = 0; i < count; ++i) {
            sprites[i].x = pictures[i].x;
            sprites[i].y = 100;
            sprites[i].drawWidth = sprites[i].drawHeight = 40;
            drawSprite(sprites[i]);
            EXPECT_TRUE(pixelIs(static_cast<int>(pictures[i].x) + 20, 120, pictures[i].seen))
                << pictures[i].file << " after rebuild " << rebuild + 1;
        }
    }
    // A rebuild writes nothing to the log; only the loads do, one line each.
    std::istringstream lines(logSince(logAtStart));
    int loads = 0;
    for (std::string line; std::getline(lines, line); ++loads)
        EXPECT_EQ(line.rfind("Texture ", 0), 0u) << line;
    EXPECT_EQ(loads, 3 * count);
}
} // namespace
