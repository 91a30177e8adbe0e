// The player's settings and their file, opt.dat beside the executable: one
// decimal line per setting, in the order of settingRows.
//
// A setting is a row of settingRows, which says everything the game knows of
// it but its use: the variable it lives in, its default, the range a value
// from the file is brought into, the range the options page keeps, and the
// control that changes it and where that sits. Reading, writing and logging
// the file, and drawing and clicking the options page, all walk the rows.
#pragma once

#include <istream>
#include <string>

#include "rules/level_tables.h"

// The settings' values, each with its row below. They hold 0 until start-up
// gives them their defaults (useDefaultSettings), and then what opt.dat says.
inline int startLevelSetting; // index of the level a new game starts at
inline int livesSetting;      // lives a new game starts with
inline int fullscreenSetting; // 1 fullscreen, 0 a window

// How the options page changes a setting.
enum class SettingControl {
    // A counter between a down and an up arrow, on one line of the page: a
    // click on an arrow steps the value by one within the page's range.
    arrows,
    // The display switch (fullscreenSprite, at layout.h's switchLeft and
    // switchTop): a click flips the value between 0 and 1, and leaving the
    // page then rebuilds the display. The file's value is read as a switch
    // too: any value but 0 is on, as a "2" or "-1" typed there most likely
    // meant.
    displaySwitch,
};

struct Setting {
    int* value;
    int fallback; // what it holds before opt.dat is read, or without one
    // The range a value read from opt.dat is brought into, however large;
    // the page's arrows keep it within lowestOnPage..highest.
    int lowest;
    int highest;
    int lowestOnPage;
    SettingControl control;
    int line;          // arrows: the line of the page (layout.h) they sit on
    int counterOffset; // arrows: the counter shows the value plus this
};

inline const Setting settingRows[] = {
    // value, default, lowest, highest, lowest on the page, control, line,
    // counter offset.
    //
    // The page counts levels from 1.
    {&startLevelSetting, 0, 0, levelCount - 1, 0, SettingControl::arrows, 0, 1},
    // 0, what a game without opt.dat has, stays possible from the file too,
    // though the page offers 1 upward: a new game then ends at its first loss.
    {&livesSetting, 0, 0, 900, 1, SettingControl::arrows, 1, 0},
    {&fullscreenSetting, 0, 0, 1, 0, SettingControl::displaySwitch, 0, 0},
};

// Gives every setting its default; start-up does, before readSettings.
void useDefaultSettings();

// Reads the settings once at start-up. A missing file leaves them as they
// were; so does anything at settingsPath but a regular file. A value that is
// not a whole number leaves its setting alone, and the values after it are
// still read. Values from a hand-edited file are brought into their rows'
// ranges. A leading UTF-8 byte-order mark is skipped. A file that cannot be
// opened, or one not read cleanly, is logged in one line with the settings
// then in use.
void readSettings();

// Reads the values from in as readSettings does; returns what was wrong with
// them, or "" when all were read whole.
std::string parseSettings(std::istream& in);

// Rewrites the file through a temporary file beside it (opt.dat.tmp.<process
// id>, never followed if it is a link) renamed over it, so a crash or a full
// disk never leaves a half-written file, and two copies of the game saving
// at once each write their own. The file keeps its permission bits; one its
// owner may not write to is left alone. A failed write keeps the old file,
// leaves no temporary file behind and is logged in one line.
void writeSettings();

// Removes the temporary files that runs killed while saving left beside
// opt.dat: those whose process is gone. Links are removed, not followed;
// folders are left alone.
void removeLeftoverTemporaries();

// When the folder of opt.dat cannot be written, says once on stderr and in
// the log that the settings will not be kept, and why.
void warnIfSettingsCannotBeKept();
