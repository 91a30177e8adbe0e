// A real window for in-process tests, on the X server the test runs under
// (see run_with_xvfb.sh). baseDir points at a temporary folder, with the
// generated media linked in when the build made them.
#pragma once

#include <cstdint>
#include <string>

#include "temp_folder.h"

struct TestWindow {
    // Opens the log in the folder, then the display and the mixer.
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
