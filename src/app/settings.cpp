#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/stop_request.h"
#include "support/log.h"
#include "support/paths.h"
#include "support/regular_file.h"
#include "support/write_all.h"

namespace {
bool writeAndSync(int fd, const std::string& text) {
    return writeAll(fd, text.data(), text.size()) && fsync(fd) == 0;
}

// Each process writes its own temporary file, so that two copies of the
// game saving at once never take each other's: opt.dat.tmp.<process id>.
std::string temporaryPrefix() {
    return settingsPath + ".tmp.";
}

void logNotSaved(const std::string& file, const std::string& reason) {
    logStream << "Settings not saved: " << file << ": " << reason << "\n";
}

// Writes text into a new file at temporary with the given permission bits.
// A file or link left there by a killed run of the same process number is
// removed first; the new one is created exclusively and never through a
// link, so the write cannot land anywhere else. False, with errno set and
// nothing left behind, on failure.
bool writeTemporary(const std::string& temporary, const std::string& text, mode_t mode,
                    bool keepMode) {
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return false;
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // The umask may have taken bits the player's file had.
    bool written = (!keepMode || fchmod(fd, mode) == 0) && writeAndSync(fd, text);
    int failure = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        errno = failure;
    }
    return written;
}
} // namespace

namespace {
const int settingCount = sizeof settingRows / sizeof settingRows[0];

// A number too long for any integer type is held at this size, which is
// beyond any int, so it comes into its setting's range like any other.
const long long heldLimit = 1LL << 40;

// A value from a hand-edited file, brought into its setting's range.
int inRange(const Setting& setting, long long value) {
    if (setting.control == SettingControl::displaySwitch)
        return value != 0 ? 1 : 0;
    return static_cast<int>(std::clamp<long long>(value, setting.lowest, setting.highest));
}

// An optionally signed run of decimal digits and nothing else.
bool readWholeNumber(const std::string& token, long long& value) {
    const std::size_t digits = token[0] == '+' || token[0] == '-' ? 1 : 0;
    if (digits == token.size() ||
        token.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    value = 0;
    for (std::size_t i = digits; i < token.size(); ++i)
        value = std::min(value * 10 + (token[i] - '0'), heldLimit);
    if (token[0] == '-')
        value = -value;
    return true;
}

// A token as the log shows it: short, and printable whatever the file held.
std::string shown(const std::string& token) {
    std::string text;
    for (const char c : token.substr(0, 20))
        text += c >= ' ' && c <= '~' ? c : '?';
    return token.size() > 20 ? text + "..." : text;
}

// The settings' values, each followed by `separator`.
std::string settingsText(const char* separator) {
    std::string text;
    for (const Setting& setting : settingRows)
        text += std::to_string(*setting.value) + separator;
    return text;
}

std::string settingsInUse() {
    const std::string text = settingsText(" ");
    return text.substr(0, text.size() - 1);
}

void logSettingsProblem(const std::string& problem) {
    logStream << "Settings file " << settingsPath << ": " << problem
              << "; settings used: " << settingsInUse() << "\n";
}
} // namespace

void useDefaultSettings() {
    for (const Setting& setting : settingRows)
        *setting.value = setting.fallback;
}

// Each value is read into a local and taken only when it was read whole; a
// value that is not leaves its setting alone, and the values after it are
// still read, so one slip of the player's editor does not cost the rest.
std::string parseSettings(std::istream& in) {
    // An editor may begin a UTF-8 file with a byte-order mark.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    char start[3] = {};
    if (!in.read(start, 3) || std::string(start, 3) != byteOrderMark) {
        in.clear();
        in.seekg(0);
    }
    std::string problems;
    std::string token;
    int index = 0;
    while (index < settingCount && in >> token) {
        const Setting& setting = settingRows[index++];
        long long value = 0;
        if (readWholeNumber(token, value))
            *setting.value = inRange(setting, value);
        else
            problems += (problems.empty() ? "" : ", ") + std::string("value ") +
                        std::to_string(index) + " \"" + shown(token) + "\" is not a whole number";
    }
    if (index < settingCount)
        problems += (problems.empty() ? "" : ", ") + std::string("it ends after ") +
                    std::to_string(index) + (index == 1 ? " value" : " values");
    return problems;
}

void readSettings() {
    // Only three short numbers are read; a longer file's tail is left unread.
    const std::size_t enough = 4096;
    struct stat file = {};
    if (stat(settingsPath.c_str(), &file) != 0) {
        if (errno != ENOENT)
            logSettingsProblem(std::strerror(errno));
        return;
    }
    if (!S_ISREG(file.st_mode))
        return;
    const int fd = openRegularFile(settingsPath);
    if (fd < 0) {
        logSettingsProblem(std::strerror(errno));
        return;
    }
    std::istringstream in(readAt(fd, 0, enough));
    close(fd);
    const std::string problems = parseSettings(in);
    if (!problems.empty())
        logSettingsProblem(problems);
}

void removeLeftoverTemporaries() {
    const std::string prefix = temporaryPrefix();
    const std::string::size_type slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string start = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0 ||
            name.find_first_not_of("0123456789", start.size()) != std::string::npos ||
            name.size() - start.size() > 9)
            continue;
        const pid_t writer = static_cast<pid_t>(std::stol(name.substr(start.size())));
        struct stat file = {};
        const std::string path = prefix.substr(0, prefix.size() - start.size()) + name;
        // A link is removed, never followed; a folder is not the game's.
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH &&
            lstat(path.c_str(), &file) == 0 && !S_ISDIR(file.st_mode))
            unlink(path.c_str());
    }
    closedir(entries);
}

void warnIfSettingsCannotBeKept() {
    const std::string::size_type slash = settingsPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : settingsPath.substr(0, slash + 1);
    if (access(folder.c_str(), W_OK) == 0)
        return;
    // A missing folder is named with the reason it could not be made, the
    // first of its parents that could not be.
    std::string failed = folder;
    if (errno == ENOENT && makePrivateFolders(settingsPath, failed)) {
        if (access(folder.c_str(), W_OK) == 0)
            return;
        failed = folder;
    }
    logAndTell("Settings will not be kept: " + failed + ": " + std::strerror(errno));
}

namespace {
void writeSettingsFile() {
    const std::string text = settingsText("\n");
    // The new file takes the old one's permission bits. One its owner may
    // not write to was made read-only on purpose and is left as it is.
    struct stat old = {};
    const bool hadFile = stat(settingsPath.c_str(), &old) == 0;
    if (hadFile && S_ISREG(old.st_mode) && !(old.st_mode & S_IWUSR)) {
        logNotSaved(settingsPath, "read-only");
        return;
    }
    const mode_t mode = hadFile && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0666;
    // The player's config folder may have gone, or never have been made.
    std::string missingFolder;
    if (!makePrivateFolders(settingsPath, missingFolder)) {
        logNotSaved(missingFolder, std::strerror(errno));
        return;
    }
    const std::string temporary = temporaryPrefix() + std::to_string(getpid());
    if (!writeTemporary(temporary, text, mode, hadFile && S_ISREG(old.st_mode))) {
        logNotSaved(temporary, std::strerror(errno));
        return;
    }
    if (std::rename(temporary.c_str(), settingsPath.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(temporary.c_str());
        logNotSaved(settingsPath, std::strerror(renameErrno));
    }
}
} // namespace

void writeSettings() {
    // A stop forced meanwhile waits for the rename.
    markSaving(true);
    writeSettingsFile();
    markSaving(false);
}
