// Runs without an X server of its own: SDL is pointed at a display that
// does not exist, so the video mode cannot be set and the game cannot run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "SDL.h"
#include "app/app_state.h"
#include "app/main_loop.h"
#include "program_state.h"
#include "render/display.h"
#include "render/no_display.h"
#include "support/log.h"
#include "temp_folder.h"

namespace {
TEST(DisplayFailure, WithoutAWindowTheGameSaysWhyAndDoesNotStart) {
    const char* const display = ":7391";
    if (fileExists("/tmp/.X11-unix/X7391"))
        GTEST_SKIP() << "an X server listens on " << display;
    TempFolder folder;
    setenv("DISPLAY", display, 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", folder.file("audio.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "46", 1);

    mkdir(folder.file("media").c_str(), 0755); // the game refuses a folder without one
    resetProgramState();
    logStream.clear();
    // startUp rather than runKalmora, which would find the test's own
    // folder through /proc and write its log there.
    const std::string program = folder.path + "kalmora";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(startUp(program.c_str()));
    shutDown();
    const std::string terminal = testing::internal::GetCapturedStderr();

    const std::string log = readFile(folder.file("log.txt"));
    const std::string failure = "Unable to set video 800 600 ";
    ASSERT_EQ(log.rfind(failure, 0), 0u) << log;
    const std::string error = log.substr(failure.size(), log.find('\n') - failure.size());
    EXPECT_FALSE(error.empty()) << "no SDL error text";
    // One more line says what to do, in the log and on the terminal; nothing
    // after it was set up or loaded, and no sound was made.
    const std::string advice = "No display: " + error +
                               ". Check that the X server at DISPLAY=" + display +
                               " is running and lets you in.\n";
    EXPECT_EQ(log, failure + error + "\n" + advice);
    EXPECT_EQ(terminal, "kalmora: " + advice);
    EXPECT_FALSE(fileExists(folder.file("audio.raw")));
    logStream.clear();
}
// The advice follows what the player's session has: a desktop session is
// suggested only where there is none.
TEST(DisplayFailure, TheAdviceFitsTheSession) {
    struct Case {
        const char* what;
        const char* error;
        const char* started; // the video driver SDL started, "" for none
        const char* asked;   // SDL_VIDEODRIVER
        const char* display;
        const char* wayland;
        const char* told;
    };
    const Case cases[] = {
        {"no session", "No available video device", "", nullptr, nullptr, nullptr,
         "No display: No available video device. Start Kalmora from a graphical desktop "
         "session."},
        {"empty variables count as unset", "No available video device", "", "", "", "",
         "No display: No available video device. Start Kalmora from a graphical desktop "
         "session."},
        {"an X server out of reach", "Couldn't open X11 display", "", "x11", ":4711", nullptr,
         "No display: Couldn't open X11 display. Check that the X server at DISPLAY=:4711 is "
         "running and lets you in."},
        {"an X server without GLX", "Couldn't find matching GLX visual", "x11", nullptr, ":0",
         nullptr, "OpenGL is not available on this display: Couldn't find matching GLX visual"},
        {"the dummy driver asked for", "OpenGL not available", "dummy", "dummy", ":0", nullptr,
         "No display for OpenGL: SDL's dummy video driver cannot show it (OpenGL not "
         "available). Unset SDL_VIDEODRIVER=dummy to let SDL choose the desktop's own driver."},
        {"a driver classic SDL 1.2 does not have", "No available video device", "", "wayland", ":0",
         "wayland-0",
         "No display: No available video device. Unset SDL_VIDEODRIVER=wayland to let SDL "
         "choose the desktop's own driver; on Wayland, classic SDL 1.2 runs through XWayland "
         "and sdl12-compat runs natively."},
        {"Wayland without XWayland, SDL on a text driver", "OpenGL not available", "caca", nullptr,
         nullptr, "wayland-0",
         "No display for OpenGL: SDL's caca video driver cannot show it (OpenGL not "
         "available). Classic SDL 1.2 has no Wayland driver and runs through XWayland, which "
         "sets DISPLAY; sdl12-compat runs on Wayland natively."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noDisplayMessage(c.error, c.started, c.asked, c.display, c.wayland), c.told)
            << c.what;
}
} // namespace
