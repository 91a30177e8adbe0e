// The settings file when the game dies while it writes it: a child process
// runs the real writeSettings and is killed with SIGKILL at a random moment,
// many times over. Whatever moment the kill lands on, opt.dat holds either
// the three lines it held before or the three new ones, never a mix, a cut
// or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "app/settings.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
using Clock = std::chrono::steady_clock;

void setSettings(int start, int lifeCount, int fullscreen) {
    startLevelSetting = start;
    livesSetting = lifeCount;
    fullscreenSetting = fullscreen;
}

// What leaving the options screen does to the file, in a process of its own.
pid_t startWriter() {
    const pid_t child = fork();
    if (child == 0) {
        setSettings(139, 900, 1);
        writeSettings();
        _exit(0);
    }
    return child;
}

// Microseconds from fork to the end of an unhindered write, the median of
// a few: the span the kills are spread over.
long writeSpan() {
    std::vector<long> spans;
    for (int i = 0; i < 9; ++i) {
        const Clock::time_point start = Clock::now();
        const pid_t child = startWriter();
        int status = 0;
        waitpid(child, &status, 0);
        spans.push_back(static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count()));
    }
    std::sort(spans.begin(), spans.end());
    return std::max(spans[spans.size() / 2], 1L);
}

TEST(SettingsDurability, AKillAtAnyMomentLeavesTheOldLinesOrTheNewOnes) {
    TempFolder folder;
    settingsPath = folder.file("opt.dat");
    const std::string oldLines = "12\n34\n0\n";
    const std::string newLines = "139\n900\n1\n";
    const long span = writeSpan();
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> delay(0, span + span / 2);

    int keptOld = 0;
    int tookNew = 0;
    int stillAbsent = 0;
    int killedWriting = 0;
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        // Every tenth round starts without a file, as on a first visit.
        const bool hadFile = round % 10 != 0;
        std::remove(settingsPath.c_str());
        if (hadFile) {
            setSettings(12, 34, 0);
            writeSettings(); // also over whatever temporary file a kill left
            ASSERT_EQ(readFile(settingsPath), oldLines) << "round " << round;
        }

        const pid_t child = startWriter();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killedWriting;

        if (!fileExists(settingsPath)) {
            EXPECT_FALSE(hadFile) << "round " << round << ": the old file is gone";
            ++stillAbsent;
            continue;
        }
        const std::string lines = readFile(settingsPath);
        if (lines == newLines)
            ++tookNew;
        else if (lines == oldLines && hadFile)
            ++keptOld;
        else
            ADD_FAILURE() << "round " << round << ": opt.dat holds '" << lines << "'";
    }
    std::cout << "writes take about " << span << " us from fork; " << killedWriting << " of "
              << rounds << " writers killed; file kept old " << keptOld << ", took new " << tookNew
              << ", stayed absent " << stillAbsent << "\n";
    // Kills spread from before the write began to after it ended: both
    // outcomes must have happened, or the rounds tested only one side.
    EXPECT_GT(keptOld + stillAbsent, 0);
    EXPECT_GT(tookNew, 0);
    EXPECT_GT(killedWriting, 0);
}
} // namespace
