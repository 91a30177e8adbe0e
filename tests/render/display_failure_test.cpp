// Runs without an X server of its own: SDL is pointed at a display that
// does not exist, so the video mode cannot be set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SDL.h"
#include "app/app_state.h"
#include "app/main_loop.h"
#include "close_mixer.h"
#include "program_state.h"
#include "render/display.h"
#include "support/log.h"
#include "temp_folder.h"

namespace {
TEST(DisplayFailure, StartUpLogsTheFailureAndTicksRunWithoutAWindow) {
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
    startUp((folder.path + "kalmora").c_str());

    EXPECT_FALSE(displayUsable());
    EXPECT_EQ(screen, "intro");
    logStream.flush();
    const std::string log = readFile(folder.file("log.txt"));
    const std::string failure = "Unable to set video 800 600 ";
    ASSERT_EQ(log.rfind(failure, 0), 0u) << log;
    const std::string firstLine = log.substr(0, log.find('\n'));
    EXPECT_GT(firstLine.size(), failure.size()) << "no SDL error text";
    // The video subsystem cannot start either; its error text has no line
    // end of its own, so the audio line follows on the same line. The audio
    // side does not depend on the display.
    const std::string videoFailure = "\nUnable initialize SDL video\n";
    const std::string audioLine = "SDL audio initialize OK\nMix_open_audio 0\n";
    const std::size_t video = log.find(videoFailure);
    const std::size_t audio = log.find(audioLine);
    ASSERT_EQ(video, firstLine.size()) << log;
    ASSERT_NE(audio, std::string::npos) << log;
    const std::string videoError =
        log.substr(video + videoFailure.size(), audio - video - videoFailure.size());
    EXPECT_FALSE(videoError.empty()) << log;
    EXPECT_EQ(videoError.find('\n'), std::string::npos) << log;
    // No media folder either: every asset logged a failure, none loaded.
    EXPECT_EQ(log.find(" OK\n", log.find("Mix_open_audio")), std::string::npos) << log;

    // Every screen draws into nothing and polls no events; nothing crashes.
    for (const char* name : {"intro", "game", "gameover", "credits", "options"}) {
        screen = name;
        for (int tick = 0; tick < 3; ++tick)
            runTick();
    }
    EXPECT_TRUE(running);

    closeMixer();
    shutDown();
    logStream.close();
    logStream.clear();
}
} // namespace
