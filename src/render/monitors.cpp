#include "render/monitors.h"

#include <algorithm>

namespace {
long long sharedPixels(const ScreenArea& a, const ScreenArea& b) {
    const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

bool within(const ScreenArea& inner, const ScreenArea& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool sameArea(const ScreenArea& a, const ScreenArea& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// RandR keeps a monitor for an output beside the monitors set on parts of
// it by hand; one that holds a smaller monitor whole spans several.
bool spansOthers(const std::vector<Monitor>& monitors, std::size_t index) {
    for (const Monitor& other : monitors)
        if (within(other.area, monitors[index].area) && !sameArea(other.area, monitors[index].area))
            return true;
    return false;
}
} // namespace

int chooseMonitor(const std::vector<Monitor>& monitors, const ScreenArea& window) {
    int chosen = -1;
    long long most = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (spansOthers(monitors, i))
            continue;
        const long long shared = sharedPixels(monitors[i].area, window);
        if (shared > most) {
            most = shared;
            chosen = static_cast<int>(i);
        }
    }
    if (chosen >= 0)
        return chosen;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].primary && !spansOthers(monitors, i))
            return static_cast<int>(i);
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (!spansOthers(monitors, i))
            return static_cast<int>(i);
    return -1;
}

FullscreenPlace placeFullscreen(const std::vector<Monitor>& monitors, const ScreenArea& screen,
                                const ScreenArea& window) {
    // One monitor that leaves part of the screen where nothing shows it (an
    // output switched off, the screen kept at its size) is held as one of
    // several would be: SDL's fullscreen would centre on the whole screen.
    if (monitors.empty() || (monitors.size() == 1 && sameArea(monitors[0].area, screen)))
        return {false, screen};
    return {true, monitors[chooseMonitor(monitors, window)].area};
}

bool rebuildForScreen(bool fullscreen, const std::vector<Monitor>& monitors,
                      const ScreenArea& screen, const ScreenArea& shown, ScreenFit& asked) {
    const ScreenFit now = {shown, placeFullscreen(monitors, screen, shown).area};
    if (!fullscreen || sameArea(now.shown, now.place)) {
        asked = {};
        return false;
    }
    if (sameArea(asked.shown, now.shown) && sameArea(asked.place, now.place))
        return false;
    asked = now;
    return true;
}
