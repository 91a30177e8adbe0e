/*
 * Puts the program in a known state for the screen tests, runs ticks or a single game frame, and
 * compares the window with pictures. ScreenTest loads the assets and swaps in the no-op pause
 * before a test body runs, and puts the old pause back afterwards. The screen handlers describe a
 * frame in a display list; readWindow paints that list and returns its pixels top row first. The
 * expected pixels are built with loadPicture, sheetFramePicture, crop and paintOver, and whichLook
 * picks the nearest candidate.
 */
#include "screen_driver.h"

#include <cmath>
#include <cstdlib>

#include "SDL_image.h"
#include "SDL_mixer.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/screens.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/present.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "support/layout.h"

namespace {
void noPause(uint32_t) {}

void keepWindowSystemEventsOut() {
    const Uint8 types[] = {SDL_ACTIVEEVENT, SDL_KEYDOWN,         SDL_KEYUP,
                           SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                           SDL_VIDEORESIZE, SDL_VIDEOEXPOSE,     SDL_QUIT};
    // Ignoring a type also drops what is queued of it; SDL_PushEvent still
    // queues every type.
    for (Uint8 type : types)
        SDL_EventState(type, SDL_IGNORE);
}
void fullBoard() {
    level = 130;
    ASSERT_EQ(levelTopValue[level], 9);
    lives = 5;
    movesLeft = 123;
    // The remainder runs from 0 to 8, so the cells hold 1 to 9: x = 2, y = 1 gives 11 % 9 = 2 and
    // the value 3. As 5 and 9 share no factor, nine neighbouring cells along y hold all nine
    // values.
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            board[x][y] = 1 + (x * 3 + y * 5) % 9;
}
} // namespace

int pendingEvents() {
    SDL_Event peeked[128];
    return SDL_PeepEvents(peeked, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

void describeGame(const char* shownOverlay, int pointerX, int pointerY, float phase) {
    screen = gameScreen;
    overlay = shownOverlay;
    fullBoard();
    mouseX = pointerX;
    mouseY = pointerY;
    cursorPhase = phase;
    runGameScreen();
}

void runTicks(int count) {
    for (int i = 0; i < count; ++i) {
        runTick();
        presentFrame();
    }
}

bool effectPlaying(const SoundEffect& effect) {
    // Mix_GetChunk still names the last chunk after its channel has stopped, so Mix_Playing has to
    // be asked as well. An effect with no handle counts as not playing.
    return effect.handle != nullptr && Mix_Playing(0) != 0 && Mix_GetChunk(0) == effect.handle;
}

float drawingOpacity() {
    return styleInForce(*describedList).alpha;
}

int assetLines(const std::string& log) {
    // The newline in each search ties it to the start of a line; the one put before the log lets
    // the first line count too. "Texture a\nTexture b\n" gives 2, not 1.
    return occurrences("\n" + log, "\nTexture ") + occurrences("\n" + log, "\nMix_LoadMUS ") +
           occurrences("\n" + log, "\nMix_LoadWAV ");
}

// The window member is declared first, so it is built before the assets load; savedPause takes the
// old function before the body replaces it.
ScreenTest::ScreenTest() : savedPause(pauseProgram) {
    loadAllAssets();
    // Without the generated pictures the menu strips have no width, and no
    // item could ever be hit; the strip picture is 258 pixels wide.
    if (menuSprite.imageWidth == 0)
        menuSprite.drawWidth = menuLitSprite.drawWidth = 258.0f;
    keepWindowSystemEventsOut();
    SDL_PauseAudio(1);
    pauseProgram = noPause;
    screen = menuScreen;
    overlay = noOverlay;
}

ScreenTest::~ScreenTest() {
    pauseProgram = savedPause;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

Picture loadPicture(const std::string& file) {
    Picture result;
    SDL_Surface* picture = IMG_Load((builtMediaDir() + "/" + file).c_str());
    if (picture == nullptr) {
        ADD_FAILURE() << "cannot read " << file << ": " << SDL_GetError();
        return result;
    }
    const bool hasAlpha = picture->format->Amask != 0;
    // With blending on, the blit would mix the colours into the empty target and leave its alpha
    // at 0; switched off, it copies all four channels.
    if (picture->flags & SDL_SRCALPHA)
        SDL_SetAlpha(picture, 0, 0);
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, 0x000000FF,
                                             0x0000FF00, 0x00FF0000, 0xFF000000);
    SDL_BlitSurface(picture, nullptr, rgba, nullptr);
    result.width = picture->w;
    result.height = picture->h;
    result.pixels.resize(size_t(result.width) * size_t(result.height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < result.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < result.width; ++x) {
            const uint8_t* p = row + 4 * x;
            result.at(x, y) = {p[0], p[1], p[2], hasAlpha ? p[3] : uint8_t(255)};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    return result;
}

Picture readWindow(int x, int y, int width, int height, void (*paint)()) {
    Picture result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t(width) * size_t(height));
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    // Painted afresh on each call, because OpenGL leaves the back buffer undefined after a swap.
    paint();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts from the top but OpenGL counts from the bottom, so the lower edge is passed: in a
    // window 600 high, y = 447 with height 60 reads from 93.
    glReadPixels(x, screenHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 raw.data());
    // OpenGL rows run bottom-up.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const uint8_t* p =
                &raw[(size_t(height - 1 - row) * size_t(width) + size_t(column)) * 4];
            result.at(column, row) = {p[0], p[1], p[2], 255};
        }
    }
    return result;
}

Picture crop(const Picture& picture, int x, int y, int width, int height) {
    Picture result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int sx = x + column;
            const int sy = y + row;
            // Pixels outside the picture come out fully transparent, so paintOver leaves what is
            // under them unchanged.
            const bool inside = sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height;
            result.at(column, row) = inside ? picture.at(sx, sy) : Rgba{0, 0, 0, 0};
        }
    }
    return result;
}

Picture paintOver(const Picture& under, const Picture& layer, float opacity) {
    Picture result = under;
    for (size_t i = 0; i < result.pixels.size() && i < layer.pixels.size(); ++i) {
        // With alpha 128 and opacity 1, a is about 0.502, so 200 over 100 gives 150. The result
        // keeps the alpha of `under`.
        const float a = layer.pixels[i].a / 255.0f * opacity;
        auto mix = [a](uint8_t top, uint8_t bottom) {
            return static_cast<uint8_t>(std::lround(top * a + bottom * (1.0f - a)));
        };
        Rgba& out = result.pixels[i];
        out.r = mix(layer.pixels[i].r, under.pixels[i].r);
        out.g = mix(layer.pixels[i].g, under.pixels[i].g);
        out.b = mix(layer.pixels[i].b, under.pixels[i].b);
    }
    return result;
}

double difference(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // Unequal or empty pictures get the largest possible difference, so whichLook cannot take one
    // for a match.
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return 255.0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        sum += std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
               std::abs(a.pixels[i].b - b.pixels[i].b);
    }
    return sum / (3.0 * double(a.pixels.size()));
}

Picture sheetFramePicture(const Picture& sheet, int frameWidth, int frameHeight, int n) {
    // A sheet 128 wide with 32-pixel frames has 4 columns, so frame 6 is cut at x = 64, y = 32. A
    // sheet narrower than a frame counts as one column, which keeps the divisions below off zero.
    int columns = sheet.width / frameWidth;
    if (columns == 0)
        columns = 1;
    return crop(sheet, n % columns * frameWidth, n / columns * frameHeight, frameWidth,
                frameHeight);
}

int whichLook(const Picture& shown, const std::vector<Picture>& looks) {
    const double nearEnough = 5.0;
    int best = -1;
    double bestDifference = nearEnough;
    for (size_t i = 0; i < looks.size(); ++i) {
        const double d = difference(shown, looks[i]);
        if (d < bestDifference) {
            best = static_cast<int>(i);
            bestDifference = d;
        }
    }
    return best;
}

void expectCounter(const std::string& digits, int x, int y, const Picture& under) {
    const Picture sheet = loadPicture("cyfry.png");
    // The outermost pixels mix with their neighbours under linear filtering.
    const int inset = 2;
    const int side = 32 - 2 * inset;
    for (int k = 0; k < 3; ++k) {
        const int left = x + 32 * k + inset;
        const Picture below = crop(under, left, y + inset, side, side);
        std::vector<Picture> candidates;
        for (int digit = 0; digit < 10; ++digit) {
            const Picture frame = sheetFramePicture(sheet, 32, 32, digit);
            candidates.push_back(paintOver(below, crop(frame, inset, inset, side, side)));
        }
        const Picture shown = readWindow(left, y + inset, side, side);
        // `digits` needs at least three characters, each from 0 to 9. A cell near no digit gives
        // -1 and fails just as a wrong digit does.
        const int expected = digits[size_t(k)] - '0';
        EXPECT_EQ(whichLook(shown, candidates), expected)
            << "digit " << k << " of the counter at (" << x << ", " << y << ")";
    }
}
