"""Colours of the game: the tile ramp, the nine band themes and the menus."""

# Tile value -> body colour. Neighbouring values sit far apart in hue so the
# board reads at a glance, and every body is dark enough for a white digit.
TILE_COLOURS = {
    1: "#14b8a6",  # teal
    2: "#22b14c",  # green
    3: "#8cc21f",  # lime
    4: "#f2b90c",  # yellow
    5: "#f77012",  # orange
    6: "#e5383b",  # red
    7: "#d63aa3",  # magenta
    8: "#8b45d9",  # purple
    9: "#2f6fe4",  # blue
}

# Fonts credited on the credits page.
FONT_NAMES = ["Leckerli One", "Quicksand", "Comfortaa", "Lato"]


class Theme:
    def __init__(self, name, top, bottom, accent, ink, pattern, tray, light=False):
        self.name = name
        self.tray = tray        # the board panel, laid translucent
        self.top = top          # background gradient, upper-left
        self.bottom = bottom    # background gradient, lower-right
        self.accent = accent    # highlights, band label, pattern
        self.ink = ink          # label text
        self.pattern = pattern  # decoration drawn in the margins
        self.light = light      # a pale background wants darker panels


BANDS = {
    1: Theme("teal", "#0b4f5c", "#16a39a", "#6ff0dc", "#eafffb", "dots", "#083d47"),
    2: Theme("violet", "#2a1660", "#7a46b8", "#d2b8ff", "#f4edff", "stripes", "#22104d"),
    3: Theme("amber", "#6e3606", "#d69a22", "#ffe08a", "#fff6e0", "honeycomb", "#4a2606"),
    4: Theme("rose", "#5e1538", "#d0617f", "#ffc2d3", "#fff0f4", "hearts", "#4a1230"),
    5: Theme("forest", "#0b3321", "#2f8247", "#b6f0a4", "#effff0", "leaves", "#0a2a1b"),
    6: Theme("ocean", "#061f4f", "#1f6fb5", "#94d2ff", "#eef8ff", "waves", "#06204a"),
    7: Theme("sunset", "#3d1650", "#f07a3a", "#ffd08f", "#fff3e6", "rays", "#3a1548"),
    8: Theme("ice", "#7fb6d6", "#e4f3fa", "#ffffff", "#0f3550", "snow", "#2f5f80", light=True),
    9: Theme("night", "#050818", "#1d2660", "#a9bbff", "#e8ecff", "stars", "#283273"),
}

# The menu pages (intro, options, credits...) share one look.
MENU_TOP = "#1b1446"
MENU_BOTTOM = "#0f5e6e"
MENU_PANEL = (30, 27, 74)        # the flat panel the menu strips paint too
MENU_PILL = (49, 45, 110)
MENU_INK = (236, 238, 255)
MENU_GLOW_A = "#ffd45c"
MENU_GLOW_B = "#ff8f3f"
CARD = (22, 20, 58)
