#include <gtest/gtest.h>

#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
struct DirCase {
    const char* programPath;
    const char* expectedDir;
};

TEST(ExecutableDir, CutsAfterTheLastSlash) {
    const DirCase cases[] = {
        {"/usr/share/kalmora/kalmora", "/usr/share/kalmora/"},
        {"./kalmora", "./"},
        {"kalmora", ""},                // bare name: files from the working folder
        {"/opt/games/", "/opt/games/"}, // ends in the separator: kept whole
        {"/kalmora", "/"},
        {"", ""},
        {"C:\\Games\\kalmora.exe", ""}, // a backslash is a file-name character here
        {"/home/a\\b/kalmora", "/home/a\\b/"},
    };
    for (const DirCase& c : cases) {
        EXPECT_EQ(executableDir(c.programPath), c.expectedDir) << c.programPath;
        EXPECT_EQ(baseDir, c.expectedDir) << c.programPath;
    }
}

TEST(FilePath, JoinsBaseFolderAndNameWithoutSeparatorsOfItsOwn) {
    executableDir("/games/kalmora");
    EXPECT_EQ(filePath("media/", "back1.jpg"), "/games/media/back1.jpg");
    executableDir("kalmora");
    EXPECT_EQ(filePath("media/", "m1.ogg"), "media/m1.ogg");
}

TEST(OpenLog, EmptiesTheLogOfTheRunBefore) {
    TempFolder folder;
    executableDir(folder.path + "kalmora");
    writeFile(folder.file("log.txt"), "first run\n");
    openLog();
    logStream << "second run\n";
    logStream.close();
    EXPECT_EQ(readFile(folder.file("log.txt")), "second run\n");
    logStream.clear();
}

TEST(OpenLog, AnUnwritableFolderLeavesWritesDropped) {
    executableDir("/nonexistent-folder-for-kalmora/kalmora");
    openLog();
    EXPECT_FALSE(logStream.is_open());
    logStream << "dropped\n"; // must not throw or crash
    logStream.close();
    logStream.clear();
}
} // namespace
