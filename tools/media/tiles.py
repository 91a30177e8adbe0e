"""The board's own pictures: tiles, the cursor ring, counter digits and the
game icon."""
from PIL import ImageChops

from .draw import Canvas, darken, lighten, rgb
from .palette import TILE_COLOURS

TILE = 40
DIGIT = 32
CURSOR_FRAMES = 4


def draw_tile(c, box, value, digit=True, shadow=False):
    """A rounded, bevelled tile of `value`'s colour in the window box `box`.

    The bevel and shine stay within the outer 5 px so the body around the
    digit is one flat colour: the game's tests read the board by sampling it.
    """
    x0, y0, x1, y1 = box
    size = x1 - x0
    radius = 0.17 * size
    base = rgb(TILE_COLOURS[value])
    body = c.rrect_mask(box, radius)
    if shadow:
        c.shadow(body, (0, 0.06 * size), 0.07 * size, opacity=0.45)
    c.paint(body, base)
    c.rim(body, 0.07 * size, (255, 255, 255), 0.5, offset=(0, 0.07 * size))
    c.rim(body, 0.05 * size, (255, 255, 255), 0.22, offset=(0.05 * size, 0))
    c.rim(body, 0.05 * size, (0, 0, 0), 0.18, offset=(-0.05 * size, 0))
    c.rim(body, 0.08 * size, (0, 0, 0), 0.32, offset=(0, -0.08 * size))
    shine = c.rrect_mask((x0 + 0.16 * size, y0 + 0.035 * size, x1 - 0.16 * size, y0 + 0.115 * size),
                         0.04 * size)
    c.paint(c.blur(shine, 0.01 * size), (255, 255, 255), 0.3)
    if digit:
        centre = ((x0 + x1) / 2, (y0 + y1) / 2)
        px = 0.6 * size
        text = str(value)
        # a hair of stroke thickens Comfortaa's strokes to read at 40 px
        outline = c.text_mask(centre, text, "round", px, "ink", stroke=0.045 * size)
        c.shadow(outline, (0, 0.035 * size), 0.03 * size, opacity=0.55)
        c.paint(outline, darken(base, 0.35), 0.7)
        c.paint(c.text_mask(centre, text, "round", px, "ink", stroke=0.014 * size), (255, 255, 255))


def tile_sheet():
    """Frame v-1 shows value v, all in one row: 360 px pads to a 512 texture,
    which the game cuts into 12 columns, so frame n is at x = 40 n."""
    c = Canvas(TILE * 9, TILE, scale=4)
    for v in range(1, 10):
        draw_tile(c, (TILE * (v - 1), 0, TILE * v, TILE), v)
    return c.finish()


def tile_picture(value, size, digit=True):
    """One loose tile with room for its shadow, for decorations."""
    pad = max(2, int(size * 0.12))
    c = Canvas(size + 2 * pad, size + 2 * pad, scale=4)
    draw_tile(c, (pad, pad, pad + size, pad + size), value, digit, shadow=True)
    return c.finish()


def _ring_point(t, lo, hi):
    """A point at fraction t of the way round the square lo..hi, clockwise
    from the top-left corner."""
    t = t % 1.0
    side, f = int(t * 4), (t * 4) % 1.0
    span = hi - lo
    return [(lo + f * span, lo), (hi, lo + f * span), (hi - f * span, hi), (lo, hi - f * span)][side]


def cursor_sheet():
    """Four frames of a glowing ring: its glow breathes and two sparks run
    round it, so every frame differs. The centre stays clear to show the
    tile underneath."""
    gold = (255, 214, 92)
    c = Canvas(TILE * CURSOR_FRAMES, TILE, scale=4)
    breath = [0.55, 0.8, 1.0, 0.8]
    for n in range(CURSOR_FRAMES):
        x = TILE * n
        clip = c.rrect_mask((x, 0, x + TILE, TILE), 8)
        # a dark keyline on both sides of the bright ring keeps it visible
        # over the yellow and orange tiles as well as over empty wells
        keyline = ImageChops.subtract(c.rrect_mask((x, 0, x + TILE, TILE), 8),
                                      c.rrect_mask((x + 5, 5, x + TILE - 5, TILE - 5), 4.5))
        ring = ImageChops.subtract(c.rrect_mask((x + 1, 1, x + TILE - 1, TILE - 1), 7.5),
                                   c.rrect_mask((x + 4, 4, x + TILE - 4, TILE - 4), 5))
        c.paint(keyline, (30, 16, 60), 0.75)
        glow = ImageChops.multiply(c.blur(ring, 2.0), clip)
        c.paint(glow, gold, 0.45 + 0.5 * breath[n])
        c.paint(ring, lighten(gold, 0.45 + 0.45 * breath[n]))
        sparks = c.new_mask()
        for k in range(2):
            px, py = _ring_point(n / CURSOR_FRAMES / 2 + k / 2 + 0.06, 2, TILE - 2)
            c.ellipse_mask((x + px - 2.6, py - 2.6, x + px + 2.6, py + 2.6), sparks)
            c.polygon_mask([(x + px - 5, py), (x + px, py - 0.9), (x + px + 5, py), (x + px, py + 0.9)], sparks)
            c.polygon_mask([(x + px, py - 5), (x + px + 0.9, py), (x + px, py + 5), (x + px - 0.9, py)], sparks)
        sparks = ImageChops.multiply(sparks, clip)
        c.glow(sparks, 1.5, (255, 255, 255), 0.9)
        c.paint(sparks, (255, 255, 255))
    return c.finish()


def digit_sheet():
    """Digits 0..9 in 32 px frames in one row (320 px pads to a 512 texture:
    16 columns, frame n at x = 32 n)."""
    c = Canvas(DIGIT * 10, DIGIT, scale=4)
    for n in range(10):
        centre = (DIGIT * n + DIGIT / 2, DIGIT / 2)
        text = str(n)
        outline = c.text_mask(centre, text, "black", 27, "ink", stroke=1.6)
        c.shadow(outline, (0, 1.2), 1.0, opacity=0.6)
        c.paint(outline, (20, 16, 48), 0.85)
        body = c.text_mask(centre, text, "black", 27, "ink")
        c.fill_gradient(body, [(0.0, "#ffffff"), (0.55, "#fff6cf"), (1.0, "#ffd66b")],
                        bbox=(DIGIT * n, 4, DIGIT * (n + 1), DIGIT - 4))
    return c.finish()


ICON_VALUES = {(0, -1): 1, (-1, 0): 9, (0, 0): 5, (1, 0): 7, (0, 1): 3}


def icon(size):
    """A cross of five tiles, the shape one press changes."""
    c = Canvas(size, size, scale=4)
    tile = size * 0.3
    step = tile + size * 0.025
    digits = size >= 96
    for (dx, dy), value in sorted(ICON_VALUES.items(), key=lambda kv: kv[0] == (0, 0)):
        cx, cy = size / 2 + dx * step, size / 2 + dy * step - size * 0.015
        draw_tile(c, (cx - tile / 2, cy - tile / 2, cx + tile / 2, cy + tile / 2), value, digits, shadow=True)
    return c.finish()

