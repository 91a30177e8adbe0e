// The window's size on a scaled desktop: read from what the player and the
// desktop say, kept within the monitor holding it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/window_scale.h"

namespace {
// Fields run x, y, width, height. This room has space for every scale up to 3.6 (2160 / 600), so
// most rows using it show the bare scale; only the row with scale 8 is cut down by it.
const ScreenArea uhd = {0, 0, 3840, 2160};
// Too low for the doubled window of 1600x1200, which is what makes the fitting visible.
const ScreenArea fullHd = {0, 0, 1920, 1080};

// As GNOME, KDE and Cinnamon write them at 200 %.
const char* const gnome2x = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";

// Each row runs through both steps, desktop settings to scale and scale to window size, so a wrong
// size can come from either one. Rows with the same sources but different rooms tell the two
// apart.
TEST(WindowScale, TheWindowFromWhatTheDesktopSays) {
    struct Case {
        const char* what;
        // In order: the player's own scale, the X resource text, GDK_SCALE, the Xfce window
        // factor, whether the session is Wayland, and the variable asking the library to scale.
        // Null, or 0 for the factor, means the source says nothing.
        ScaleSources sources;
        // A width and height of 0 stand for a room that is not known, which sets no limit on the
        // size.
        ScreenArea room;
        WindowSize size;
    };
    // The expected size is 800x600 times the scale, where Xft.dpi counts as dpi / 96: 120 gives
    // 1.25 and so 1000x750. When the room cuts it down, the result is still exactly 4:3 in whole
    // pixels: a height of 1040 holds 346 whole steps of 3, giving 4 * 346 = 1384 by 3 * 346 =
    // 1038, not 1386x1040.
    const Case cases[] = {
        {"nothing said: the game's own size",
         {nullptr, nullptr, nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        {"resources without Xft.dpi",
         {nullptr, "Xft.hinting:\t1\n", nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        {"Xft.dpi 96 is a scale of 1",
         {nullptr, "Xft.dpi:\t96\n", nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        {"Xft.dpi 192 doubles it",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         uhd,
         {1600, 1200}},
        {"Xft.dpi 144: one and a half",
         {nullptr, "Xft.dpi: 144", nullptr, 0, false, nullptr},
         uhd,
         {1200, 900}},
        {"Xft.dpi 120: a quarter more",
         {nullptr, "Xft.dpi:120.0\r\n", nullptr, 0, false, nullptr},
         uhd,
         {1000, 750}},
        {"the last Xft.dpi holds",
         {nullptr, "Xft.dpi: 96\nXft.dpi: 192\n", nullptr, 0, false, nullptr},
         uhd,
         {1600, 1200}},
        {"a resource that only begins like it",
         {nullptr, "Xft.dpis: 192\n", nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        {"GDK_SCALE without Xft.dpi",
         {nullptr, nullptr, "2", 0, false, nullptr},
         uhd,
         {1600, 1200}},
        {"GDK_SCALE fractional", {nullptr, "", "1.5", 0, false, nullptr}, uhd, {1200, 900}},
        {"Xft.dpi before GDK_SCALE (KDE's 150 %)",
         {nullptr, "Xft.dpi: 144", "1", 0, false, nullptr},
         uhd,
         {1200, 900}},
        {"GDK_SCALE=1 is no scale", {nullptr, nullptr, "1", 0, false, nullptr}, uhd, {800, 600}},
        {"Xfce: Xft.dpi 96 and a window factor of 2",
         {nullptr, "Xft.dpi: 96", nullptr, 2, false, nullptr},
         uhd,
         {1600, 1200}},
        {"the window factor only when the rest leaves 1",
         {nullptr, gnome2x, nullptr, 3, false, nullptr},
         uhd,
         {1600, 1200}},
        {"the player's word over all", {"1", gnome2x, "2", 2, false, nullptr}, uhd, {800, 600}},
        {"the player's own scale", {"1.25", nullptr, nullptr, 0, false, nullptr}, uhd, {1000, 750}},
        // Through XWayland, the compositor's settings for X clients say
        // whether it scales them itself (Xft.dpi 96) or leaves it to them.
        {"Wayland: GDK_SCALE sets density, not size",
         {nullptr, "Xft.dpi: 96", "2", 0, true, nullptr},
         uhd,
         {800, 600}},
        {"Wayland: Xft.dpi still holds",
         {nullptr, gnome2x, nullptr, 0, true, nullptr},
         uhd,
         {1600, 1200}},
        {"2x on 1920x1080: the largest 4:3 that fits",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         fullHd,
         {1440, 1080}},
        {"a work area short of a 40-pixel panel",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         {0, 40, 1920, 1040},
         {1384, 1038}},
        {"a room narrower than 4:3",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         {0, 0, 1000, 1080},
         {1000, 750}},
        {"never smaller than the game's own size",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         {0, 0, 800, 570},
         {800, 600}},
        {"a scale of 1 ignores the room",
         {nullptr, nullptr, nullptr, 0, false, nullptr},
         {0, 0, 640, 480},
         {800, 600}},
        {"no room known: the scale alone",
         {nullptr, gnome2x, nullptr, 0, false, nullptr},
         {0, 0, 0, 0},
         {1600, 1200}},
        {"a scale below 1 keeps the game's size",
         {nullptr, "Xft.dpi: 72", nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        // Outside input: what is not a plain number, or beyond 8, is unsaid.
        {"garbage GDK_SCALE", {nullptr, nullptr, "2x", 0, false, nullptr}, uhd, {800, 600}},
        {"negative GDK_SCALE", {nullptr, nullptr, "-2", 0, false, nullptr}, uhd, {800, 600}},
        {"GDK_SCALE in exponent form",
         {nullptr, nullptr, "2e0", 0, false, nullptr},
         uhd,
         {800, 600}},
        {"huge GDK_SCALE",
         {nullptr, nullptr, "100000000000000000000", 0, false, nullptr},
         uhd,
         {800, 600}},
        {"GDK_SCALE of 9", {nullptr, nullptr, "9", 0, false, nullptr}, uhd, {800, 600}},
        {"GDK_SCALE of 0", {nullptr, nullptr, "0", 0, false, nullptr}, uhd, {800, 600}},
        {"GDK_SCALE empty", {nullptr, nullptr, "", 0, false, nullptr}, uhd, {800, 600}},
        {"GDK_SCALE with two points",
         {nullptr, nullptr, "1.5.1", 0, false, nullptr},
         uhd,
         {800, 600}},
        {"huge Xft.dpi falls through to GDK_SCALE",
         {nullptr, "Xft.dpi: 99999", "2", 0, false, nullptr},
         uhd,
         {1600, 1200}},
        {"garbage Xft.dpi", {nullptr, "Xft.dpi: big", nullptr, 0, false, nullptr}, uhd, {800, 600}},
        {"a garbage Xft.dpi after a good one unsets it",
         {nullptr, "Xft.dpi: 192\nXft.dpi: big\n", nullptr, 0, false, nullptr},
         uhd,
         {800, 600}},
        {"the largest scale, 8, kept within the monitor",
         {nullptr, "Xft.dpi: 768", nullptr, 0, false, nullptr},
         uhd,
         {2880, 2160}},
        {"a window factor beyond 8",
         {nullptr, nullptr, nullptr, 1000, false, nullptr},
         uhd,
         {800, 600}},
        {"a garbage player scale leaves the desktop's",
         {"big", gnome2x, nullptr, 0, false, nullptr},
         uhd,
         {1600, 1200}},
        // sdl12-compat asked to scale the window makes it larger itself.
        {"the library scales it", {nullptr, gnome2x, nullptr, 0, false, "2"}, uhd, {800, 600}},
        {"the library scales it, whatever the player says",
         {"1.5", nullptr, nullptr, 0, false, "2"},
         uhd,
         {800, 600}},
        {"the library's variable set empty is unset",
         {nullptr, gnome2x, nullptr, 0, false, ""},
         uhd,
         {1600, 1200}},
    };
    for (const Case& c : cases) {
        // The scale alone passes between the two calls; the room plays no part in choosing it.
        const WindowSize size = scaledWindowSize(desktopScale(c.sources), c.room);
        EXPECT_EQ(size.width, c.size.width) << c.what;
        EXPECT_EQ(size.height, c.size.height) << c.what;
    }
}

TEST(WindowScale, RoomIsTheMonitorHoldingTheWindowWithinTheWorkArea) {
    // The flag marks the primary monitor. It is the second one here, so code that simply took the
    // first monitor would fail the row without a window.
    const std::vector<Monitor> sideBySide = {{{0, 0, 1920, 1080}, false},
                                             {{1920, 0, 3840, 2160}, true}};
    // The box around both monitors: 1920 + 3840 wide and as high as the taller one, so below y =
    // 1080 its left part belongs to no monitor.
    const ScreenArea screen = {0, 0, 5760, 2160};
    // All zeros means not known for the window and the work area alike; a real window in these
    // rows has a non-zero size.
    const ScreenArea noWindow = {0, 0, 0, 0};
    const ScreenArea noWorkArea = {0, 0, 0, 0};
    const FrameExtents noFrame = {0, 0, 0, 0};
    // Openbox's.
    const FrameExtents titleBar = {1, 1, 32, 1};
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        ScreenArea window;
        ScreenArea workArea;
        FrameExtents frame;
        ScreenArea room;
    };
    // The work area is cut to the chosen monitor: one from y = 32 and 2128 high leaves 1080 - 32 =
    // 1048 rows of the left monitor. The disbelieved frame takes 300 + 240 = 540 rows, exactly
    // half of 1080, so it pins the limit itself. A frame that is passed over leaves the room whole
    // instead of shrinking it in part.
    const Case cases[] = {
        {"no window yet: the primary",
         sideBySide,
         noWindow,
         noWorkArea,
         noFrame,
         {1920, 0, 3840, 2160}},
        {"the window's monitor",
         sideBySide,
         {100, 100, 800, 600},
         noWorkArea,
         noFrame,
         {0, 0, 1920, 1080}},
        {"no monitors known: the screen", {}, noWindow, noWorkArea, noFrame, screen},
        {"a panel along the top of the screen",
         {},
         noWindow,
         {0, 32, 5760, 2128},
         noFrame,
         {0, 32, 5760, 2128}},
        {"a work area across both monitors",
         sideBySide,
         {100, 100, 800, 600},
         {0, 32, 5760, 2128},
         noFrame,
         {0, 32, 1920, 1048}},
        {"a work area off the monitor is passed over",
         sideBySide,
         {100, 100, 800, 600},
         {4000, 0, 100, 100},
         noFrame,
         {0, 0, 1920, 1080}},
        {"less a title bar",
         sideBySide,
         {100, 100, 800, 600},
         noWorkArea,
         titleBar,
         {1, 32, 1918, 1047}},
        {"a frame taking half the room is not believed",
         sideBySide,
         {100, 100, 800, 600},
         noWorkArea,
         {0, 0, 300, 240},
         {0, 0, 1920, 1080}},
        {"nor a negative one",
         sideBySide,
         {100, 100, 800, 600},
         noWorkArea,
         {-5, 0, 0, 0},
         {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        const ScreenArea room = roomForWindow(c.monitors, screen, c.window, c.workArea, c.frame);
        EXPECT_EQ(room.x, c.room.x) << c.what;
        EXPECT_EQ(room.y, c.room.y) << c.what;
        EXPECT_EQ(room.width, c.room.width) << c.what;
        EXPECT_EQ(room.height, c.room.height) << c.what;
    }
}

// XSETTINGS' property, built as a settings manager writes it.
struct Settings {
    // Sets both the order byte in the header and the way card() lays out numbers, so it must not
    // change once writing has begun.
    bool mostSignificantFirst;
    std::vector<unsigned char> bytes;

    // Appends the low `length` bytes of the value in the chosen order. 0x0102 in two bytes becomes
    // 01 02 with the most significant first (shifts 8, 0) and 02 01 otherwise (shifts 0, 8).
    void card(std::uint32_t value, int length) {
        for (int i = 0; i < length; ++i) {
            const int shift = 8 * (mostSignificantFirst ? length - 1 - i : i);
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    // Counts from the start of the buffer, not of the text. The two agree because the header and
    // each whole setting take a multiple of 4 bytes, so a text starts aligned.
    void padTo4() {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    // Writes no length: the caller puts it in front, and it counts the text without its padding.
    // "Gdk/WindowScalingFactor" has length 23 and takes 24 bytes.
    void text(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        padTo4();
    }
    // Takes 12 bytes, with the count at offset 8. Nothing ties the count to the settings added
    // afterwards; the caller has to keep them equal, or break the match on purpose.
    void header(std::uint32_t count) {
        bytes.push_back(mostSignificantFirst ? 1 : 0);
        bytes.insert(bytes.end(), 3, 0);
        card(7, 4); // serial
        card(count, 4);
    }
    // The part shared by all kinds of setting. The value must follow at once, in the form the type
    // calls for: 0 an integer, 1 a string, 2 a colour.
    void setting(unsigned char type, const std::string& name) {
        bytes.push_back(type);
        bytes.push_back(0);
        card(static_cast<std::uint32_t>(name.size()), 2);
        text(name);
        card(0, 4); // last change
    }
    void integer(const std::string& name, std::int32_t value) {
        setting(0, name);
        // The cast keeps the bit pattern, so a negative value is written in two's complement.
        card(static_cast<std::uint32_t>(value), 4);
    }
    void string(const std::string& name, const std::string& value) {
        setting(1, name);
        // Four bytes here, while a name's length takes two.
        card(static_cast<std::uint32_t>(value.size()), 4);
        text(value);
    }
    void colour(const std::string& name) {
        setting(2, name);
        // Four 16-bit channels make 8 bytes, so no padding is needed.
        card(0xFFFF, 2);
        card(0, 2);
        card(0, 2);
        card(0xFFFF, 2);
    }
    // Reads the bytes as they stand, so a test can damage them after building and before calling
    // this.
    int scale() const { return xsettingsWindowScale(bytes.data(), bytes.size()); }
};

// As Xfce's settings daemon publishes it: other settings of every kind
// before the factor.
Settings xfce(bool mostSignificantFirst, std::int32_t factor) {
    Settings settings{mostSignificantFirst, {}};
    // Must equal the number of settings written below.
    settings.header(4);
    settings.string("Net/ThemeName", "Greybird");
    settings.colour("Gtk/ColorPalette1");
    // XSETTINGS gives Xft/DPI in 1024ths, so this is 96 dpi.
    settings.integer("Xft/DPI", 96 * 1024);
    // Comes last so that a reader has to step over a string, a colour and an integer by their
    // right lengths to reach it. The truncation test also relies on its value being the final 4
    // bytes.
    settings.integer("Gdk/WindowScalingFactor", factor);
    return settings;
}

TEST(XsettingsWindowScale, FoundInEitherByteOrderAfterSettingsOfEveryKind) {
    EXPECT_EQ(xfce(false, 2).scale(), 2);
    EXPECT_EQ(xfce(true, 2).scale(), 2);
    // A factor of 1 is reported as 1, distinct from the 0 that means none was found.
    EXPECT_EQ(xfce(false, 1).scale(), 1);
}

TEST(XsettingsWindowScale, NothingFromAbsentOrMalformedSettings) {
    Settings none{false, {}};
    none.header(1);
    none.integer("Gdk/WindowScalingFactorX", 2);
    EXPECT_EQ(none.scale(), 0) << "a longer name is another setting";

    Settings asText{false, {}};
    asText.header(1);
    asText.string("Gdk/WindowScalingFactor", "2");
    EXPECT_EQ(asText.scale(), 0) << "the factor is an integer";

    const Settings whole = xfce(false, 2);
    // The whole property is 140 bytes and the factor's value fills the last four, so each shorter
    // cut lacks part of it. At 137 to 139 bytes the byte holding the 2 is still there, yet a
    // partial value must not count.
    for (std::size_t size = 0; size < whole.bytes.size(); ++size)
        EXPECT_EQ(xsettingsWindowScale(whole.bytes.data(), size), 0) << "cut at " << size;

    Settings tooMany = xfce(false, 2);
    // Byte 8 is the lowest byte of the count in this byte order, so the count goes from 4 to 255.
    tooMany.bytes[8] = 0xFF; // far more settings counted than there are
    // Drops the factor's value but keeps its name, so the reader finds the right setting and then
    // runs out of bytes.
    tooMany.bytes.resize(tooMany.bytes.size() - 4);
    EXPECT_EQ(tooMany.scale(), 0);

    Settings longText{false, {}};
    longText.header(2);
    // Written by hand because string() would put down the true length.
    longText.setting(1, "Net/ThemeName");
    longText.card(0xFFFFFFFF, 4); // a length past the end, and past 32 bits once padded
    // Rounded up to a multiple of 4 in 32 bits, the length above would wrap to 0 and put a reader
    // exactly here, where it would wrongly return 2.
    longText.integer("Gdk/WindowScalingFactor", 2);
    EXPECT_EQ(longText.scale(), 0);

    Settings badOrder = xfce(false, 2);
    // The order byte is 0 or 1; with any other value the numbers after it cannot be read.
    badOrder.bytes[0] = 2;
    EXPECT_EQ(badOrder.scale(), 0);

    Settings unknownType{false, {}};
    unknownType.header(2);
    // No value follows, since the size of an unknown type cannot be known. A reader that took it
    // as empty would go on to the factor and return 2; the expected 0 shows that reading stops.
    unknownType.setting(3, "Other/Thing");
    unknownType.integer("Gdk/WindowScalingFactor", 2);
    EXPECT_EQ(unknownType.scale(), 0);
    EXPECT_EQ(xsettingsWindowScale(nullptr, 0), 0);
}
} // namespace
