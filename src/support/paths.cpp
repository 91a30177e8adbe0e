#include "support/paths.h"

std::string baseDir;
std::string settingsPath;
std::string mediaDir;

std::string executableDir(std::string path) {
    const std::string::size_type slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    baseDir = path;
    return path;
}

std::string filePath(const std::string& folder, const char* name) {
    return baseDir + folder + name;
}
