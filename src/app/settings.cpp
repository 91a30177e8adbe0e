#include "app/settings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "support/paths.h"

namespace {
bool writeAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
           std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}
} // namespace

// A failed extraction stores 0 or a limit into its target, so each value is
// read into a local and taken only when it was read whole.
void parseSettings(std::istream& in) {
    int value = 0;
    if (!(in >> value))
        return;
    startLevelSetting = std::clamp(value, 0, highestStartLevel);
    if (!(in >> value))
        return;
    livesSetting = std::clamp(value, 0, mostLives);
    if (!(in >> value))
        return;
    fullscreenSetting = value;
}

void readSettings() {
    std::ifstream in(settingsPath.c_str());
    if (in)
        parseSettings(in);
}

void writeSettings() {
    const std::string text = std::to_string(startLevelSetting) + "\n" +
                             std::to_string(livesSetting) + "\n" +
                             std::to_string(fullscreenSetting) + "\n";
    const std::string temporary = settingsPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return;
    const bool written = writeAll(file, text);
    if (std::fclose(file) == 0 && written &&
        std::rename(temporary.c_str(), settingsPath.c_str()) == 0)
        return;
    std::remove(temporary.c_str());
}
