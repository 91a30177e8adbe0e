// Where the game's files live: everything sits beside the executable.
#pragma once

#include <string>

extern std::string baseDir;      // executable's folder, ending in '/', or empty
extern std::string settingsPath; // baseDir + "opt.dat"
extern std::string mediaDir;     // "media/", relative to baseDir

// Cuts a path after its last '/', stores the result in baseDir and returns it.
// A bare file name yields "", so files are then found in the working folder.
std::string executableDir(std::string path);

// baseDir + folder + name: the one way every loader builds a file's path.
std::string filePath(const std::string& folder, const char* name);
