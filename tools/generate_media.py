#!/usr/bin/python3
"""Generates every picture and sound of Kalmora.

    /usr/bin/python3 tools/generate_media.py --out OUTDIR [--icons ICONDIR]

Runs are deterministic: every random choice has a fixed seed and the files
carry no timestamps, so two runs give byte-identical output.
"""
import argparse
import os
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from media import backgrounds, manifest, screens, sounds, tiles, widgets  # noqa: E402
from media.output import finish_ogg, save_jpeg, save_png, start_ogg  # noqa: E402

ICON_SIZES = (48, 128, 256)


# How each picture of the manifest is made: the function and its arguments.
# options.jpg and fullscreen.jpg are made together by make_options.
MAKERS = {
    **{"back%d.jpg" % band: (backgrounds.background, (band,)) for band in range(1, 10)},
    "klocki.png": (tiles.tile_sheet, ()),
    "kursor.png": (tiles.cursor_sheet, ()),
    "cyfry.png": (tiles.digit_sheet, ()),
    "menu1.jpg": (screens.menu_strip, (False,)),
    "menu2.jpg": (screens.menu_strip, (True,)),
    "intro.jpg": (screens.intro, ()),
    "credits.jpg": (screens.credits, ()),
    "instrukcja.jpg": (screens.instructions, ()),
    "gameover.jpg": (screens.game_over, ()),
    "areyousure.png": (widgets.are_you_sure, ()),
    "goodwork.png": (widgets.good_work, ()),
    "yes.png": (widgets.yes_sheet, ()),
    "no.png": (widgets.no_sheet, ()),
    "str_l.png": (widgets.arrow_sheet, (widgets.LEFT_ARROW,)),
    "str_r.png": (widgets.arrow_sheet, (widgets.RIGHT_ARROW,)),
}
OPTIONS_PAIR = ("options.jpg", "fullscreen.jpg")


def pictures():
    """(file name, function making the picture, its arguments) for every
    picture the manifest lists but the options pair."""
    names = [name for name in manifest.files("picture") if name not in OPTIONS_PAIR]
    return [(name,) + MAKERS[name] for name in names]


def check_against_manifest():
    """Stops before any work when the makers and the manifest disagree."""
    made = set(MAKERS) | set(OPTIONS_PAIR) | {sound[0] for sound in sounds.SOUNDS}
    listed = set(manifest.files())
    if made != listed:
        raise SystemExit("generate_media: the manifest lists %s without a maker, and %s are made "
                         "but not listed" % (sorted(listed - made), sorted(made - listed)))


def save(image, path):
    (save_png if path.endswith(".png") else save_jpeg)(image, path)


def make_picture(out, name, make, args):
    save(make(*args), os.path.join(out, name))


def make_options(out):
    # the display switch is cut from the options page, so both come together
    for name, image in zip(OPTIONS_PAIR, screens.options_and_switch()):
        save(image, os.path.join(out, name))


def make_sound(out, work, name, serial, quality, make):
    finish_ogg(start_ogg(make(), os.path.join(out, name), serial, work, quality))


def make_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for size in ICON_SIZES:
        save(tiles.icon(size), os.path.join(folder, "kalmora-%d.png" % size))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Generate Kalmora's pictures and sounds.")
    parser.add_argument("--out", required=True, help="folder for the game's media files")
    parser.add_argument("--icons", help="folder for the game icon in %s px" % "/".join(map(str, ICON_SIZES)))
    args = parser.parse_args(argv)
    check_against_manifest()
    started = time.time()
    os.makedirs(args.out, exist_ok=True)
    # Every file is made on its own from fixed seeds, so the order in which
    # the workers finish them changes nothing in the output.
    with tempfile.TemporaryDirectory() as work, ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(make_sound, args.out, work, *sound) for sound in sounds.SOUNDS]
        jobs.append(pool.submit(make_options, args.out))
        jobs += [pool.submit(make_picture, args.out, *picture) for picture in pictures()]
        if args.icons:
            jobs.append(pool.submit(make_icons, args.icons))
        for job in jobs:
            job.result()
    print("media written to %s in %.1f s" % (args.out, time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
