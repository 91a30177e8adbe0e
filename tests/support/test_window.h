// A real window for in-process tests, on the X server the test runs under
// (see run_with_xvfb.sh). baseDir points at a temporary folder, with the
// generated media linked in when the build made them.
#pragma once

#include <cstdint>
#include <string>

#include "temp_folder.h"

// How long a test waits for the sound device to open or close, as the game
// does but longer: the machine may be busy.
const unsigned soundDeviceBoundMs = 10000;

struct TestWindow {
    // Opens the log in the folder, then the display and the sound device,
    // as the game opens them; closes the device and SDL at the end.
    explicit TestWindow(bool withMedia = true);
    ~TestWindow();

    TempFolder folder;
    std::string log() const; // the log as written so far (flushes it)
};

// Folder of the generated media in the build tree.
std::string builtMediaDir();

// Paints the whole frame described last into the back buffer of the test's
// window, of the game's size, to be read back: the present of a window that
// lost its picture, which leaves the frame painted there (in a window of
// the game's size the painted corner is the window, and a swap keeps the
// back buffer on Mesa). The next present paints the whole frame again.
void paintDisplayList();

// Display rebuilds in this process so far (render/display.h's
// resetVideoMode): each shuts SDL's video subsystem, which this counts by
// standing in for SDL_QuitSubSystem.
unsigned displayRebuilds();

// RGB of the window pixel (x, y), y counted from the top, of the frame
// described so far, painted into the back buffer to be read.
uint32_t readPixel(int x, int y);
int red(uint32_t rgb);
int green(uint32_t rgb);
int blue(uint32_t rgb);
