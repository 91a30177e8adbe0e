// The settings file opt.dat, read and written for real in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "app/settings.h"
#include "program_state.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
struct Settings {
    int startLevel;
    int lives;
    int fullscreen;
};

bool operator==(const Settings& a, const Settings& b) {
    return a.startLevel == b.startLevel && a.lives == b.lives && a.fullscreen == b.fullscreen;
}

std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << "{" << s.startLevel << ", " << s.lives << ", " << s.fullscreen << "}";
}

Settings current() {
    return {startLevelSetting, livesSetting, fullscreenSetting};
}

void set(const Settings& s) {
    startLevelSetting = s.startLevel;
    livesSetting = s.lives;
    fullscreenSetting = s.fullscreen;
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        settingsPath = folder.file("opt.dat");
    }

    TempFolder folder;
};

// Values that were already there before the read, so a setting the file
// does not supply is seen to be left alone.
const Settings before = {11, 22, 1};

TEST_F(SettingsFile, ReadTakesEachValueUpToTheFirstItCannotReadAndBringsThemIntoRange) {
    struct Case {
        const char* name;
        const char* contents; // nullptr: no file at all
        Settings expected;
    };
    const Case cases[] = {
        {"no file", nullptr, before},
        {"three lines", "5\n3\n1\n", {5, 3, 1}},
        {"two values", "5\n7\n", {5, 7, before.fullscreen}},
        {"one value, no line end", "12", {12, before.lives, before.fullscreen}},
        {"empty", "", before},
        {"not a number", "abc", before},
        {"junk in the middle", "7 x 1", {7, before.lives, before.fullscreen}},
        {"CR LF line ends", "5\r\n3\r\n0\r\n", {5, 3, 0}},
        {"spaces, tabs and blank lines", "  5\t3\n\n\n 0 ", {5, 3, 0}},
        {"a sign", "+5\n+3\n-0\n", {5, 3, 0}},
        {"start level above the last", "500\n3\n0\n", {139, 3, 0}},
        {"start level below the first", "-4\n3\n0\n", {0, 3, 0}},
        {"negative lives", "5\n-3\n0\n", {5, 0, 0}},
        {"lives above the most", "5\n901\n0\n", {5, 900, 0}},
        {"limits kept", "139\n900\n1\n", {139, 900, 1}},
        {"zero lives stays possible", "0\n0\n0\n", {0, 0, 0}},
        {"any other fullscreen value is fullscreen", "5\n3\n7\n", {5, 3, 1}},
        {"a negative fullscreen value too", "5\n3\n-1\n", {5, 3, 1}},
        {"beyond 32 bits first", "99999999999\n3\n0\n", before},
        {"beyond 32 bits second", "5\n99999999999\n0\n", {5, before.lives, before.fullscreen}},
        {"beyond 32 bits negative", "5\n3\n-99999999999\n", {5, 3, before.fullscreen}},
        {"decimal point stops the number", "5.9\n3\n", {5, before.lives, before.fullscreen}},
        {"trailing text after three values", "1\n2\n0\nmore\n", {1, 2, 0}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(settingsPath);
        if (c.contents != nullptr)
            writeFile(settingsPath, c.contents);
        set(before);
        readSettings();
        EXPECT_EQ(current(), c.expected) << c.name;
    }
}

TEST_F(SettingsFile, WriteLeavesExactlyThreeDecimalLinesAndNoTemporaryFile) {
    struct Case {
        Settings settings;
        const char* text;
    };
    const Case cases[] = {
        {{0, 3, 0}, "0\n3\n0\n"},
        {{139, 900, 1}, "139\n900\n1\n"},
        {{5, 0, 0}, "5\n0\n0\n"},
    };
    // An older, longer file is replaced whole.
    writeFile(settingsPath, "100\n200\n1\nleft over from an older file\n");
    for (const Case& c : cases) {
        set(c.settings);
        writeSettings();
        EXPECT_EQ(readFile(settingsPath), c.text);
        EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"opt.dat"});
        set({-1, -1, -1});
        readSettings();
        EXPECT_EQ(current(), c.settings) << "the written file reads back";
    }
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileAndTheSettingsInEffect) {
    // The temporary file cannot be created where a folder of that name is in
    // the way, and it cannot be renamed over a folder called opt.dat.
    struct Case {
        const char* name;
        std::string folderInTheWay;
    };
    const std::string temporary = "opt.dat.tmp." + std::to_string(getpid());
    const Case cases[] = {{"temporary file blocked", temporary}, {"rename blocked", "opt.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder place;
        settingsPath = place.file("opt.dat");
        const bool oldFileKept = c.folderInTheWay != "opt.dat";
        if (oldFileKept)
            writeFile(settingsPath, "1\n2\n0\n");
        std::filesystem::create_directory(place.file(c.folderInTheWay));
        std::filesystem::create_directory(place.file(c.folderInTheWay) + "/keep");

        set({7, 8, 1});
        writeSettings();

        EXPECT_EQ(current(), (Settings{7, 8, 1}));
        if (oldFileKept) {
            EXPECT_EQ(readFile(settingsPath), "1\n2\n0\n");
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(settingsPath));
            EXPECT_FALSE(fileExists(place.file(temporary))) << "the temporary file is removed";
        }
        EXPECT_TRUE(fileExists(place.file(c.folderInTheWay) + "/keep"));
    }
}

TEST_F(SettingsFile, AReadOnlyFolderKeepsTheOldFile) {
    writeFile(settingsPath, "1\n2\n0\n");
    chmod(folder.path.c_str(), 0555);
    const std::string probe = folder.file("probe");
    writeFile(probe, "x");
    if (fileExists(probe)) {
        std::filesystem::remove(probe);
        GTEST_SKIP() << "folder permissions do not bind this user (running as root); the failed "
                        "write is covered by AFailedWriteKeepsTheOldFileAndTheSettingsInEffect";
    }
    set({7, 8, 1});
    writeSettings();
    EXPECT_EQ(readFile(settingsPath), "1\n2\n0\n");
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"opt.dat"});
    EXPECT_EQ(current(), (Settings{7, 8, 1}));
}
} // namespace
