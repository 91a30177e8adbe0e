#!/usr/bin/python3
"""Checks the generated media against what the game relies on.

    /usr/bin/python3 tests/tools/test_media.py BUILT_MEDIA_DIR GENERATOR_PATH

The game cuts frame n of a sheet at column n % cols, row n // cols, where
cols = (texture width // frame width) and the texture width is the picture
width rounded up to a power of two; every sheet is checked against that rule.
"""
import os
import re
import subprocess
import sys
import tempfile
import traceback
import wave

import numpy as np
from PIL import Image

MEDIA = GENERATOR = None
# Filled from tools/media/manifest.txt once the generator's folder is known.
PICTURES = {}  # file: (width, height)
SHEETS = []    # (file, frame size, frames the game draws)
SOUNDS = {}    # file: (shortest, longest) in seconds
MUSIC = ()     # the two looping tracks; the game-over tune rests at its end


def read_manifest(tools):
    global PICTURES, SHEETS, SOUNDS, MUSIC
    sys.path.insert(0, tools)
    from media import manifest
    entries = manifest.read()
    PICTURES = {e.file: e.size for e in entries if e.kind == "picture"}
    SHEETS = [(e.file, e.frame, range(e.frames[0], e.frames[1] + 1))
              for e in entries if e.frame is not None]
    SOUNDS = {e.file: e.size for e in entries if e.kind != "picture"}
    MUSIC = tuple(manifest.files("music", "start", entries))


def frame_box(picture_width, frame, n):
    texture = 1
    while texture < picture_width:
        texture *= 2
    fw, fh = frame
    cols = max(1, texture // fw)
    left, top = (n % cols) * fw, (n // cols) * fh
    return (left, top, left + fw, top + fh)


def load(name):
    return Image.open(os.path.join(MEDIA, name))


def pixels(image):
    return np.asarray(image.convert("RGBA"), dtype=np.float64)


_decoded = {}


def decode(name):
    """Samples (n, 2) in -1..1 of an .ogg, decoded by oggdec."""
    if name not in _decoded:
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "out.wav")
            subprocess.run(["oggdec", "--quiet", "-o", wav, os.path.join(MEDIA, name)], check=True)
            with wave.open(wav) as w:
                assert (w.getnchannels(), w.getframerate(), w.getsampwidth()) == (2, 44100, 2), name
                raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
        _decoded[name] = raw.reshape(-1, 2) / 32768.0
    return _decoded[name]


def rms(x):
    return float(np.sqrt(np.mean(x ** 2)))


# -- pictures --------------------------------------------------------------------
def test_pictures_have_their_sizes_and_formats():
    for name, size in PICTURES.items():
        image = load(name)
        assert image.size == size, "%s is %s, want %s" % (name, image.size, size)
        if name.endswith(".png"):
            assert image.mode == "RGBA", "%s has no alpha channel" % name
        else:
            assert image.format == "JPEG" and not image.info.get("progressive"), "%s is not baseline JPEG" % name


def test_every_sheet_frame_is_where_the_game_cuts_it_and_distinct():
    for name, frame, used in SHEETS:
        image = load(name)
        px = pixels(image)
        cut = {}
        for n in used:
            box = frame_box(image.width, frame, n)
            assert box[2] <= image.width and box[3] <= image.height, "%s frame %d at %s is off the picture" % (
                name, n, box)
            part = px[box[1]:box[3], box[0]:box[2]]
            if name.endswith(".png"):
                assert part[..., 3].max() > 0, "%s frame %d is empty" % (name, n)
            else:
                assert part[..., :3].std() > 4, "%s frame %d is blank" % (name, n)
            cut[n] = part
        for a in used:
            for b in used:
                if a < b:
                    diff = np.abs(cut[a] - cut[b]).mean()
                    assert diff > 2, "%s frames %d and %d look the same (%.2f)" % (name, a, b, diff)


def test_tiles_read_apart_by_colour():
    """The board is read off the screen by sampling each tile 6 px inside its
    corners: those samples must agree within a tile and differ between
    values. Corners of the frame are transparent (rounded tiles)."""
    image = load("klocki.png")
    px = pixels(image)
    samples = {}
    for v in range(1, 10):
        x0, y0, x1, y1 = frame_box(image.width, (40, 40), v - 1)
        tile = px[y0:y1, x0:x1]
        assert tile[0, 0, 3] == 0 and tile[-1, -1, 3] == 0, "tile %d has square corners" % v
        points = np.array([tile[y, x] for x, y in ((6, 6), (33, 6), (6, 33), (33, 33))])
        assert (points[:, 3] == 255).all(), "tile %d is see-through at its sampling points" % v
        spread = (points[:, :3].max(axis=0) - points[:, :3].min(axis=0)).max()
        assert spread <= 40, "tile %d body varies by %d across its sampling points" % (v, spread)
        samples[v] = points[:, :3].mean(axis=0)
    for a in range(1, 10):
        for b in range(a + 1, 10):
            gap = np.linalg.norm(samples[a] - samples[b])
            assert gap >= 60, "tiles %d and %d are too alike in colour (%.0f)" % (a, b, gap)


def test_cursor_leaves_the_tile_visible():
    image = load("kursor.png")
    px = pixels(image)
    for n in range(4):
        x0, y0, _, _ = frame_box(image.width, (40, 40), n)
        centre = px[y0 + 10:y0 + 30, x0 + 10:x0 + 30, 3]
        assert centre.max() < 30, "cursor frame %d covers the tile's middle" % n


def _edge_gap(piece, page):
    """Mean difference over a 3 px ring at the edge of `piece` against the
    page pixels under it."""
    ring = np.ones(piece.shape[:2], bool)
    ring[3:-3, 3:-3] = False
    return np.abs(piece[ring][:, :3] - page[ring][:, :3]).mean()


def test_opaque_pieces_blend_into_their_pages():
    """The JPEG menu strips and display switch have no alpha, so their edges
    must match the page they are drawn over."""
    intro = pixels(load("intro.jpg"))
    for name in ("menu1.jpg", "menu2.jpg"):
        strip = pixels(load(name))
        gap = _edge_gap(strip, intro[259:509, 271:529])
        assert gap < 4, "%s edges differ from intro.jpg by %.1f" % (name, gap)
    options = pixels(load("options.jpg"))[445:509, 384:448]
    image = load("fullscreen.jpg")
    switch = pixels(image)
    for n in range(3):
        x0, y0, x1, y1 = frame_box(image.width, (64, 64), n)
        gap = _edge_gap(switch[y0:y1, x0:x1], options)
        assert gap < 6, "fullscreen.jpg frame %d edges differ from options.jpg by %.1f" % (n, gap)


def test_each_band_has_its_own_colours():
    """Compared by the backdrop showing in the four corners of the window,
    which is where the themes' gradients run."""
    themes = []
    for b in range(1, 10):
        px = pixels(load("back%d.jpg" % b))[..., :3]
        corners = [px[:30, :60], px[:30, -20:], px[-30:, :60], px[-14:, -20:]]
        themes.append(np.concatenate([c.reshape(-1, 3).mean(axis=0) for c in corners]))
    for a in range(9):
        for b in range(a + 1, 9):
            gap = np.abs(themes[a] - themes[b]).max()
            assert gap > 40, "back%d and back%d have nearly the same colours (%.0f)" % (a + 1, b + 1, gap)


def test_only_backgrounds_shown_within_their_band_name_it():
    """A new game shows back1.jpg whatever its level, and so does every
    display rebuild, so the sidebar under its wordmark must stay plain; the
    other backgrounds are loaded only for a level of their own band and carry
    its label and dots there. Text and dots stand far off the panel's own
    colour, the backdrop's pattern under the panel does not."""
    x0, y0, x1, y1 = 630, 470, 762, 512
    for b in range(1, 10):
        area = pixels(load("back%d.jpg" % b))[y0:y1, x0:x1, :3]
        spread = np.abs(area - np.median(area.reshape(-1, 3), axis=0)).max(axis=2)
        marked = int((spread > 60).sum())
        if b == 1:
            assert marked == 0, "back1.jpg has %d pixels of a band label" % marked
        else:
            assert marked > 100, "back%d.jpg does not show its band (%d pixels)" % (b, marked)


# -- sounds ----------------------------------------------------------------------
def test_sounds_decode_with_length_and_headroom():
    for name, (shortest, longest) in SOUNDS.items():
        x = decode(name)
        seconds = len(x) / 44100.0
        assert shortest <= seconds <= longest, "%s lasts %.2f s" % (name, seconds)
        peak = 20 * np.log10(np.abs(x).max())
        assert -10 < peak < -3, "%s peaks at %.1f dBFS" % (name, peak)


def test_effects_start_and_end_in_silence():
    for name in sorted(set(SOUNDS) - set(MUSIC)):
        x = decode(name)
        edge = int(0.002 * 44100)
        assert np.abs(x[0]).max() < 0.02, "%s starts with a click" % name
        assert np.abs(x[-edge:]).max() < 0.01, "%s stops with a click" % name


def test_music_loops_without_a_seam():
    """The end flows into the start: no quiet gap on either side and the
    step from the last sample to the first is no bigger than the steps the
    music makes anyway."""
    for name in MUSIC:
        x = decode(name)
        overall, quarter = rms(x), int(0.25 * 44100)
        assert rms(x[-quarter:]) > 0.3 * overall, "%s fades out before the loop point" % name
        assert rms(x[:quarter]) > 0.3 * overall, "%s starts with a gap" % name
        steps = np.abs(np.diff(x, axis=0))
        jump = np.abs(x[0] - x[-1])
        assert (jump <= np.percentile(steps, 99.9, axis=0)).all(), "%s clicks at the loop point: %s" % (name, jump)


def test_game_over_tune_rests_before_it_repeats():
    x = decode("gameover.ogg")
    assert rms(x[-int(0.3 * 44100):]) < 0.05 * rms(x), "gameover.ogg runs straight into its repeat"


# -- the screen layout -----------------------------------------------------------
def _layout_header():
    """The constants of src/support/layout.h: name to int, or to the four
    ints of a ScreenBox."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(GENERATOR)))
    with open(os.path.join(root, "src", "support", "layout.h")) as header:
        text = header.read()
    values = {name: int(value) for name, value in re.findall(r"const int (\w+) = (-?\d+);", text)}
    for name, box in re.findall(r"const ScreenBox (\w+) = \{([^}]*)\};", text):
        values[name] = tuple(int(v) for v in box.split(","))
    return values


def test_generator_layout_mirrors_the_games():
    """tools/media/layout.py places the pictures' panels and labels where the
    game draws and hit-tests; every constant of the game's layout header has
    its mirror there."""
    from media import layout as L
    mirror = {
        "screenWidth": L.WINDOW[0], "screenHeight": L.WINDOW[1],
        "cellSize": L.CELL, "cellPitch": L.CELL_STEP, "boardLeft": L.BOARD_X, "drawTop": L.BOARD_Y,
        "pickTop": L.BOARD_Y + 1,
        "counterLeft": L.COUNTER_X, "levelCounterTop": L.COUNTER_YS["Level"],
        "movesCounterTop": L.COUNTER_YS["Moves"], "livesCounterTop": L.COUNTER_YS["Lives"],
        "quitArea": L.QUIT_BOX,
        "menuLeft": L.MENU_X, "menuTop": L.MENU_Y, "menuWidth": L.MENU_W, "menuItemHeight": L.MENU_ITEM_H,
        "arrowSize": L.ARROW, "leftArrowX": L.ARROW_LEFT_X, "rightArrowX": L.ARROW_RIGHT_X,
        "firstOptionLine": L.OPTION_LINE_TOP, "optionLinePitch": L.OPTION_LINE_PITCH,
        "optionCounterLeft": L.OPTION_COUNTER_X, "optionCounterDrop": L.OPTION_COUNTER_DY,
        "switchLeft": L.SWITCH_BOX[0], "switchTop": L.SWITCH_BOX[1],
        "switchSize": L.SWITCH_BOX[2] - L.SWITCH_BOX[0], "backArea": L.BACK_BOX,
        "askLeft": L.ASK_AT[0], "askTop": L.ASK_AT[1], "buttonHeight": L.YES_SIZE[1],
        "yesLeft": L.YES_AT[0], "yesTop": L.YES_AT[1], "yesWidth": L.YES_SIZE[0],
        "noLeft": L.NO_AT[0], "noTop": L.NO_AT[1], "noWidth": L.NO_SIZE[0],
        "bannerLeft": L.BANNER_AT[0], "bannerTop": L.BANNER_AT[1],
    }
    game = _layout_header()
    assert set(game) == set(mirror), "not mirrored: %s; mirrored but gone: %s" % (
        sorted(set(game) - set(mirror)), sorted(set(mirror) - set(game)))
    wrong = {name: (game[name], mirror[name]) for name in game if game[name] != mirror[name]}
    assert not wrong, "game and generator disagree (game, generator): %s" % wrong
    assert L.SWITCH_BOX[3] - L.SWITCH_BOX[1] == game["switchSize"], "the switch is not square"
    assert L.NO_SIZE[1] == game["buttonHeight"], "the buttons differ in height"


# -- the generator ---------------------------------------------------------------
def _files(folder):
    return sorted(f for f in os.listdir(folder) if os.path.isfile(os.path.join(folder, f)))


def test_second_run_gives_identical_files_and_icons():
    with tempfile.TemporaryDirectory() as tmp:
        out, icons = os.path.join(tmp, "media"), os.path.join(tmp, "icons")
        subprocess.run([sys.executable, GENERATOR, "--out", out, "--icons", icons], check=True,
                       stdout=subprocess.DEVNULL)
        built, again = _files(MEDIA), _files(out)
        assert set(again) == set(PICTURES) | set(SOUNDS), "the generator made %s" % again
        assert set(again) <= set(built), "built media lacks %s" % sorted(set(again) - set(built))
        for name in again:
            with open(os.path.join(MEDIA, name), "rb") as a, open(os.path.join(out, name), "rb") as b:
                assert a.read() == b.read(), "%s differs between runs" % name
        for size in (48, 128, 256):
            icon = Image.open(os.path.join(icons, "kalmora-%d.png" % size))
            assert icon.size == (size, size) and icon.mode == "RGBA", "icon %d is %s %s" % (size, icon.size, icon.mode)
            alpha = np.asarray(icon)[..., 3]
            assert alpha[0, 0] == 0 and alpha[size // 2, size // 2] == 255, "icon %d is not a shape on clear" % size


def main():
    global MEDIA, GENERATOR
    if len(sys.argv) != 3:
        print("usage: test_media.py BUILT_MEDIA_DIR GENERATOR_PATH")
        return 2
    MEDIA, GENERATOR = sys.argv[1], sys.argv[2]
    read_manifest(os.path.dirname(os.path.abspath(GENERATOR)))
    tests = [(k, v) for k, v in globals().items() if k.startswith("test_") and callable(v)]
    passed = failed = 0
    for name, test in tests:
        try:
            test()
        except Exception as error:  # a crash is a failure of that check, not of the run
            failed += 1
            print("FAIL %s: %s" % (name, error))
            if not isinstance(error, AssertionError):
                traceback.print_exc()
        else:
            passed += 1
            print("ok   %s" % name)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
