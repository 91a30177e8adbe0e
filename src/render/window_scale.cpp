#include "render/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "support/layout.h"

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A plain decimal number between `begin` and `end`, blanks around it
// allowed: digits with at most one point, no sign, no exponent. A desktop
// writes "2", "1.5" or "192"; sixteen characters are more than any needs.
bool readNumber(const char* begin, const char* end, double& value) {
    while (begin < end && blank(*begin))
        ++begin;
    while (end > begin && blank(end[-1]))
        --end;
    if (end - begin < 1 || end - begin > 16)
        return false;
    double number = 0.0;
    double place = 0.0; // the place of the next digit after the point; 0 before it
    bool digits = false;
    for (const char* at = begin; at < end; ++at) {
        if (*at == '.' && place == 0.0) {
            place = 0.1;
        } else if (*at >= '0' && *at <= '9') {
            const int digit = *at - '0';
            if (place == 0.0) {
                number = number * 10.0 + digit;
            } else {
                number += digit * place;
                place /= 10.0;
            }
            digits = true;
        } else {
            return false;
        }
    }
    value = number;
    return digits;
}

// `text` read as a number of `unit`s, when it is one and a scale no larger
// than the largest.
bool readScale(const char* text, double unit, double& scale) {
    double number = 0.0;
    if (text == nullptr || !readNumber(text, text + std::strlen(text), number))
        return false;
    if (number <= 0.0 || number / unit > largestScale)
        return false;
    scale = number / unit;
    return true;
}

// Xft.dpi of the X resources ("Xft.dpi:\t192", a line each), as a scale
// of 96 dots an inch. Of several, the last holds, as in the resource
// manager.
bool readDpiScale(const char* resources, double& scale) {
    if (resources == nullptr)
        return false;
    const char name[] = "Xft.dpi";
    const std::size_t nameLength = sizeof name - 1;
    bool found = false;
    double last = 0.0;
    for (const char* line = resources; *line != '\0';) {
        const char* lineEnd = std::strchr(line, '\n');
        if (lineEnd == nullptr)
            lineEnd = line + std::strlen(line);
        const char* at = line;
        while (at < lineEnd && blank(*at))
            ++at;
        if (lineEnd - at > static_cast<std::ptrdiff_t>(nameLength) &&
            std::strncmp(at, name, nameLength) == 0) {
            at += nameLength;
            while (at < lineEnd && blank(*at))
                ++at;
            if (at < lineEnd && *at == ':') {
                // A value that is no number leaves the resource unset.
                found =
                    readNumber(at + 1, lineEnd, last) && last > 0.0 && last / 96.0 <= largestScale;
            }
        }
        line = *lineEnd == '\0' ? lineEnd : lineEnd + 1;
    }
    if (found)
        scale = last / 96.0;
    return found;
}

ScreenArea overlap(const ScreenArea& a, const ScreenArea& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool empty(const ScreenArea& area) {
    return area.width <= 0 || area.height <= 0;
}
} // namespace

double desktopScale(const ScaleSources& sources) {
    if (sources.libraryScaling != nullptr && sources.libraryScaling[0] != '\0')
        return 1.0;
    double scale = 0.0;
    if (readScale(sources.playerScale, 1.0, scale))
        return std::max(1.0, scale);
    const bool said = readDpiScale(sources.resources, scale) ||
                      (!sources.waylandSession && readScale(sources.gdkScale, 1.0, scale));
    if ((!said || scale <= 1.0) && sources.xsettingsScale >= 1 &&
        sources.xsettingsScale <= largestScale)
        scale = sources.xsettingsScale;
    return std::max(1.0, scale);
}

WindowSize scaledWindowSize(double scale, const ScreenArea& room) {
    // The picture's shape in whole numbers (4 by 3), and how many times
    // over the game's own size holds it (200).
    const int times = std::gcd(screenWidth, screenHeight);
    const int shapeWidth = screenWidth / times;
    const int shapeHeight = screenHeight / times;
    long long wanted = std::llround(times * std::min(std::max(scale, 1.0), largestScale));
    if (!empty(room)) {
        const long long fits = std::min(room.width / shapeWidth, room.height / shapeHeight);
        wanted = std::min(wanted, std::max<long long>(times, fits));
    }
    return {static_cast<int>(shapeWidth * wanted), static_cast<int>(shapeHeight * wanted)};
}

ScreenArea roomForWindow(const std::vector<Monitor>& monitors, const ScreenArea& screen,
                         const ScreenArea& window, const ScreenArea& workArea,
                         const FrameExtents& frame) {
    const int chosen = chooseMonitor(monitors, window);
    const ScreenArea monitor = chosen >= 0 ? monitors[chosen].area : screen;
    ScreenArea room = overlap(monitor, workArea);
    if (empty(room))
        room = monitor;
    const long long across = 0LL + frame.left + frame.right;
    const long long down = 0LL + frame.top + frame.bottom;
    if (frame.left < 0 || frame.right < 0 || frame.top < 0 || frame.bottom < 0 ||
        2 * across >= room.width || 2 * down >= room.height)
        return room;
    return {room.x + frame.left, room.y + frame.top, room.width - static_cast<int>(across),
            room.height - static_cast<int>(down)};
}

int xsettingsWindowScale(const unsigned char* bytes, std::size_t size) {
    // A header of byte order, three unused bytes, serial and the number of
    // settings; then each setting: type, unused byte, the name's length,
    // the name padded to four bytes, a serial and the value (an integer,
    // a length and text padded to four bytes, or four 16-bit colour
    // channels).
    if (bytes == nullptr || size < 12 || bytes[0] > 1)
        return 0;
    const bool mostSignificantFirst = bytes[0] == 1;
    const auto card = [&](std::uint64_t at, int length) {
        std::uint32_t value = 0;
        for (int i = 0; i < length; ++i) {
            const int index = mostSignificantFirst ? i : length - 1 - i;
            value = (value << 8) | bytes[at + index];
        }
        return value;
    };
    const auto padded = [](std::uint64_t length) { return (length + 3) / 4 * 4; };
    const char name[] = "Gdk/WindowScalingFactor";
    const std::uint32_t count = card(8, 4);
    std::uint64_t at = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 4 > size)
            return 0;
        const unsigned type = bytes[at];
        const std::uint64_t nameLength = card(at + 2, 2);
        const std::uint64_t valueAt = at + 4 + padded(nameLength) + 4;
        if (valueAt > size)
            return 0;
        std::uint64_t valueLength = 0;
        if (type == 0) {
            valueLength = 4;
        } else if (type == 1) {
            if (valueAt + 4 > size)
                return 0;
            valueLength = 4 + padded(card(valueAt, 4));
        } else if (type == 2) {
            valueLength = 8;
        } else {
            return 0;
        }
        if (valueAt + valueLength > size)
            return 0;
        if (type == 0 && nameLength == sizeof name - 1 &&
            std::memcmp(bytes + at + 4, name, sizeof name - 1) == 0)
            return static_cast<std::int32_t>(card(valueAt, 4));
        at = valueAt + valueLength;
    }
    return 0;
}
