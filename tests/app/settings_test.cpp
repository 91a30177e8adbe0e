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
#include "support/log.h"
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

// Writes the values as they are, with no range check, which lets a test plant -1 in all three.
void set(const Settings& s) {
    startLevelSetting = s.startLevel;
    livesSetting = s.lives;
    fullscreenSetting = s.fullscreen;
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order; sorting lets the result be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsFile : public ::testing::Test {
  protected:
    // The reset comes before settingsPath is set, so it cannot undo it. Each test gets a folder of
    // its own, which keeps its opt.dat and log.txt apart from those of other tests.
    void SetUp() override {
        resetProgramState();
        executableDir(folder.file("kalmora"));
        settingsPath = folder.file("opt.dat");
    }

    TempFolder folder;
};

// Values that were already there before the read, so a setting the file
// does not supply is seen to be left alone.
const Settings before = {11, 22, 1};

// A value that cannot be read leaves its setting alone and the others are
// still read; the log tells once what was wrong and what is used, and says
// nothing of a file that reads cleanly.
TEST_F(SettingsFile, ReadTakesEveryWholeValueBringsItIntoRangeAndLogsWhatItCouldNot) {
    struct Case {
        const char* name;
        const char* contents; // nullptr: no file at all
        Settings expected;
        const char* logged; // after "Settings file <path>: "; nullptr: no log line
    };
    // A value that cannot be read still uses up its place: in "7 x 1" the x stands for lives, so
    // lives stays 22 and the 1 goes to fullscreen. Start levels and lives out of range are brought
    // to the nearest limit without a log line: 500 becomes 139, -4 becomes 0, 901 becomes 900. Any
    // nonzero fullscreen value becomes 1. A whole byte-order mark is skipped, while two of its
    // three bytes alone count as part of the first value.
    const Case cases[] = {
        {"no file", nullptr, before, nullptr},
        {"three lines", "5\n3\n1\n", {5, 3, 1}, nullptr},
        {"two values",
         "5\n7\n",
         {5, 7, before.fullscreen},
         "it ends after 2 values; settings used: 5 7 1"},
        {"one value, no line end",
         "12",
         {12, before.lives, before.fullscreen},
         "it ends after 1 value; settings used: 12 22 1"},
        {"empty", "", before, "it ends after 0 values; settings used: 11 22 1"},
        {"not a number", "abc", before,
         "value 1 \"abc\" is not a whole number, it ends after 1 value; settings used: 11 22 1"},
        {"junk in the middle",
         "7 x 1",
         {7, before.lives, 1},
         "value 2 \"x\" is not a whole number; settings used: 7 22 1"},
        {"digits run into a letter",
         "5x\n3\n0\n",
         {before.startLevel, 3, 0},
         "value 1 \"5x\" is not a whole number; settings used: 11 3 0"},
        {"decimal point",
         "5.9\n3\n0\n",
         {before.startLevel, 3, 0},
         "value 1 \"5.9\" is not a whole number; settings used: 11 3 0"},
        {"binary junk, shown printable and short",
         "\x01\xff"
         "abcdefghijklmnopqrstuvwxyz\n3\n0\n",
         {before.startLevel, 3, 0},
         "value 1 \"??abcdefghijklmnopqr...\" is not a whole number; settings used: 11 3 0"},
        {"a sign alone",
         "-\n3\n0\n",
         {before.startLevel, 3, 0},
         "value 1 \"-\" is not a whole number; settings used: 11 3 0"},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF"
         "5\n3\n1\n",
         {5, 3, 1},
         nullptr},
        {"byte-order mark and CR LF",
         "\xEF\xBB\xBF"
         "5\r\n3\r\n0\r\n",
         {5, 3, 0},
         nullptr},
        {"half a byte-order mark",
         "\xEF\xBB"
         "5\n3\n1\n",
         {before.startLevel, 3, 1},
         "value 1 \"??5\" is not a whole number; settings used: 11 3 1"},
        {"CR LF line ends", "5\r\n3\r\n0\r\n", {5, 3, 0}, nullptr},
        {"spaces, tabs and blank lines", "  5\t3\n\n\n 0 ", {5, 3, 0}, nullptr},
        {"a sign", "+5\n+3\n-0\n", {5, 3, 0}, nullptr},
        {"start level above the last", "500\n3\n0\n", {139, 3, 0}, nullptr},
        {"start level below the first", "-4\n3\n0\n", {0, 3, 0}, nullptr},
        {"negative lives", "5\n-3\n0\n", {5, 0, 0}, nullptr},
        {"lives above the most", "5\n901\n0\n", {5, 900, 0}, nullptr},
        {"limits kept", "139\n900\n1\n", {139, 900, 1}, nullptr},
        {"zero lives stays possible", "0\n0\n0\n", {0, 0, 0}, nullptr},
        {"any other fullscreen value is fullscreen", "5\n3\n7\n", {5, 3, 1}, nullptr},
        {"a negative fullscreen value too", "5\n3\n-1\n", {5, 3, 1}, nullptr},
        {"beyond 32 bits first", "99999999999\n3\n0\n", {139, 3, 0}, nullptr},
        {"beyond 32 bits second", "5\n99999999999\n0\n", {5, 900, 0}, nullptr},
        {"beyond 32 bits negative", "-99999999999\n-99999999999\n0\n", {0, 0, 0}, nullptr},
        {"25 digits, fullscreen", "5\n3\n1000000000000000000000000\n", {5, 3, 1}, nullptr},
        {"25 digits of zeros", "5\n3\n0000000000000000000000000\n", {5, 3, 0}, nullptr},
        // 2 to the 64th and one more: counted in 64 bits without a cap, they
        // would wrap round to 0 and 1, well inside every range.
        {"20 digits that would wrap into range",
         "18446744073709551616\n18446744073709551617\n18446744073709551616\n",
         {139, 900, 1},
         nullptr},
        {"trailing text after three values", "1\n2\n0\nmore\n", {1, 2, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the row before, so that a row with no contents is read with no
        // file there.
        std::filesystem::remove(settingsPath);
        if (c.contents != nullptr)
            writeFile(settingsPath, c.contents);
        set(before);
        logStream.clear();
        // The whole of log.txt is compared below, so openLog has to start it afresh for each row;
        // a line left from the row before would fail the comparison.
        openLog();
        readSettings();
        EXPECT_EQ(current(), c.expected);
        const std::string expectedLog =
            c.logged == nullptr ? "" : "Settings file " + settingsPath + ": " + c.logged + "\n";
        EXPECT_EQ(readFile(folder.file("log.txt")), expectedLog);
    }
    logStream.clear();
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
    // Each row also overwrites the file of the row before, so the short "5\n0\n0\n" after
    // "139\n900\n1\n" shows that nothing of a longer text stays behind.
    for (const Case& c : cases) {
        set(c.settings);
        writeSettings();
        EXPECT_EQ(readFile(settingsPath), c.text);
        // The full listing is compared, so a temporary file left under any name is caught.
        EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"opt.dat"});
        set({-1, -1, -1});
        // The settings now hold -1, a value found in no row, so a read that supplied nothing would
        // leave them there and fail the comparison.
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
    // This has to match the name writeSettings gives its temporary file, process id included.
    // Otherwise the folder would block nothing, the write would go through, and the first row
    // would fail on the old file's text.
    const std::string temporary = "opt.dat.tmp." + std::to_string(getpid());
    const Case cases[] = {{"temporary file blocked", temporary}, {"rename blocked", "opt.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder place;
        settingsPath = place.file("opt.dat");
        // In the second row opt.dat is itself the folder in the way, so there is no old file to
        // keep.
        const bool oldFileKept = c.folderInTheWay != "opt.dat";
        if (oldFileKept)
            writeFile(settingsPath, "1\n2\n0\n");
        std::filesystem::create_directory(place.file(c.folderInTheWay));
        // The entry inside makes the folder non-empty, so a plain remove or rename cannot get rid
        // of it; finding it at the end shows that the obstacle was left alone.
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
    // Without write permission no entry can be created, renamed or removed in the folder, though
    // opt.dat itself may still be writable in place. The unchanged text below therefore also shows
    // that writeSettings does not fall back to that.
    chmod(folder.path.c_str(), 0555);
    const std::string probe = folder.file("probe");
    // Root may write here in spite of the mode. If the probe appears, the write under test would
    // succeed too and prove nothing about failure, so the test is skipped.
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

// What a new row could get wrong without any other test noticing: a default
// or a page's range the file could not hold, a switch that is not 0 or 1,
// two arrow rows on one line of the page.
TEST(SettingRows, EachRowIsOneThePageAndTheFileCanHold) {
    std::vector<int> lines;
    for (const Setting& setting : settingRows) {
        // The loop variable is a reference into settingRows, so the pointer difference gives the
        // row's index for the messages; with a copy it would be meaningless.
        const int row = static_cast<int>(&setting - settingRows);
        EXPECT_LE(setting.lowest, setting.fallback) << "row " << row;
        EXPECT_LE(setting.fallback, setting.highest) << "row " << row;
        // The page may stop higher than the file does: the lives arrow stops at 1, while a file
        // may hold 0.
        EXPECT_LE(setting.lowest, setting.lowestOnPage) << "row " << row;
        // Strictly less, so that the page has at least one step between its ends.
        EXPECT_LT(setting.lowestOnPage, setting.highest) << "row " << row;
        if (setting.control == SettingControl::displaySwitch) {
            EXPECT_EQ(setting.lowest, 0) << "row " << row;
            EXPECT_EQ(setting.highest, 1) << "row " << row;
        } else {
            // Counted before this row's line is added, or the row would find itself. Switch rows
            // never enter the list, so their line is not compared.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), setting.line), 0) << "row " << row;
            lines.push_back(setting.line);
        }
    }
}
