// libFuzzer target: any bytes as the settings file. Every value taken must
// lie in the range the game then uses, a value that could not be read must
// leave its setting alone, and whatever was read must survive the game's
// own write and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "app/settings.h"
#include "support/paths.h"

namespace {
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "settings fuzz: %s (start %d, lives %d, fullscreen %d)\n", what,
                     startLevelSetting, livesSetting, fullscreenSetting);
        std::abort();
    }
}

// In memory where there is a memory file system: every write syncs.
std::string scratchFile() {
    char path[] = "/dev/shm/kalmora-fuzz-settings.XXXXXX";
    const int shm = mkstemp(path);
    if (shm >= 0) {
        close(shm);
        return path;
    }
    char fallback[] = "/tmp/kalmora-fuzz-settings.XXXXXX";
    const int fd = mkstemp(fallback);
    if (fd >= 0)
        close(fd);
    return fallback;
}

struct ScratchFile {
    std::string path = scratchFile();
    ~ScratchFile() { std::remove(path.c_str()); }
};
} // namespace

struct Settings {
    int values[3];
};

Settings parseOver(const Settings& before, const std::string& text) {
    startLevelSetting = before.values[0];
    livesSetting = before.values[1];
    fullscreenSetting = before.values[2];
    std::istringstream in(text);
    parseSettings(in);
    return {{startLevelSetting, livesSetting, fullscreenSetting}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Two players with different settings read the same file: a value read
    // from it is the same for both, a value not read is each one's own.
    const Settings first = {{77, 555, 0}};
    const Settings second = {{78, 556, 1}};
    const Settings a = parseOver(first, text);
    const Settings b = parseOver(second, text);
    for (int i = 0; i < 3; ++i) {
        const bool read = a.values[i] == b.values[i];
        const bool kept = a.values[i] == first.values[i] && b.values[i] == second.values[i];
        require(read || kept, "a setting is neither read nor left alone");
    }
    require(a.values[0] >= 0 && a.values[0] <= 139, "start level out of 0..139");
    require(a.values[1] >= 0 && a.values[1] <= 900, "lives out of 0..900");
    require(a.values[2] == 0 || a.values[2] == 1, "fullscreen neither 0 nor 1");

    settingsPath = file.path;
    startLevelSetting = a.values[0];
    livesSetting = a.values[1];
    fullscreenSetting = a.values[2];
    writeSettings();
    startLevelSetting = livesSetting = fullscreenSetting = -1;
    readSettings();
    require(startLevelSetting == a.values[0] && livesSetting == a.values[1] &&
                fullscreenSetting == a.values[2],
            "written settings read back differently");
    return 0;
}
