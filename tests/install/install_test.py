#!/usr/bin/python3
"""Installs the built game into a temporary prefix, plays the installed copy
the way a desktop starts it, then uninstalls it.

    install_test.py --build BUILD --send-close BUILD/.../kalmora_send_close

Checks: the desktop entry and the AppStream metainfo validate; the icon is
there in every hicolor size; the launcher, started from another working
folder, opens the window, loads all 24 assets from the installed folder and
exits 0 on a close request; the uninstall leaves nothing but the player's
opt.dat and log.txt.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from kalmora_e2e import ASSET_LINES, START_LINES, DEADLINE, Failure, XServer, expect, run, wait_for  # noqa: E402

ICON_SIZES = (48, 128, 256)
PLAYER_FILES = {"share/kalmora/opt.dat", "share/kalmora/log.txt"}


def cmake(*args):
    done = subprocess.run(["cmake"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        raise Failure("cmake %s failed:\n%s" % (" ".join(args), done.stdout))


def files_under(prefix):
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def validate(prefix):
    desktop = os.path.join(prefix, "share/applications/org.kalmora.Kalmora.desktop")
    metainfo = os.path.join(prefix, "share/metainfo/org.kalmora.Kalmora.metainfo.xml")
    run(["desktop-file-validate", desktop], os.environ)
    run(["appstreamcli", "validate", "--no-net", metainfo], os.environ)
    with open(desktop) as entry:
        expect("Exec=%s/bin/kalmora\n" % prefix in entry.read(),
               "the desktop entry does not start the installed launcher")
    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/kalmora.png" % (size, size))
        with Image.open(icon) as picture:
            expect(picture.size == (size, size), "%s is %s" % (icon, picture.size))


def play_installed(prefix, send_close, scratch):
    """Starts the launcher from an unrelated working folder and closes it."""
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere)
    x = XServer(scratch)
    game = None
    try:
        env = dict(x.env, SDL_DISKAUDIOFILE=os.path.join(scratch, "audio.raw"))
        game = subprocess.Popen([os.path.join(prefix, "bin/kalmora")], cwd=elsewhere, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def window():
            expect(game.poll() is None, "the game exited early (%s)" % game.returncode)
            found = x.xdotool("search", "--name", "^Kalmora$", check=False).split()
            return found[0] if found else None
        wid = wait_for("the Kalmora window", window)
        size = run(["xdotool", "getwindowgeometry", wid], x.env).stdout
        expect("800x600" in size, "window geometry: %s" % size)
        run([send_close, "Kalmora"], x.env)
        status = game.wait(DEADLINE)
        expect(status == 0, "the installed game exited with %d" % status)
    finally:
        if game and game.poll() is None:
            game.kill()
        x.stop()
    expect(os.listdir(elsewhere) == [], "the game wrote into its working folder")
    with open(os.path.join(prefix, "share/kalmora/log.txt")) as log:
        lines = log.read().splitlines()
    expect(lines == START_LINES + ASSET_LINES, "log of the installed game:\n" + "\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--send-close", required=True)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="kalmora-install-")
    prefix = os.path.join(scratch, "prefix")
    # The uninstall target reads the build's install manifest; keep the
    # player's own manifest from an earlier install out of harm's way.
    manifest = os.path.join(args.build, "install_manifest.txt")
    kept = manifest + ".before-test"
    if os.path.exists(manifest):
        shutil.move(manifest, kept)
    try:
        cmake("--install", args.build, "--prefix", prefix)
        installed = files_under(prefix)
        validate(prefix)
        # A player's settings, which the uninstall must leave alone.
        with open(os.path.join(prefix, "share/kalmora/opt.dat"), "w") as settings:
            settings.write("4\n9\n0\n")
        play_installed(prefix, args.send_close, scratch)
        cmake("--build", args.build, "--target", "uninstall")
        left = files_under(prefix)
        expect(left == PLAYER_FILES, "left after uninstall: %s" % sorted(left))
        expect(installed.isdisjoint(PLAYER_FILES), "the install shipped a player's file")
    except Failure as failure:
        print("install FAILED: %s\nkept in %s" % (failure, scratch), file=sys.stderr)
        return 1
    finally:
        if os.path.exists(kept):
            shutil.move(kept, manifest)
        elif os.path.exists(manifest):
            os.remove(manifest)
    shutil.rmtree(scratch, ignore_errors=True)
    print("install passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
