"""Buttons, arrows, the quit question and the level-solved banner."""
import math
import random

from PIL import Image, ImageDraw

from . import layout as L
from .draw import Canvas, darken, lighten
from .palette import TILE_COLOURS


def stack_frames(frames, vertical=False):
    """Lays out frames drawn on their own canvases, so no glow leaks from
    one frame into the next."""
    w, h = frames[0].size
    sheet = Image.new("RGBA", (w, h * len(frames)) if vertical else (w * len(frames), h), (0, 0, 0, 0))
    for n, frame in enumerate(frames):
        sheet.paste(frame, (0, h * n) if vertical else (w * n, 0))
    return sheet


def _button(size, label, top, bottom, lit):
    w, h = size
    c = Canvas(w, h, scale=4)
    box = (1.5, 1.5, w - 1.5, h - 1.5)
    m = c.rrect_mask(box, (h - 3) / 2)
    if lit:
        c.glow(m, 1.6, lighten(top, 0.4), 0.9)
        top, bottom = lighten(top, 0.25), lighten(bottom, 0.15)
    else:
        c.shadow(m, (0, 1.2), 0.8, opacity=0.5)
    c.fill_gradient(m, [(0.0, top), (1.0, bottom)], bbox=box)
    c.rim(m, 1.2, (255, 255, 255), 0.55 if lit else 0.4, offset=(0, 1.3))
    c.rim(m, 1.2, (0, 0, 0), 0.25, offset=(0, -1.3))
    if lit:
        ring = c.rrect_mask(box, (h - 3) / 2)
        c.rim(ring, 0.5, (255, 255, 255), 0.9, offset=(0, 0.9))
        c.rim(ring, 0.5, (255, 255, 255), 0.6, offset=(0.9, 0))
        c.rim(ring, 0.5, (255, 255, 255), 0.6, offset=(-0.9, 0))
        c.rim(ring, 0.5, (255, 255, 255), 0.6, offset=(0, -0.9))
    c.text((w / 2, h / 2), label, "bold", 19, (255, 255, 255), "ink", shadow=(0, 1, 0.8, 0.5))
    return c.finish()


YES_COLOURS = ("#63d879", "#23a148")
NO_COLOURS = ("#ff8a78", "#dc4338")


def yes_sheet():
    """Frame 0 plain, frame 1 lit, one above the other: the sheet is 100 px
    wide, its 128 px texture holds one column, so frame n is at y = 32 n."""
    return stack_frames([_button(L.YES_SIZE, "Yes", *YES_COLOURS, lit) for lit in (False, True)], vertical=True)


def no_sheet():
    return stack_frames([_button(L.NO_SIZE, "No", *NO_COLOURS, lit) for lit in (False, True)], vertical=True)


def _arrow(points, look):
    c = Canvas(L.ARROW, L.ARROW, scale=4)
    m = c.polygon_mask(points)
    d = ImageDraw.Draw(m)
    d.line([(x * c.s, y * c.s) for x, y in points + points[:1]], fill=255, width=int(6 * c.s), joint="curve")
    for x, y in points:
        c.ellipse_mask((x - 3, y - 3, x + 3, y + 3), m)
    if look == "off":
        c.paint(m, (150, 150, 180), 0.4)
        return c.finish()
    if look == "lit":
        c.glow(m, 3.5, "#ffd45c", 0.95)
        stops = [(0.0, "#fff5b8"), (1.0, "#ffa53d")]
    else:
        c.shadow(m, (0, 2), 1.5, opacity=0.5)
        stops = [(0.0, "#a5fff0"), (1.0, "#1fb0a2")]
    c.fill_gradient(m, stops, bbox=(0, 10, L.ARROW, 46))
    c.rim(m, 1.0, (255, 255, 255), 0.7, offset=(0, 1.4))
    c.rim(m, 1.0, (0, 0, 0), 0.25, offset=(0, -1.4))
    return c.finish()


# The option counter overlaps both arrow frames (it starts 45 px into the
# left one and ends 11 px into the right one), so each glyph keeps to the
# side away from the digits, centred on the counter's middle line.
_COUNTER_START = L.OPTION_COUNTER_X - L.ARROW_LEFT_X
_COUNTER_END = L.OPTION_COUNTER_X + L.COUNTER_W - L.ARROW_RIGHT_X
_MID = L.OPTION_COUNTER_DY + L.COUNTER_H / 2
_LENGTH, _HALF = 22.0, 13.0
LEFT_ARROW = [(_COUNTER_START - 5 - _LENGTH, _MID), (_COUNTER_START - 5, _MID - _HALF),
              (_COUNTER_START - 5, _MID + _HALF)]
RIGHT_ARROW = [(_COUNTER_END + 13 + _LENGTH, _MID), (_COUNTER_END + 13, _MID - _HALF),
               (_COUNTER_END + 13, _MID + _HALF)]


def arrow_sheet(points):
    """Frames 0 dimmed, 1 plain, 2 lit in one row: 192 px pads to a 256
    texture, 4 columns, frame n at x = 64 n."""
    return stack_frames([_arrow(points, look) for look in ("off", "plain", "lit")])


def dialog_panel(c, box, radius=18):
    m = c.rrect_mask(box, radius)
    c.shadow(m, (0, 3), 2.5, opacity=0.55)
    c.fill_gradient(m, [(0.0, "#3a3488"), (1.0, "#1d1a4e")], bbox=box)
    c.rim(m, 1.5, (255, 255, 255), 0.35, offset=(0, 1.6))
    c.rim(m, 1.0, (160, 150, 255), 0.35, offset=(1.2, 0))
    c.rim(m, 1.0, (160, 150, 255), 0.35, offset=(-1.2, 0))
    return m


def are_you_sure():
    """The panel behind the Yes/No buttons, with recessed slots exactly where
    the game puts them."""
    w, h = L.ASK_SIZE
    c = Canvas(w, h, scale=4)
    dialog_panel(c, (3, 2, w - 3, h - 6))
    c.text((w / 2, 33), "Quit this game?", "bold", 23, (255, 255, 255), "ink", shadow=(0, 1.5, 1.2, 0.5))
    for at, size in ((L.YES_AT, L.YES_SIZE), (L.NO_AT, L.NO_SIZE)):
        x, y = at[0] - L.ASK_AT[0], at[1] - L.ASK_AT[1]
        slot = c.rrect_mask((x - 2.5, y - 2.5, x + size[0] + 2.5, y + size[1] + 2.5), (size[1] + 5) / 2)
        c.paint(slot, (8, 6, 28), 0.6)
        c.inner_shadow(slot, (0, 1.5), 1.5, opacity=0.6)
        c.rim(slot, 0.8, (255, 255, 255), 0.2, offset=(0, -1))
    return c.finish()


def sparkle(c, x, y, r, mask=None):
    """A four-pointed star."""
    mask = mask or c.new_mask()
    pts = []
    for k in range(8):
        a = math.pi * k / 4 - math.pi / 2
        rr = r if k % 2 == 0 else r * 0.28
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return c.polygon_mask(pts, mask)


def good_work():
    """The level-solved banner, the size of its own picture (512 x 128)."""
    w, h = L.BANNER_SIZE
    c = Canvas(w, h, scale=2)
    rng = random.Random(7)
    box = (40, 14, w - 40, h - 16)
    m = c.rrect_mask(box, 34)
    c.shadow(m, (0, 5), 5, opacity=0.5)
    c.fill_gradient(m, [(0.0, "#ffd95a"), (0.6, "#ffab3d"), (1.0, "#ff7f3a")], bbox=box)
    c.rim(m, 2, (255, 255, 255), 0.6, offset=(0, 2.5))
    c.rim(m, 2, (150, 50, 0), 0.35, offset=(0, -2.5))
    shine = c.rrect_mask((box[0] + 18, box[1] + 5, box[2] - 18, box[1] + 36), 16)
    c.paint(shine, (255, 255, 255), 0.18)
    # a little confetti of tiles at both ends
    for side in (-1, 1):
        for k in range(5):
            x = w / 2 + side * rng.uniform(200, 245)
            y = rng.uniform(12, h - 14)
            s = rng.uniform(7, 11)
            tile = Canvas(int(s * 2 + 6), int(s * 2 + 6), scale=2)
            tm = tile.rrect_mask((3, 3, 3 + s, 3 + s), 2.5)
            colour = TILE_COLOURS[rng.choice([1, 2, 3, 6, 7, 8, 9])]
            tile.shadow(tm, (0, 1), 1, opacity=0.35)
            tile.paint(tm, colour)
            tile.rim(tm, 0.6, (255, 255, 255), 0.5, offset=(0, 1))
            turned = tile.img.rotate(rng.uniform(0, 90), Image.BICUBIC)
            c.paste(turned, (x - 3 - s / 2, y - 3 - s / 2))
    stars = c.new_mask()
    for x, y, r in ((74, 28, 9), (440, 30, 7), (92, 98, 6), (424, 100, 10), (256, 12, 6)):
        sparkle(c, x, y, r, stars)
    c.glow(stars, 2, (255, 255, 255), 0.8)
    c.paint(stars, (255, 255, 255))
    c.text((w / 2, 56), "Well done!", "title", 50, (255, 255, 255), "ink",
           shadow=(0, 2.5, 2, 0.45), stroke=2.5, stroke_fill=darken("#ff7f3a", 0.35))
    c.text((w / 2, 94), "Click to continue", "bold", 17, (110, 45, 0), "ink")
    return c.finish()
