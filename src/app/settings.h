// The three player settings and their file, opt.dat beside the executable:
// start level, lives and fullscreen flag as three decimal lines.
#pragma once

#include <istream>
#include <string>

#include "rules/level_tables.h"

// The ranges the options page keeps the settings in.
const int highestStartLevel = levelCount - 1;
const int mostLives = 900;

// Reads the settings once at start-up. A missing file leaves them as they
// were; so does anything at settingsPath but a regular file. A value that is
// not a whole number leaves its setting alone, and the values after it are
// still read. Values from a hand-edited file are brought into the ranges the
// game uses, however large: the start level into 0..139, lives into 0..900,
// and any fullscreen value but 0 is read as 1. A leading UTF-8 byte-order
// mark is skipped. A file that cannot be opened, or one not read cleanly,
// is logged in one line with the settings then in use.
void readSettings();

// Reads the three values from in as readSettings does; returns what was
// wrong with them, or "" when all three were read whole.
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
