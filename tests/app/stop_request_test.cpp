// A stop signal asks first and forces after a bound. Each case runs in a
// child process, which installs the handlers, signals itself and then, where
// the case needs it, blocks in a read that never returns, as the game does
// in an X connection that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/stop_request.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
[[noreturn]] void blockForever() {
    int never[2];
    if (pipe(never) == 0)
        for (char byte; read(never[0], &byte, 1) != 0;) {
        }
    for (;;)
        pause();
}

// Runs `work` in a child with its log in `folder`; its exit status, or -1
// when it had to be killed after 20 s or ended by a signal.
int statusInChild(const TempFolder& folder, void (*work)()) {
    const pid_t child = fork();
    if (child == 0) {
        executableDir(folder.file("kalmora"));
        openLog();
        catchStopSignals();
        work();
        _exit(99);
    }
    int status = 0;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 2000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StopRequest, TheFirstSignalOnlyAsks) {
    TempFolder folder;
    EXPECT_EQ(statusInChild(folder,
                            [] {
                                raise(SIGHUP);
                                _exit(stopSignalled != 0 ? 7 : 8);
                            }),
              7);
    EXPECT_EQ(readFile(folder.file("log.txt")), "");
}

TEST(StopRequest, AGameBlockedInACallIsEndedWithStatusZeroNamingTheWait) {
    TempFolder folder;
    EXPECT_EQ(statusInChild(folder,
                            [] {
                                logStream << "Video initialize OK\nTexture back1.jpg";
                                markWaiting("the X server to take a frame");
                                raise(SIGTERM);
                                blockForever();
                            }),
              0);
    const std::string log = readFile(folder.file("log.txt"));
    // The line the game left unfinished is ended first.
    EXPECT_EQ(log, "Video initialize OK\nTexture back1.jpg\nStop forced 500 ms after the stop "
                   "signal, while waiting on the X server to take a frame\n");
}

TEST(StopRequest, ASecondSignalEndsTheGameAtOnce) {
    TempFolder folder;
    EXPECT_EQ(statusInChild(folder,
                            [] {
                                raise(SIGTERM);
                                raise(SIGINT);
                                // Not reached when the second signal ended it.
                                _exit(5);
                            }),
              0);
    EXPECT_EQ(readFile(folder.file("log.txt")), "Stop forced by a second stop signal\n");
}

// A save that takes longer than the bound still gets to rename its file,
// whatever signals come meanwhile, and its end ends the game.
TEST(StopRequest, ASaveUnderWayIsLetFinish) {
    TempFolder folder;
    EXPECT_EQ(statusInChild(folder,
                            [] {
                                markSaving(true);
                                raise(SIGTERM);
                                raise(SIGINT);
                                raise(SIGHUP);
                                // Twice the bound, whatever signals cut short.
                                const auto end =
                                    std::chrono::steady_clock::now() + std::chrono::seconds(1);
                                while (std::chrono::steady_clock::now() < end)
                                    usleep(10000);
                                logStream << "saved\n";
                                markSaving(false);
                                _exit(5);
                            }),
              0);
    EXPECT_EQ(readFile(folder.file("log.txt")), "saved\nStop forced by a second stop signal\n");
}

// A save that never returns (opt.dat on a network file system that stopped
// answering) holds the stop for its grace only, however the stop was forced.
TEST(StopRequest, ASaveThatNeverReturnsIsCutAfterItsGrace) {
    struct Case {
        const char* name;
        void (*work)();
        const char* log;
    };
    const Case cases[] = {
        {"the bound",
         [] {
             markSaving(true);
             raise(SIGTERM);
             blockForever();
         },
         "Stop forced 500 ms after the stop signal\n"},
        {"a second signal",
         [] {
             markSaving(true);
             raise(SIGTERM);
             raise(SIGINT);
             blockForever();
         },
         "Stop forced by a second stop signal\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        EXPECT_EQ(statusInChild(folder, c.work), 0);
        EXPECT_EQ(readFile(folder.file("log.txt")), c.log);
    }
}
} // namespace
