// Drives the real screen handlers in-process. Events go into SDL's queue the
// way the X server would put them there, ticks run through the main loop's
// own dispatch, and what the player would see is read back from the window
// and compared with the generated pictures.
#pragma once

#include "render/present.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SDL.h"
#include "events.h"
#include "sound/sound.h"
#include "test_window.h"
#include "text.h"

int pendingEvents();

// The game screen's frame over a full board: every play-area cell lit on a
// level of top value 9, all nine tile frames, with `overlay` up, the
// pointer at (pointerX, pointerY) and the cursor at `phase`.
void describeGame(const char* shownOverlay, int pointerX, int pointerY, float phase);
// Ticks through runTick(), each presented, as the main loop runs them
// when it keeps up, without the sleep.
void runTicks(int count);

// The effect was started on channel 0 and nothing has cut it off since. The
// fixture pauses the audio device, so an effect never ends by itself here.
bool effectPlaying(const SoundEffect& effect);

// The alpha of the draw colour: the opacity the last screen drew its page
// with.
float drawingOpacity();

// Lines of the loaders: one per picture, track or effect loaded.
int assetLines(const std::string& log);

// A window with the whole catalogue loaded and the program state fresh. The
// X server's own events (the pointer entering the new window, the first
// expose) are kept out of SDL's queue, so the events a test pushes are the
// only input, until a display rebuild starts SDL's event handling afresh.
// The lost-life pause returns at once.
class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest();
    ~ScreenTest() override;

    static bool hasMedia() { return !builtMediaDir().empty(); }

    TestWindow window;

  private:
    void (*savedPause)(uint32_t);
};

#define SKIP_WITHOUT_MEDIA()                                                                       \
    do {                                                                                           \
        if (builtMediaDir().empty())                                                               \
            GTEST_SKIP() << "no generated media in this build: pixel checks need the pictures";    \
    } while (0)

// RGBA pictures: files of the built media folder, or a part of the window.
struct Rgba {
    uint8_t r, g, b, a;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture loadPicture(const std::string& file);
// The frame described last, painted into the back buffer to be read, by
// the game's painter or another.
Picture readWindow(int x, int y, int width, int height, void (*paint)() = paintDisplayList);
Picture crop(const Picture& picture, int x, int y, int width, int height);
// `layer` painted over `under` by the layer's own alpha times `opacity`.
Picture paintOver(const Picture& under, const Picture& layer, float opacity = 1.0f);
// Mean difference per colour channel, 0..255.
double difference(const Picture& a, const Picture& b);
// Frame n of a sheet of equal frames, cut the way the game cuts it: row by
// row across the texture, which is the picture at its own size.
Picture sheetFramePicture(const Picture& sheet, int frameWidth, int frameHeight, int n);

// Which of `looks` the window area `shown` is: the index of the nearest, or
// -1 when it is near none. Drawn pictures come within a mean difference of
// about 3 of what they show; the looks of one control lie 12 or more apart.
int whichLook(const Picture& shown, const std::vector<Picture>& looks);

// The three-digit counter drawn with its first digit at (x, y) shows
// `digits`: each 32-pixel cell of the window is that frame of the digit
// sheet painted over `under` (a whole-window picture), and no other digit.
void expectCounter(const std::string& digits, int x, int y, const Picture& under);
