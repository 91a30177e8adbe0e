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

// RGB of the window pixel (x, y), y counted from the top, of the frame
// described so far, painted into the back buffer to be read.
uint32_t readPixel(int x, int y);
int red(uint32_t rgb);
int green(uint32_t rgb);
int blue(uint32_t rgb);
