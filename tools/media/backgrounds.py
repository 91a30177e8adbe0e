"""The nine game backgrounds, one colour theme per band."""
import math
import random

from PIL import ImageDraw

from . import layout as L
from .draw import Canvas, darken, lighten, mix, rgb
from .palette import BANDS, TILE_COLOURS

TRAY_BOX = (L.BOARD_BOX[0] - 12, L.BOARD_BOX[1] - 12, L.BOARD_BOX[2] + 12, L.BOARD_BOX[3] + 12)
SIDEBAR_BOX = (616, 18, 776, 584)
SIDE_CX = 696


def backdrop(c, top, bottom, accent, pattern, seed):
    """A diagonal gradient with soft bokeh and a light pattern of its own."""
    full = c.new_mask()
    full.paste(255, (0, 0) + c.size)
    c.fill_gradient(full, [(0.0, top), (0.55, mix(top, bottom, 0.6)), (1.0, bottom)], direction=(0.55, 1.0))
    rng = random.Random(seed)
    bokeh = c.new_mask()
    for _ in range(16):
        x, y, r = rng.uniform(0, c.w), rng.uniform(0, c.h), rng.uniform(20, 90)
        c.ellipse_mask((x - r, y - r, x + r, y + r), bokeh)
    c.paint(c.blur(bokeh, 18), accent, 0.12)
    PATTERNS[pattern](c, accent, rng)


def _dots(c, accent, rng):
    m = c.new_mask()
    for y in range(10, c.h, 24):
        for x in range(10 + (y // 24 % 2) * 12, c.w, 24):
            c.ellipse_mask((x - 1.8, y - 1.8, x + 1.8, y + 1.8), m)
    c.paint(m, accent, 0.16)


def _honeycomb(c, accent, rng):
    m = c.new_mask()
    d = ImageDraw.Draw(m)
    r = 16
    for row, y in enumerate(range(0, c.h + 2 * r, int(r * 1.5))):
        for x in range(0, c.w + 2 * r, int(r * math.sqrt(3))):
            cx = x + (row % 2) * r * math.sqrt(3) / 2
            pts = [((cx + r * math.sin(math.pi * k / 3)) * c.s, (y + r * math.cos(math.pi * k / 3)) * c.s)
                   for k in range(7)]
            d.line(pts, fill=255, width=int(1.2 * c.s))
    c.paint(m, accent, 0.12)


def _stripes(c, accent, rng):
    m = c.new_mask()
    for k in range(-c.h, c.w, 46):
        c.polygon_mask([(k, 0), (k + 16, 0), (k + 16 + c.h, c.h), (k + c.h, c.h)], m)
    c.paint(m, accent, 0.07)


def _hearts(c, accent, rng):
    m = c.new_mask()
    for _ in range(70):
        x, y, r = rng.uniform(0, c.w), rng.uniform(0, c.h), rng.uniform(5, 11)
        c.ellipse_mask((x - r, y - r, x, y), m)
        c.ellipse_mask((x, y - r, x + r, y), m)
        c.polygon_mask([(x - r * 0.97, y - r * 0.35), (x + r * 0.97, y - r * 0.35), (x, y + r * 0.95)], m)
    c.paint(m, accent, 0.16)


def _leaves(c, accent, rng):
    m = c.new_mask()
    for _ in range(60):
        x, y, r = rng.uniform(0, c.w), rng.uniform(0, c.h), rng.uniform(8, 16)
        a = rng.uniform(0, math.pi)
        pts = []
        for k in range(24):
            t = math.pi * 2 * k / 24
            u, v = r * math.cos(t), r * 0.42 * math.sin(t) * abs(math.cos(t / 2)) * 1.4
            pts.append((x + u * math.cos(a) - v * math.sin(a), y + u * math.sin(a) + v * math.cos(a)))
        c.polygon_mask(pts, m)
    c.paint(m, accent, 0.15)


def _waves(c, accent, rng):
    m = c.new_mask()
    d = ImageDraw.Draw(m)
    for y0 in range(12, c.h + 20, 22):
        pts = [(x * c.s, (y0 + 5 * math.sin(x / 26.0 + y0 * 0.7)) * c.s) for x in range(0, c.w + 4, 4)]
        d.line(pts, fill=255, width=int(2.2 * c.s))
    c.paint(m, accent, 0.14)


def _rays(c, accent, rng):
    m = c.new_mask()
    cx, cy = -40, c.h + 60
    for k in range(24):
        a0 = -math.pi / 2 + k * math.pi / 2 / 24 * 1.2
        a1 = a0 + 0.025
        far = 1400
        c.polygon_mask([(cx, cy), (cx + far * math.cos(a0), cy + far * math.sin(a0)),
                        (cx + far * math.cos(a1), cy + far * math.sin(a1))], m)
    c.paint(c.blur(m, 1.5), accent, 0.13)


def _snow(c, accent, rng):
    m = c.new_mask()
    d = ImageDraw.Draw(m)
    for _ in range(50):
        x, y, r = rng.uniform(0, c.w), rng.uniform(0, c.h), rng.uniform(4, 10)
        for k in range(3):
            a = math.pi * k / 3
            d.line([((x - r * math.cos(a)) * c.s, (y - r * math.sin(a)) * c.s),
                    ((x + r * math.cos(a)) * c.s, (y + r * math.sin(a)) * c.s)], fill=255, width=int(1.3 * c.s))
    c.paint(m, accent, 0.55)


def _stars(c, accent, rng):
    for level, count, size in ((0.35, 220, 0.9), (0.7, 60, 1.3), (1.0, 14, 1.8)):
        m = c.new_mask()
        for _ in range(count):
            x, y = rng.uniform(0, c.w), rng.uniform(0, c.h)
            c.ellipse_mask((x - size, y - size, x + size, y + size), m)
        c.glow(m, size * 1.5, accent, 0.4 * level)
        c.paint(m, (255, 255, 255), level)


PATTERNS = {"dots": _dots, "honeycomb": _honeycomb, "stripes": _stripes, "hearts": _hearts, "leaves": _leaves,
            "waves": _waves, "rays": _rays, "snow": _snow, "stars": _stars}


def inset_box(c, box, radius, fill=(6, 5, 18), opacity=0.78):
    """A dark pressed-in box behind a counter so its digits always stand out."""
    m = c.rrect_mask(box, radius)
    c.paint(m, fill, opacity)
    c.inner_shadow(m, (0, 2.5), 2.5, opacity=0.7)
    c.rim(m, 1.2, (255, 255, 255), 0.22, offset=(0, -1.2))


def button_face(c, box, label, top="#ff8a65", bottom="#e0453a", ink=(255, 255, 255), px=21, radius=None):
    radius = (box[3] - box[1]) / 2.6 if radius is None else radius
    m = c.rrect_mask(box, radius)
    c.shadow(m, (0, 3), 3, opacity=0.45)
    c.fill_gradient(m, [(0.0, top), (1.0, bottom)], bbox=box)
    c.rim(m, 1.5, (255, 255, 255), 0.45, offset=(0, 1.5))
    c.rim(m, 1.5, (0, 0, 0), 0.25, offset=(0, -1.5))
    shine = c.rrect_mask((box[0] + 6, box[1] + 3, box[2] - 6, box[1] + (box[3] - box[1]) * 0.42), radius * 0.6)
    c.paint(shine, (255, 255, 255), 0.14)
    c.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), label, "bold", px, ink, "ink",
           shadow=(0, 1.2, 1.0, 0.45))


def tray(c, theme):
    m = c.rrect_mask(TRAY_BOX, 18)
    c.fill_gradient(m, [(0.0, lighten(theme.tray, 0.06)), (1.0, darken(theme.tray, 0.12))],
                    bbox=TRAY_BOX, opacity=0.72 if not theme.light else 0.5)
    c.inner_shadow(m, (0, 4), 6, opacity=0.55)
    c.rim(m, 2, (255, 255, 255), 0.25, offset=(0, -2))
    wells = c.new_mask()
    for row in range(L.BOARD_CELLS):
        for col in range(L.BOARD_CELLS):
            c.rrect_mask(L.cell_box(col, row), 7, wells)
    c.paint(wells, (0, 0, 0), 0.26)
    c.inner_shadow(wells, (0, 2), 1.6, opacity=0.5)
    c.rim(wells, 1.0, (255, 255, 255), 0.13, offset=(0, -1.0))


def sidebar(c, theme, band, name_band):
    m = c.rrect_mask(SIDEBAR_BOX, 18)
    c.shadow(m, (0, 4), 8, opacity=0.3)
    if theme.light:
        c.paint(m, (255, 255, 255), 0.42)
    else:
        c.paint(m, darken(theme.top, 0.35), 0.55)
    c.rim(m, 2, (255, 255, 255), 0.3, offset=(0, 2))
    for label, y in L.COUNTER_YS.items():
        c.text((SIDE_CX, y - 22), label, "bold", 22, theme.ink, "ink",
               shadow=None if theme.light else (0, 1.5, 1.5, 0.5))
        inset_box(c, (L.COUNTER_X - 7, y - 5, L.COUNTER_X + L.COUNTER_W + 7, y + L.COUNTER_H + 5), 9)
    word = (SIDE_CX, 446)
    c.text(word, "Kalmora", "title", 34, [(0.0, lighten(theme.accent, 0.5)), (1.0, theme.accent)], "ink",
           shadow=(0, 2, 2, 0.45 if not theme.light else 0.25),
           stroke=1.2, stroke_fill=darken(theme.top, 0.5) if not theme.light else "#2b5a78")
    if name_band:
        band_label(c, theme, band)
    button_face(c, L.QUIT_BOX, "Quit")


def band_label(c, theme, band):
    """The band's name and one dot per tile value it uses."""
    c.text((SIDE_CX, 480), "Band %d" % band, "bold", 15, theme.ink, "ink")
    swatch, gap = 11, 3
    width = band * swatch + (band - 1) * gap
    x = SIDE_CX - width / 2
    for v in range(1, band + 1):
        box = (x, 494, x + swatch, 494 + swatch)
        sw = c.rrect_mask(box, 3)
        c.paint(sw, rgb(TILE_COLOURS[v]))
        c.rim(sw, 0.8, (255, 255, 255), 0.35, offset=(0, 1))
        x += swatch + gap


def background(band):
    theme = BANDS[band]
    c = Canvas(*L.WINDOW, scale=2)
    backdrop(c, theme.top, theme.bottom, theme.accent, theme.pattern, seed=100 + band)
    tray(c, theme)
    # The game shows back1.jpg at the start of every game, whatever its
    # level, and again after every display rebuild, so it names no band. The
    # others are loaded only for a level of their own band.
    sidebar(c, theme, band, name_band=band != 1)
    return c.finish().convert("RGB")
