// Where the game's files live. The media sit in the game folder, the one
// holding the executable. The player's settings and log sit there too when
// the player may write to it; a system-wide install, which the player
// cannot change, keeps them in the player's XDG folders instead.
#pragma once

#include <string>

extern std::string baseDir;      // game folder, ending in '/', or empty
extern std::string settingsPath; // opt.dat, in baseDir or the player's config folder
extern std::string mediaDir;     // "media/", relative to baseDir
extern std::string logDir;       // folder of log.txt, ending in '/': baseDir unless moved

// Why the game cannot play from the folder `media` names ("media/" under
// baseDir), or "" when it can: it is missing, even through a link that
// leads nowhere, is no folder, or may not be searched. Any one file in it
// may still be missing or damaged; that picture or sound is then skipped.
std::string mediaFolderProblem(const std::string& media);

// Cuts a path after its last '/', stores the result in baseDir and logDir
// and returns it. A bare file name yields "", so files are then found in the
// working folder.
std::string executableDir(std::string path);

// baseDir + folder + name: the one way every loader builds a file's path.
std::string filePath(const std::string& folder, const char* name);

// The running executable with every link resolved (procSelf + "exe"), so a
// symlink to it or a bare name found on PATH still leads to the game folder.
// Where the kernel cannot tell (no /proc in a bare chroot or container), the
// same from argv0: a bare name is looked up on PATH, and links resolved.
// argv0 itself when even that fails.
std::string runningExecutable(const char* argv0);

// "/proc/self/", the kernel's view of this process. Tests point it at a
// folder without it to play a system that has no /proc.
extern std::string procSelf;

// mkdir -p, but private: a folder it creates is the player's alone (0700).
// False when one cannot be made, naming it in failed with errno set.
bool makePrivateFolders(const std::string& path, std::string& failed);

// The player's own folders for settings and log, each ending in '/'.
struct PlayerFolders {
    std::string config; // $XDG_CONFIG_HOME/kalmora/, by default ~/.config/kalmora/
    std::string state;  // $XDG_STATE_HOME/kalmora/, by default ~/.local/state/kalmora/
};

// From the values of HOME, XDG_CONFIG_HOME and XDG_STATE_HOME (null when
// unset). As the XDG base directory rules say, a relative or empty value is
// ignored; without a usable home either, that folder is "".
PlayerFolders xdgFolders(const char* home, const char* configHome, const char* stateHome);

// Creates each folder named (and its missing parents) with mode 0700, then
// points settingsPath and logDir into them. An empty name leaves that file
// where it was.
void movePlayerFiles(const PlayerFolders& folders);

// Start-up: baseDir from the executable's path, then the player's files
// beside it when the player may write there, in the XDG folders when not.
// Decided once; the run keeps it.
void locateFiles(const std::string& executable);
