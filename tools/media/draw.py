"""Drawing helpers shared by every picture.

Everything is painted on a supersampled canvas in window-pixel coordinates and
scaled down with LANCZOS at the end, so curves and text come out smooth
without any anti-aliasing tricks in the shapes themselves.
"""
import functools
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/"
FONTS = {
    "title": "leckerli-one/LeckerliOne-Regular.ttf",
    "bold": "quicksand/Quicksand-Bold.ttf",
    "medium": "quicksand/Quicksand-Medium.ttf",
    "round": "comfortaa/Comfortaa-Bold.ttf",
    "black": "lato/Lato-Black.ttf",
    "text": "lato/Lato-Medium.ttf",
    "text-bold": "lato/Lato-Bold.ttf",
}


@functools.lru_cache(maxsize=None)
def font(kind, px):
    return ImageFont.truetype(FONT_DIR + FONTS[kind], max(1, int(round(px))))


def rgb(colour):
    """'#rrggbb' or a tuple, as an (r, g, b) tuple."""
    if isinstance(colour, str):
        colour = colour.lstrip("#")
        return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(int(c) for c in colour[:3])


def rgba(colour):
    """A colour as (r, g, b, a); opaque unless a fourth value is given."""
    if not isinstance(colour, str) and len(colour) == 4:
        return tuple(int(c) for c in colour)
    return rgb(colour) + (255,)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighten(colour, t):
    return mix(colour, (255, 255, 255), t)


def darken(colour, t):
    return mix(colour, (0, 0, 0), t)


def gradient_array(size, stops, direction=(0.0, 1.0)):
    """An RGB float array with a linear gradient along `direction`, from
    corner to corner; `stops` is a list of (position 0..1, colour)."""
    w, h = size
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    proj = xs * direction[0] + ys * direction[1]
    lo, hi = proj.min(), proj.max()
    t = np.clip((proj - lo) / max(hi - lo, 1e-6), 0.0, 1.0)
    positions = np.array([p for p, _ in stops], dtype=np.float32)
    colours = np.array([rgb(c) for _, c in stops], dtype=np.float32)
    out = np.empty((h, w, 3), dtype=np.float32)
    for ch in range(3):
        out[..., ch] = np.interp(t, positions, colours[:, ch])
    return out


def to_image(array):
    return Image.fromarray(np.clip(np.rint(array), 0, 255).astype(np.uint8))


class Canvas:
    """An RGBA picture of w x h window pixels held at `scale` times the size."""

    def __init__(self, w, h, scale=2, fill=(0, 0, 0, 0)):
        self.w, self.h, self.s = w, h, scale
        self.size = (w * scale, h * scale)
        self.img = Image.new("RGBA", self.size, rgba(fill))

    # -- geometry -------------------------------------------------------
    def rect(self, box):
        """Window box (x0, y0, x1, y1), right/bottom exclusive, as the
        inclusive pixel box PIL's shape drawing expects."""
        x0, y0, x1, y1 = box
        s = self.s
        return (x0 * s, y0 * s, x1 * s - 1, y1 * s - 1)

    def new_mask(self):
        return Image.new("L", self.size, 0)

    def rrect_mask(self, box, radius, mask=None):
        mask = self.new_mask() if mask is None else mask
        ImageDraw.Draw(mask).rounded_rectangle(self.rect(box), radius=radius * self.s, fill=255)
        return mask

    def ellipse_mask(self, box, mask=None):
        mask = self.new_mask() if mask is None else mask
        ImageDraw.Draw(mask).ellipse(self.rect(box), fill=255)
        return mask

    def polygon_mask(self, points, mask=None):
        mask = self.new_mask() if mask is None else mask
        ImageDraw.Draw(mask).polygon([(x * self.s, y * self.s) for x, y in points], fill=255)
        return mask

    def text_mask(self, xy, text, kind, px, anchor="mm", stroke=0, mask=None):
        """Text as a mask. The anchor "ink" centres the drawn glyphs
        themselves on xy, which centres digits better than any font metric."""
        mask = self.new_mask() if mask is None else mask
        if anchor == "ink":
            xy, anchor = self.ink_origin(xy, text, kind, px), "ls"
        ImageDraw.Draw(mask).text(
            (xy[0] * self.s, xy[1] * self.s), text, font=font(kind, px * self.s), fill=255,
            anchor=anchor, stroke_width=int(round(stroke * self.s)), stroke_fill=255)
        return mask

    # -- painting -------------------------------------------------------
    # Every effect works on the part of the canvas its mask touches (plus the
    # reach of its blur), which keeps a full page of small shapes quick.
    def _area(self, mask, pad=0.0):
        box = mask.getbbox()
        if box is None:
            return None
        p = int(math.ceil(pad * self.s))
        return (max(0, box[0] - p), max(0, box[1] - p),
                min(self.size[0], box[2] + p), min(self.size[1], box[3] + p))

    def _blur_local(self, sub, radius):
        return sub.filter(ImageFilter.GaussianBlur(radius * self.s)) if radius > 0 else sub

    def _shift_local(self, sub, offset, fill=0):
        out = Image.new("L", sub.size, fill)
        out.paste(sub, (int(round(offset[0] * self.s)), int(round(offset[1] * self.s))))
        return out

    def _paint_local(self, sub, origin, fill, opacity):
        x0, y0 = origin
        x1, y1 = x0 + sub.size[0], y0 + sub.size[1]
        if isinstance(fill, np.ndarray):
            layer = to_image(fill[y0:y1, x0:x1]).convert("RGBA")
        elif isinstance(fill, Image.Image):
            layer = fill.crop((x0, y0, x1, y1)).convert("RGBA")
        else:
            layer = Image.new("RGBA", sub.size, rgba(fill))
        self._composite(layer, sub, origin, opacity)

    def _composite(self, layer, sub, origin, opacity):
        alpha = ImageChops.multiply(layer.getchannel("A"), sub)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: int(round(v * opacity)))
        layer.putalpha(alpha)
        self.img.alpha_composite(layer, origin)

    def paint(self, mask, fill, opacity=1.0):
        """Composite `fill` (a colour, an RGB float array or an RGB(A) image of
        the canvas size) through `mask`."""
        area = self._area(mask)
        if area:
            self._paint_local(mask.crop(area), area[:2], fill, opacity)

    def fill_gradient(self, mask, stops, direction=(0.0, 1.0), opacity=1.0, bbox=None):
        """Paint a gradient through `mask`; with `bbox` (window box) the
        gradient spans that box instead of the whole canvas."""
        if bbox is None:
            self.paint(mask, gradient_array(self.size, stops, direction), opacity)
            return
        x0, y0, x1, y1 = [int(v * self.s) for v in bbox]
        sub = gradient_array((x1 - x0, y1 - y0), stops, direction)
        clipped = mask.crop((x0, y0, x0 + sub.shape[1], y0 + sub.shape[0]))
        self._composite(to_image(sub).convert("RGBA"), clipped, (x0, y0), opacity)

    def blur(self, mask, radius):
        if radius <= 0:
            return mask
        area = self._area(mask, 3 * radius)
        out = self.new_mask()
        if area:
            out.paste(self._blur_local(mask.crop(area), radius), area[:2])
        return out

    def shadow(self, mask, offset=(0, 3), blur=4, colour=(0, 0, 0), opacity=0.45):
        area = self._area(mask, 3 * blur + max(abs(offset[0]), abs(offset[1])))
        if area:
            sub = self._blur_local(self._shift_local(mask.crop(area), offset), blur)
            self._paint_local(sub, area[:2], colour, opacity)

    def glow(self, mask, blur, colour, opacity=0.8):
        self.paint(self.blur(mask, blur), colour, opacity)

    def inner_shadow(self, mask, offset=(0, 2), blur=3, colour=(0, 0, 0), opacity=0.5):
        """Darkens the inside of `mask` along the edges facing away from the
        light, which makes a panel read as pressed in."""
        area = self._area(mask, 3 * blur + max(abs(offset[0]), abs(offset[1])) + 1)
        if area:
            sub = mask.crop(area)
            outside = self._shift_local(ImageChops.invert(sub), offset, fill=255)
            shade = ImageChops.multiply(self._blur_local(outside, blur), sub)
            self._paint_local(shade, area[:2], colour, opacity)

    def rim(self, mask, soft, colour, opacity=1.0, offset=(0, 0)):
        """The strip of `mask` uncovered when it is shifted by `offset`,
        softened by `soft` px: a light rim at the top of a raised shape or at
        the bottom of an inset one."""
        area = self._area(mask, 3 * soft * 0.3 + max(abs(offset[0]), abs(offset[1])) + 1)
        if area:
            sub = mask.crop(area)
            ring = ImageChops.subtract(sub, self._shift_local(sub, offset))
            ring = ImageChops.multiply(self._blur_local(ring, soft * 0.3), sub)
            self._paint_local(ring, area[:2], colour, opacity)

    def text(self, xy, text, kind, px, fill, anchor="mm", shadow=None, stroke=0,
             stroke_fill=None, glow=None):
        """Text with optional drop shadow (offset, blur, opacity), outline and
        glow (blur, colour, opacity)."""
        body = self.text_mask(xy, text, kind, px, anchor)
        outer = self.text_mask(xy, text, kind, px, anchor, stroke) if stroke else body
        if glow:
            self.glow(outer, glow[0], glow[1], glow[2])
        if shadow:
            self.shadow(outer, (shadow[0], shadow[1]), shadow[2], (0, 0, 0), shadow[3])
        if stroke:
            self.paint(outer, stroke_fill)
        if isinstance(fill, list):
            self.fill_gradient(body, fill, bbox=self.text_bbox(xy, text, kind, px, anchor))
        else:
            self.paint(body, fill)

    def ink_origin(self, centre, text, kind, px):
        x0, y0, x1, y1 = font(kind, px * self.s).getbbox(text, anchor="ls")
        s = float(self.s)
        return (centre[0] - (x0 + x1) / (2 * s), centre[1] - (y0 + y1) / (2 * s))

    def text_bbox(self, xy, text, kind, px, anchor="mm"):
        if anchor == "ink":
            xy, anchor = self.ink_origin(xy, text, kind, px), "ls"
        x0, y0, x1, y1 = ImageDraw.Draw(self.img).textbbox(
            (xy[0] * self.s, xy[1] * self.s), text, font=font(kind, px * self.s), anchor=anchor)
        s = float(self.s)
        return (max(0, x0 / s), max(0, y0 / s), min(self.w, x1 / s + 1), min(self.h, y1 / s + 1))

    def paste(self, image, xy):
        """Composite an RGBA picture already at canvas scale at window xy."""
        self.img.alpha_composite(image, (int(round(xy[0] * self.s)), int(round(xy[1] * self.s))))

    def finish(self):
        if self.s == 1:
            return self.img.copy()
        return self.img.resize((self.w, self.h), Image.LANCZOS)

