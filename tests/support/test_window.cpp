#include "test_window.h"

#include <dlfcn.h>
#include <filesystem>

#include "SDL.h"
#include "app/app_state.h"
#include "program_state.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/present.h"
#include "sound/audio_device.h"
#include "sound/sound.h"
#include "support/log.h"
#include "support/paths.h"

#ifndef KALMORA_BUILT_MEDIA
#define KALMORA_BUILT_MEDIA ""
#endif

std::string builtMediaDir() {
    return KALMORA_BUILT_MEDIA;
}

TestWindow::TestWindow(bool withMedia) {
    resetProgramState();
    if (withMedia && !builtMediaDir().empty())
        std::filesystem::create_directory_symlink(builtMediaDir(), folder.path + "media");
    executableDir(folder.path + "kalmora");
    // Built from baseDir, so executableDir has to come first.
    settingsPath = baseDir + "opt.dat";
    mediaDir = "media/";
    logStream.clear();
    openLog();
    configureAudio(0, 0, 128, 128);
    initDisplay("Kalmora", 0);
    displayRebuilt();
    openSoundDevice();
    checkSoundDevice(soundDeviceBoundMs);
}

TestWindow::~TestWindow() {
    // The body runs before folder is destroyed, so the directory outlasts the shutdown.
    closeSoundDevice(soundDeviceBoundMs);
    SDL_Quit();
    logStream.clear();
}

std::string TestWindow::log() const {
    logStream.flush();
    return readFile(folder.path + "log.txt");
}

void paintDisplayList() {
    invalidateWindow();
    presentDisplayList();
    invalidateWindow();
}

namespace {
unsigned rebuilds = 0;
} // namespace

extern "C" void SDL_QuitSubSystem(Uint32 flags) {
    // RTLD_NEXT finds the next definition, SDL's own; calling by name would recurse here.
    static const auto forward =
        reinterpret_cast<void (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_QuitSubSystem"));
    if ((flags & SDL_INIT_VIDEO) != 0)
        ++rebuilds;
    forward(flags);
}

unsigned displayRebuilds() {
    return rebuilds;
}

uint32_t readPixel(int x, int y) {
    paintDisplayList();
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom: y = 0 reads row 599, y = 599 reads row 0.
    glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
}

int red(uint32_t rgb) {
    // For 0x123456 the shift leaves 0x12.
    return int(rgb >> 16) & 0xFF;
}
int green(uint32_t rgb) {
    return int(rgb >> 8) & 0xFF;
}
int blue(uint32_t rgb) {
    return int(rgb) & 0xFF;
}
