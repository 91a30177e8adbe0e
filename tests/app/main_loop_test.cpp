// The whole game, run in a child process from start-up to its exit status.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "SDL.h"
#include "SDL_syswm.h"
#include "app/app_state.h"
#include "app/main_loop.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "screen_driver.h"
#include "support/layout.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "test_window.h"

namespace {
// What SDL passes on when another program destroys the game's window.
void pushWindowDestroyed() {
    static SDL_SysWMmsg message = {};
    message.event.xevent.type = DestroyNotify;
    SDL_Event event = {};
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    SDL_PushEvent(&event);
}

// Sends the destruction once the log shows the mixer's line, the last of
// start-up, so it arrives while the menu runs; without it after a deadline.
void destroyWhenStarted(const std::string& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(log).find("Mix_open_audio") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pushWindowDestroyed();
}

// The flag is what keeps shutDown from closing a window that is gone,
// which sdl12-compat would end with status 1. Without the flag the game
// would run on until the alarm. The run has no /proc to find its folder by.
TEST(RunKalmora, AWindowDestroyedByAnotherProgramIsRecordedAndEndsTheGameWithZero) {
    TempFolder game;
    if (!builtMediaDir().empty())
        std::filesystem::create_directory_symlink(builtMediaDir(), game.file("media"));
    else
        std::filesystem::create_directory(game.file("media"));
    writeFile(game.file("kalmora"), "");
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        // The game folder from argv[0], not from this test's executable.
        procSelf = "/nonexistent-proc-for-kalmora/";
        std::string program = game.file("kalmora");
        char* argv[] = {program.data(), nullptr};
        std::thread destroyer(destroyWhenStarted, game.file("log.txt"));
        const int status = runKalmora(1, argv);
        destroyer.join();
        _exit(windowDestroyed ? status : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the destruction was not recorded";
    // Found from argv[0] alone, the game folder holds the log of the run.
    EXPECT_EQ(readFile(game.file("log.txt")).rfind("Video initialize OK\n", 0), 0u);
}

int fullyActive() {
    return SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
}

// A fullscreen display that comes back after losing the focus is rebuilt
// by the tick that sees it, and the new window gets no motion while the
// pointer rests over it: a click without motion must act where the pointer
// is, not where the last motion before the rebuild left it.
class FocusRebuildTest : public ScreenTest {};

TEST_F(FocusRebuildTest, AClickWithoutMotionGoesWhereThePointerRests) {
    const int restX = menuLeft + menuWidth / 2, restY = menuTop + menuItemHeight / 2; // New game
    SDL_WarpMouse(static_cast<Uint16>(restX), static_cast<Uint16>(restY));
    mouseX = 10;
    mouseY = 10; // the last motion the game saw, over nothing
    int (*const savedAppState)() = readAppState;
    readAppState = fullyActive;
    focusWatchEnabled = 1;
    focusState = 2; // the focus was lost
    const unsigned rebuildsBefore = displayRebuilds();
    runTicks(1);
    EXPECT_EQ(displayRebuilds(), rebuildsBefore + 1) << "the display was not rebuilt";

    pushPress(0, 0);
    runTicks(1);
    readAppState = savedAppState;
    EXPECT_EQ(screen, gameScreen) << "the click went to " << mouseX << ", " << mouseY;
}
} // namespace
