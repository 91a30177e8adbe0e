// Runs without an X server of its own: SDL is pointed at a display that
// does not exist, so the video mode cannot be set and the game cannot run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SDL.h"
#include "app/app_state.h"
#include "app/main_loop.h"
#include "program_state.h"
#include "render/display.h"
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

    resetProgramState();
    logStream.close();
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
    const std::string advice =
        "No display: " + error + ". Start Kalmora from a graphical desktop session.\n";
    EXPECT_EQ(log, failure + error + "\n" + advice);
    EXPECT_EQ(terminal, "kalmora: " + advice);
    EXPECT_FALSE(fileExists(folder.file("audio.raw")));
    logStream.close();
    logStream.clear();
}
} // namespace
