// The log writes each piece at once, and what its file cannot take goes to
// the terminal, said once why.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
TEST(OpenLog, EmptiesTheLogOfTheRunBefore) {
    TempFolder folder;
    // The program file need not exist: only the folder part of the path matters, and it puts the
    // log in this folder.
    executableDir(folder.path + "kalmora");
    // Longer than what follows, so that writing over it without emptying the file would leave a
    // tail behind.
    writeFile(folder.file("log.txt"), "first run, a longer line\n");
    openLog();
    logStream << "second run\n";
    EXPECT_EQ(readFile(folder.file("log.txt")), "second run\n");
}

// Text, a number and a character: each in the file before the line ends.
TEST(OpenLog, EachPieceReachesTheFileAsItComes) {
    TempFolder folder;
    executableDir(folder.path + "kalmora");
    openLog();
    logStream << "Mix_open_audio ";
    // The file is opened afresh for each reading, so text still held in the stream's buffer would
    // be missing here.
    EXPECT_EQ(readFile(folder.file("log.txt")), "Mix_open_audio ");
    logStream << -1;
    EXPECT_EQ(readFile(folder.file("log.txt")), "Mix_open_audio -1");
    logStream << '\n';
    EXPECT_EQ(readFile(folder.file("log.txt")), "Mix_open_audio -1\n");
}

TEST(OpenLog, ALogThatCannotBeOpenedSendsItsLinesToTheTerminal) {
    executableDir("/nonexistent-folder-for-kalmora/kalmora");
    // Capturing starts before openLog, so that a notice written during opening is caught too.
    testing::internal::CaptureStderr();
    openLog();
    logStream << "Video initialize OK\n";
    logAndTell("Settings will not be kept: /nonexistent-folder-for-kalmora/: No such file");
    logLineFromSignalHandler("Stop forced by a second stop signal");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "kalmora: The log is not kept (/nonexistent-folder-for-kalmora/log.txt: "
                        "No such file or directory): what it would hold is written here\n"
                        "kalmora: Video initialize OK\n"
                        "kalmora: Settings will not be kept: /nonexistent-folder-for-kalmora/: "
                        "No such file\n"
                        "kalmora: Stop forced by a second stop signal\n");
}

// A full disk, played by a file size limit the first line fills: the line
// that does not fit and every later one reach the terminal.
TEST(OpenLog, LinesAFullLogCannotTakeGoToTheTerminal) {
    TempFolder folder;
    // A pipe, which no file size limit holds.
    int terminal[2];
    ASSERT_EQ(pipe(terminal), 0);
    // The lowered limit, the ignored signal and the redirected stderr would all outlast the test,
    // so a child process takes them on.
    const pid_t child = fork();
    if (child == 0) {
        dup2(terminal[1], STDERR_FILENO);
        executableDir(folder.file("kalmora"));
        openLog();
        // By default this signal kills the process that writes past the limit; ignored, it lets
        // the write fail with "File too large" instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // "Video initialize OK\n" is exactly 20 bytes, so the first line fits whole and the next
        // byte is refused.
        const rlimit full = {20, 20};
        setrlimit(RLIMIT_FSIZE, &full);
        // The second line comes in two pieces, and the terminal must still show it as one line
        // with one prefix.
        logStream << "Video initialize OK\n"
                  << "Settings not saved: "
                  << "opt.dat: No space left on device\n";
        logAndTell("told once");
        // Leaves at once, so the child neither goes on with the parent's tests nor removes the
        // folder the parent has yet to read.
        _exit(0);
    }
    // While the parent held this end open, the read loop below would never see the end of the
    // pipe.
    close(terminal[1]);
    std::string told;
    char buffer[4096];
    // Reading to the end comes before waitpid, as a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(terminal[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(got));
    close(terminal[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(folder.file("log.txt")), "Video initialize OK\n");
    EXPECT_EQ(told, "kalmora: The log cannot take more (" + folder.file("log.txt") +
                        ": File too large): the rest is written here\n"
                        "kalmora: Settings not saved: opt.dat: No space left on device\n"
                        "kalmora: told once\n");
}

TEST(OpenLog, ALineFromASignalHandlerEndsTheLineLeftUnfinished) {
    TempFolder folder;
    executableDir(folder.file("kalmora"));
    openLog();
    logStream << "Texture back1.jpg";
    // The unfinished piece has no newline, so the handler's line must supply one before its own
    // text.
    logLineFromSignalHandler("Stop forced by a second stop signal");
    EXPECT_EQ(readFile(folder.file("log.txt")),
              "Texture back1.jpg\nStop forced by a second stop signal\n");
}
} // namespace
