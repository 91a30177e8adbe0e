// The fixture pictures of tests/render/fixtures (made by make_fixtures.py
// there) and what a test needs to look at them in a real window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_window.h"

#ifndef KALMORA_RENDER_FIXTURES
#error "KALMORA_RENDER_FIXTURES must name tests/render/fixtures"
#endif

struct Rgb {
    int r;
    int g;
    int b;
};

// Frame n of sheet_40.png (40-pixel frames, three to a row) shows this.
inline const Rgb sheetColours[9] = {{200, 30, 30},  {30, 200, 30},  {30, 30, 200},
                                    {200, 200, 30}, {200, 30, 200}, {30, 200, 200},
                                    {120, 60, 10},  {10, 120, 60},  {60, 10, 120}};
// Digit d of digits_32.png (32-pixel frames in one row).
inline Rgb digitColour(int d) {
    return {10 + 24 * d, 100, 200};
}
inline const Rgb white = {255, 255, 255};
inline const Rgb black = {0, 0, 0};

inline ::testing::AssertionResult pixelIs(int x, int y, Rgb want, int tolerance = 2) {
    const uint32_t got = readPixel(x, y);
    if (std::abs(red(got) - want.r) <= tolerance && std::abs(green(got) - want.g) <= tolerance &&
        std::abs(blue(got) - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << red(got) << ", " << green(got) << ", "
           << blue(got) << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// Every loader puts baseDir in front of its folder, so the fixtures are
// reached through a link inside the window's own folder.
inline const std::string fixtureFolder = "fixtures/";

// A window without the built media, with the fixtures linked in.
struct FixtureWindow : ::testing::Test {
    TestWindow window{false};
    FixtureWindow() {
        std::filesystem::create_directory_symlink(KALMORA_RENDER_FIXTURES,
                                                  window.folder.path + "fixtures");
    }
    // What the log gained since `before`.
    std::string logSince(const std::string& before) const {
        return window.log().substr(before.size());
    }
};
