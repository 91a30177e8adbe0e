/*
 * Works out where the game's files live and keeps the answers in global strings. At start-up
 * locateFiles cuts the executable's path down to its folder, then moves the settings and log to
 * the XDG folders if that folder refuses writes. runningExecutable finds such a path, while
 * mediaFolderProblem only inspects the disk and changes none of the globals. Folder strings carry
 * their final '/', because paths are built by plain concatenation.
 */
#include "support/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::string baseDir;
std::string settingsPath;
std::string mediaDir;
std::string logDir;

namespace {
const char* const settingsFile = "opt.dat";

// underHome must start and end with '/': home "/home/ann" with "/.config/" gives
// "/home/ann/.config/kalmora/".
std::string xdgFolder(const char* value, const char* home, const char* underHome) {
    if (value != nullptr && value[0] == '/')
        return std::string(value) + "/kalmora/";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + underHome + "kalmora/";
    return "";
}

// The first folder of PATH holding an executable file of that name; the
// name itself when none does.
std::string findOnPath(const std::string& name, const char* path) {
    if (path == nullptr)
        return name;
    const std::string folders = path;
    std::string::size_type start = 0;
    // The <= gives a trailing ':' its empty entry: for "/bin:" the second pass starts at 5, the
    // size, and tries the working folder; start then becomes 6 and the loop ends.
    while (start <= folders.size()) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry stands for the working folder.
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        const std::string candidate = folder + "/" + name;
        struct stat file = {};
        if (stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return name;
}
} // namespace

std::string executableDir(std::string path) {
    const std::string::size_type slash = path.rfind('/');
    // For "/opt/k/kalmora" the last slash is at 6, so erasing from 7 leaves "/opt/k/".
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    baseDir = path;
    logDir = path;
    return path;
}

std::string mediaFolderProblem(const std::string& media) {
    // Named as the player would look for it, the working folder for a bare
    // game folder; without the final '/', which would follow a link.
    std::string path = media;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    struct stat folder = {};
    if (stat(path.c_str(), &folder) != 0) {
        // Taken before the lstat below, which may overwrite errno. stat follows links and lstat
        // does not, so lstat succeeding here means the name itself exists.
        const std::string why = errno == ENOENT ? "does not exist" : std::strerror(errno);
        return "No media folder: " + path + " " +
               (lstat(path.c_str(), &folder) == 0 ? "is a link to nothing" : why);
    }
    if (!S_ISDIR(folder.st_mode))
        return "No media folder: " + path + " is not a folder";
    if (access(path.c_str(), X_OK) != 0)
        return "No media folder: " + path + " cannot be read (" + std::strerror(errno) + ")";
    return "";
}

std::string filePath(const std::string& folder, const char* name) {
    return baseDir + folder + name;
}

std::string procSelf = "/proc/self/";

std::string runningExecutable(const char* argv0) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::read_symlink(procSelf + "exe", error);
    if (!error)
        return resolved.string();
    // As a shell finds a bare name, then every link resolved as the kernel
    // would have.
    const std::string name = argv0;
    const std::string found = name.find('/') == std::string::npos && !name.empty()
                                  ? findOnPath(name, std::getenv("PATH"))
                                  : name;
    const std::filesystem::path real = std::filesystem::canonical(found, error);
    if (!error)
        return real.string();
    std::fprintf(stderr, "kalmora: cannot find the game folder from \"%s\" without %s: %s\n", argv0,
                 procSelf.c_str(), error.message().c_str());
    // Not resolved, so locateFiles would take the folder as it is spelled here.
    return found;
}

bool makePrivateFolders(const std::string& path, std::string& failed) {
    // Starts at 1 to pass over the root's slash. Only text before a slash is created, so path must
    // end in '/': "/a/b/" makes "/a" and then "/a/b", but "/a/b" would make just "/a".
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A folder that already exists is accepted and keeps its own mode.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            failed = folder;
            return false;
        }
    }
    return true;
}

PlayerFolders xdgFolders(const char* home, const char* configHome, const char* stateHome) {
    return {xdgFolder(configHome, home, "/.config/"), xdgFolder(stateHome, home, "/.local/state/")};
}

void movePlayerFiles(const PlayerFolders& folders) {
    if (!folders.config.empty()) {
        std::string failed;
        // A folder that cannot be made is told of when the settings are saved.
        makePrivateFolders(folders.config, failed);
        settingsPath = folders.config + settingsFile;
    }
    if (!folders.state.empty()) {
        std::string failed;
        makePrivateFolders(folders.state, failed);
        logDir = folders.state;
    }
}

void locateFiles(const std::string& executable) {
    executableDir(executable);
    // Set before the check below, since movePlayerFiles leaves it alone when there is no usable
    // config folder.
    settingsPath = baseDir + settingsFile;
    // An empty baseDir means the working folder, but access fails on an empty path, so "." is
    // asked instead.
    if (access(baseDir.empty() ? "." : baseDir.c_str(), W_OK) != 0)
        movePlayerFiles(xdgFolders(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"),
                                   std::getenv("XDG_STATE_HOME")));
}
