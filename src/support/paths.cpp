#include "support/paths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::string baseDir;
std::string settingsPath;
std::string mediaDir;
std::string logDir;

namespace {
const char* const settingsFile = "opt.dat";

std::string xdgFolder(const char* value, const char* home, const char* underHome) {
    if (value != nullptr && value[0] == '/')
        return std::string(value) + "/kalmora/";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + underHome + "kalmora/";
    return "";
}

// mkdir -p, but private: a folder it creates is the player's alone.
void makePrivateFolders(const std::string& path) {
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}
} // namespace

std::string executableDir(std::string path) {
    const std::string::size_type slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    baseDir = path;
    logDir = path;
    return path;
}

std::string filePath(const std::string& folder, const char* name) {
    return baseDir + folder + name;
}

std::string runningExecutable(const char* argv0) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : resolved.string();
}

PlayerFolders xdgFolders(const char* home, const char* configHome, const char* stateHome) {
    return {xdgFolder(configHome, home, "/.config/"), xdgFolder(stateHome, home, "/.local/state/")};
}

void movePlayerFiles(const PlayerFolders& folders) {
    if (!folders.config.empty()) {
        makePrivateFolders(folders.config);
        settingsPath = folders.config + settingsFile;
    }
    if (!folders.state.empty()) {
        makePrivateFolders(folders.state);
        logDir = folders.state;
    }
}

void locateFiles(const std::string& executable) {
    executableDir(executable);
    settingsPath = baseDir + settingsFile;
    if (access(baseDir.empty() ? "." : baseDir.c_str(), W_OK) != 0)
        movePlayerFiles(xdgFolders(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"),
                                   std::getenv("XDG_STATE_HOME")));
}
