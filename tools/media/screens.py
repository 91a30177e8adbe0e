"""Full-window pages: the menu backdrop, menu strips, credits, instructions,
game over, options and the display switch that sits on the options page."""
import random

from PIL import Image, ImageChops

from . import layout as L
from .backgrounds import backdrop, button_face, inset_box
from .draw import Canvas, darken, lighten
from .palette import (CARD, FONT_NAMES, MENU_BOTTOM, MENU_GLOW_A, MENU_GLOW_B, MENU_INK, MENU_PANEL,
                      MENU_PILL, MENU_TOP, TILE_COLOURS)
from .tiles import draw_tile, tile_picture
from .widgets import sparkle

MENU_CARD = (L.MENU_X - 22, L.MENU_Y - 22, L.MENU_X + L.MENU_W + 22, L.MENU_Y + 5 * L.MENU_ITEM_H + 22)
MENU_ICONS = [1, 4, 9, 8, 6]


# corners and edges only, clear of cards, titles and buttons
EDGE_SPOTS = [(40, 60), (748, 70), (34, 300), (768, 318), (46, 560), (520, 22), (262, 24)]


def page(seed, top=MENU_TOP, bottom=MENU_BOTTOM, accent="#8fb8ff", spots=EDGE_SPOTS, grey=False):
    """The backdrop every menu page shares: gradient, bokeh and a few
    tumbling tiles."""
    c = Canvas(*L.WINDOW, scale=2)
    backdrop(c, top, bottom, accent, "dots", seed)
    rng = random.Random(seed)
    for x, y in spots:
        size = rng.randint(26, 38)
        pic = tile_picture(rng.randint(1, 9), size * c.s, digit=True)
        if grey:
            pic = _greyed(pic)
        pic = pic.rotate(rng.uniform(-35, 35), Image.BICUBIC, expand=True)
        faded = pic.copy()
        faded.putalpha(pic.getchannel("A").point(lambda v: v * 45 // 100))
        c.paste(faded, (x - pic.width / (2 * c.s), y - pic.height / (2 * c.s)))
    return c


def _greyed(pic):
    alpha = pic.getchannel("A")
    grey = pic.convert("L").convert("RGBA")
    grey.putalpha(alpha)
    return grey


def card(c, box, radius=26, opacity=0.88, colour=CARD):
    m = c.rrect_mask(box, radius)
    c.shadow(m, (0, 6), 10, opacity=0.45)
    c.paint(m, colour, opacity)
    c.rim(m, 2, (255, 255, 255), 0.22, offset=(0, 2))
    return m


def title(c, xy, text, px):
    c.text(xy, text, "title", px, [(0.0, "#fff3a6"), (0.5, "#ffc94d"), (1.0, "#ff8a3d")], "ink",
           shadow=(0, px * 0.05, px * 0.04, 0.55), stroke=px * 0.045, stroke_fill="#3b1a52",
           glow=(px * 0.12, "#ffb347", 0.35))


def footer(c, text, y=560):
    c.text((400, y), text, "bold", 20, (255, 255, 255), "ink", shadow=(0, 1.5, 1.5, 0.5),
           glow=(6, "#7fe3ff", 0.35))


# -- menu ---------------------------------------------------------------
def _menu_strip(c, x, y, lit):
    """The five menu items over the flat panel colour; drawn into the intro
    as well, so the strips land on exactly the same pixels."""
    for i, label in enumerate(L.MENU_ITEMS):
        top = y + L.MENU_ITEM_H * i
        pill = (x + 14, top + 8, x + L.MENU_W - 14, top + 42)
        m = c.rrect_mask(pill, 17)
        icon = (x + 30, top + 17, x + 46, top + 33)
        if lit:
            # the glow fades out well inside the item's 50 px band, so the
            # lit item meets its unlit neighbours without a seam
            c.glow(m, 2.2, MENU_GLOW_A, 0.55)
            c.fill_gradient(m, [(0.0, lighten(MENU_GLOW_A, 0.25)), (1.0, MENU_GLOW_B)], bbox=pill)
            c.rim(m, 1.2, (255, 255, 255), 0.6, offset=(0, 1.5))
            c.rim(m, 1.2, (120, 40, 0), 0.3, offset=(0, -1.5))
            ink = (70, 28, 0)
        else:
            c.paint(m, MENU_PILL)
            c.rim(m, 1.2, (255, 255, 255), 0.18, offset=(0, 1.5))
            c.rim(m, 1.2, (0, 0, 0), 0.25, offset=(0, -1.5))
            ink = MENU_INK
        draw_tile(c, icon, MENU_ICONS[i], digit=False)
        c.text((x + L.MENU_W / 2 + 8, top + 25), label, "bold", 22, ink, "ink",
               shadow=None if lit else (0, 1.2, 1.0, 0.5))


def menu_strip(lit):
    c = Canvas(L.MENU_W, 5 * L.MENU_ITEM_H, scale=2, fill=MENU_PANEL)
    _menu_strip(c, 0, 0, lit)
    return c.finish().convert("RGB")


def intro():
    c = page(seed=11)
    # two tile crosses flanking the menu
    for cx, cy, values in ((135, 390, (2, 6, 4, 8, 3)), (665, 390, (9, 5, 7, 1, 4))):
        size, step = 50, 54
        spots = [(0, -1), (-1, 0), (0, 0), (1, 0), (0, 1)]
        for (dx, dy), v in zip(spots, values):
            x, y = cx + dx * step, cy + dy * step
            draw_tile(c, (x - size / 2, y - size / 2, x + size / 2, y + size / 2), v, shadow=True)
    stars = c.new_mask()
    for x, y, r in ((190, 70, 10), (612, 60, 8), (640, 190, 12), (168, 186, 7)):
        sparkle(c, x, y, r, stars)
    c.glow(stars, 3, (255, 240, 200), 0.8)
    c.paint(stars, (255, 255, 255))
    title(c, (400, 118), "Kalmora", 120)
    c.text((400, 205), "press  \u00b7  wrap  \u00b7  clear", "bold", 21, (220, 235, 255), "ink",
           shadow=(0, 1.5, 1.5, 0.5))
    m = c.rrect_mask(MENU_CARD, 26)
    c.shadow(m, (0, 6), 10, opacity=0.5)
    c.paint(m, MENU_PANEL)
    c.rim(m, 2, (255, 255, 255), 0.25, offset=(0, 2))
    c.rim(m, 2, (0, 0, 0), 0.3, offset=(0, -2))
    _menu_strip(c, L.MENU_X, L.MENU_Y, lit=False)
    return c.finish().convert("RGB")


# -- text pages -----------------------------------------------------------
def credits():
    c = page(seed=12)
    title(c, (400, 78), "Credits", 66)
    card(c, (150, 138, 650, 520))
    ink, soft = (255, 255, 255), (190, 200, 240)
    c.text((400, 185), "Kalmora", "title", 40, [(0.0, "#fff3a6"), (1.0, "#ffb347")], "ink",
           shadow=(0, 2, 2, 0.5))
    c.text((400, 232), "Design, code, art and sound", "medium", 19, soft, "ink")
    c.text((400, 260), "by the Kalmora team", "bold", 23, ink, "ink")
    _divider(c, 292)
    c.text((400, 322), "MADE WITH", "bold", 14, (127, 227, 255), "ink")
    c.text((400, 350), "SDL  \u00b7  OpenGL  \u00b7  Pillow  \u00b7  numpy", "bold", 20, ink, "ink")
    c.text((400, 392), "FONTS", "bold", 14, (127, 227, 255), "ink")
    c.text((400, 420), "  \u00b7  ".join(FONT_NAMES), "bold", 20, ink, "ink")
    _divider(c, 452)
    c.text((400, 484), "Every picture and sound is made by our own script.", "medium", 16, soft, "ink")
    footer(c, "Click to return")
    return c.finish().convert("RGB")


def _divider(c, y):
    m = c.rrect_mask((250, y - 1, 550, y + 1), 1)
    c.fill_gradient(m, [(0.0, CARD), (0.5, (120, 130, 220)), (1.0, CARD)], direction=(1.0, 0.0),
                    bbox=(250, y - 1, 550, y + 1))


def _mini_board(c, x, y, values, cell=30, gap=3, ring=None):
    """A 3x3 corner of a board; value 0 shows an empty well."""
    for r, row in enumerate(values):
        for col, v in enumerate(row):
            box = (x + col * (cell + gap), y + r * (cell + gap), x + col * (cell + gap) + cell,
                   y + r * (cell + gap) + cell)
            if v:
                draw_tile(c, box, v)
            else:
                w = c.rrect_mask(box, 5)
                c.paint(w, (0, 0, 0), 0.35)
                c.inner_shadow(w, (0, 1.5), 1.2, opacity=0.6)
    if ring:
        r, col = ring
        box = (x + col * (cell + gap) - 2, y + r * (cell + gap) - 2,
               x + col * (cell + gap) + cell + 2, y + r * (cell + gap) + cell + 2)
        outer = c.rrect_mask(box, 7)
        inner = c.rrect_mask((box[0] + 2.5, box[1] + 2.5, box[2] - 2.5, box[3] - 2.5), 5)
        ringm = ImageChops.subtract(outer, inner)
        c.glow(ringm, 2.5, "#ffd45c", 0.9)
        c.paint(ringm, "#fff2b0")


def _arrow_right(c, x, y, colour=(255, 255, 255)):
    m = c.polygon_mask([(x, y - 4), (x + 14, y - 4), (x + 14, y - 9), (x + 24, y), (x + 14, y + 9),
                        (x + 14, y + 4), (x, y + 4)])
    c.paint(m, colour, 0.9)


def instructions():
    c = page(seed=13, spots=[(40, 50), (760, 56), (48, 566), (752, 566), (262, 24)])
    title(c, (400, 56), "How to play", 54)
    card(c, (30, 100, 770, 536))
    accent, soft = (127, 227, 255), (200, 210, 245)
    # left column: what one press does, and how 0 wraps
    c.text((162, 130), "One press", "bold", 19, accent, "ink")
    before = [[3, 2, 1], [1, 3, 2], [2, 1, 3]]
    after = [[3, 1, 1], [0, 2, 1], [2, 0, 3]]
    _mini_board(c, 50, 150, before, cell=28, ring=(1, 1))
    _arrow_right(c, 147, 196, colour=accent)
    _mini_board(c, 181, 150, after, cell=28)
    c.text((162, 262), "the tile and its four", "medium", 15, soft, "ink")
    c.text((162, 281), "neighbours go down by one", "medium", 15, soft, "ink")
    c.text((162, 330), "Wrap around", "bold", 19, accent, "ink")
    for i, v in enumerate((1, 0, 3)):
        x = 68 + i * 66
        box = (x, 352, x + 36, 388)
        if v:
            draw_tile(c, box, v)
        else:
            w = c.rrect_mask(box, 6)
            c.paint(w, (0, 0, 0), 0.35)
            c.inner_shadow(w, (0, 1.5), 1.2, opacity=0.6)
            c.text((x + 18, 370), "0", "round", 18, (150, 160, 200), "ink")
        if i < 2:
            _arrow_right(c, x + 42, 370, colour=accent)
    c.text((162, 410), "with top value 3,", "medium", 15, soft, "ink")
    c.text((162, 429), "a 0 goes back up to 3", "medium", 15, soft, "ink")
    sep = c.rrect_mask((300, 126, 301, 510), 0.5)
    c.fill_gradient(sep, [(0.0, CARD), (0.5, (90, 100, 180)), (1.0, CARD)], bbox=(300, 126, 301, 510))
    # right column: the rules
    # broken by hand: no line ends on a lone word
    rules = [
        ["Click a tile to lower it and its", "four neighbours by one."],
        ["A tile at 0 wraps around to the", "level's top value."],
        ["Clear the whole board to 0 to solve the level."],
        ["Each board has a move budget: the number", "of moves it was scrambled with. One move",
         "more costs a life and deals a fresh board", "or, with no lives left, ends the game."],
        ["140 levels in 9 bands: the top value", "climbs from 1 to 9."],
    ]
    y = 134
    for k, rule in enumerate(rules):
        bullet = c.rrect_mask((324, y - 6, 336, y + 6), 3)
        c.paint(bullet, TILE_COLOURS[[1, 3, 5, 7, 9][k]])
        for line in rule:
            c.text((348, y), line, "medium", 18, (240, 242, 255), "lm")
            y += 24
        y += 11
    lines = ["The order of presses does not matter, and", "pressing a tile top + 1 times changes no tile."]
    hint = (322, y + 4, 750, y + 4 + 20 + 22 * len(lines))
    hm = c.rrect_mask(hint, 12)
    c.paint(hm, (255, 200, 80), 0.14)
    c.rim(hm, 1, (255, 210, 110), 0.5, offset=(0, 1.2))
    c.text((338, y + 25), "Hint", "bold", 17, "#ffd45c", "lm")
    for i, line in enumerate(lines):
        c.text((388, y + 25 + i * 22), line, "medium", 17, (255, 240, 210), "lm")
    footer(c, "Click to return", y=566)
    return c.finish().convert("RGB")


def game_over():
    c = page(seed=14, top="#14081f", bottom="#5a1034", accent="#ff8fb0", grey=True)
    m = card(c, (120, 170, 680, 420), radius=30, opacity=0.75, colour=(40, 8, 30))
    c.inner_shadow(m, (0, 3), 5, opacity=0.4)
    c.text((400, 265), "Game over", "title", 92, [(0.0, "#ffd1dc"), (0.6, "#ff6f91"), (1.0, "#d43a5c")], "ink",
           shadow=(0, 4, 3, 0.6), stroke=4, stroke_fill="#2a0818", glow=(10, "#ff5f87", 0.35))
    # A won game ends on this page as well as a lost one.
    c.text((400, 350), "That was the last board of this game.", "medium", 20, (255, 220, 230), "ink")
    c.text((400, 384), "Thanks for playing \u2014 have another go!", "bold", 19, (255, 190, 205), "ink")
    footer(c, "Click to return to the menu", y=520)
    return c.finish().convert("RGB")


# -- options ----------------------------------------------------------------
OPTIONS_CARD = (96, 200, 704, 528)


def options_canvas():
    c = page(seed=15)
    title(c, (400, 112), "Options", 74)
    card(c, OPTIONS_CARD)
    label, hint = (255, 255, 255), (175, 185, 230)
    for name, words in L.OPTION_LINES:
        y = L.OPTION_ROWS[name] + L.OPTION_COUNTER_DY
        cy = y + L.COUNTER_H / 2
        c.text((136, cy), name, "bold", 25, label, "lm", shadow=(0, 1.5, 1.5, 0.5))
        inset_box(c, (L.OPTION_COUNTER_X - 4, y - 4, L.OPTION_COUNTER_X + L.COUNTER_W + 4, y + L.COUNTER_H + 4), 9)
        c.text((548, cy), words, "medium", 16, hint, "lm")
    sy = (L.SWITCH_BOX[1] + L.SWITCH_BOX[3]) / 2
    c.text((136, sy), "Display", "bold", 25, label, "lm", shadow=(0, 1.5, 1.5, 0.5))
    c.text((468, sy), "window or full screen", "medium", 16, hint, "lm")
    for y in (320, 424):
        m = c.rrect_mask((136, y - 0.5, 664, y + 0.5), 0.5)
        c.fill_gradient(m, [(0.0, CARD), (0.5, (90, 100, 180)), (1.0, CARD)], direction=(1.0, 0.0),
                        bbox=(136, y - 1, 664, y + 1))
    button_face(c, L.BACK_BOX, "Back", top="#5fd3f0", bottom="#2b7fd0", px=22)
    return c


def options_and_switch():
    """options.jpg and the display switch sheet cut from the same render, so
    the switch's square matches the page under it pixel for pixel."""
    c = options_canvas()
    x0, y0, x1, y1 = [v * c.s for v in L.SWITCH_BOX]
    under = c.img.crop((x0, y0, x1, y1))
    return c.finish().convert("RGB"), switch_sheet(under, c.s)


def switch_sheet(under, scale):
    frames = []
    for look in ("neutral", "window", "full"):
        f = Canvas(64, 64, scale=scale)
        f.img.paste(under, (0, 0))
        _monitor(f, look)
        frames.append(f.finish())
    sheet = Image.new("RGB", (192, 64))
    for n, frame in enumerate(frames):
        sheet.paste(frame.convert("RGB"), (64 * n, 0))
    return sheet


def _monitor(c, look):
    screen = (10, 13, 54, 43)
    body = c.rrect_mask((screen[0] - 3, screen[1] - 3, screen[2] + 3, screen[3] + 3), 6)
    stand = c.polygon_mask([(28, 45), (36, 45), (38, 52), (26, 52)])
    c.rrect_mask((20, 51, 44, 55), 2, stand)
    frame_colour = {"neutral": (120, 125, 160), "window": (200, 210, 240), "full": (255, 226, 140)}[look]
    c.shadow(body, (0, 2), 2, opacity=0.5)
    c.paint(stand, darken(frame_colour, 0.25))
    c.paint(body, frame_colour)
    c.rim(body, 0.8, (255, 255, 255), 0.5, offset=(0, 1))
    s = c.rrect_mask(screen, 3)
    if look == "full":
        c.glow(body, 3, "#ffd45c", 0.6)
        c.paint(body, frame_colour)
        c.fill_gradient(s, [(0.0, "#ffe58a"), (1.0, "#ff8f3f")], bbox=screen)
        corners = c.new_mask()
        for cx, cy, dx, dy in ((14, 17, 1, 1), (50, 17, -1, 1), (14, 39, 1, -1), (50, 39, -1, -1)):
            c.polygon_mask([(cx, cy), (cx + 9 * dx, cy), (cx, cy + 9 * dy)], corners)
        c.paint(corners, (255, 255, 255))
    elif look == "window":
        c.fill_gradient(s, [(0.0, "#2d3f7a"), (1.0, "#1a2350")], bbox=screen)
        win = (18, 19, 42, 37)
        wm = c.rrect_mask(win, 2)
        c.paint(wm, (235, 240, 255))
        bar = c.rrect_mask((win[0], win[1], win[2], win[1] + 5), 2)
        c.paint(bar, "#5fd3f0")
    else:
        c.paint(s, (30, 32, 60))
