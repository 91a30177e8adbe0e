#!/usr/bin/python3
"""Installs the built game into a temporary prefix, plays the installed copy
the way a desktop starts it, then uninstalls it.

    install_test.py --build BUILD --send-close BUILD/.../kalmora_send_close

Checks: the desktop entry and the AppStream metainfo validate; the icon is
there in every hicolor size; the desktop entry's Exec, read as a launcher
reads it, names the launcher even in a prefix with spaces, quotes and
non-ASCII letters; the launcher (a link to the executable), started by that
command and again by its bare name on PATH, each time from another working
folder, opens the window, loads all 24 assets from the installed folder,
keeps the log beside the executable and exits 0 on a close request; the
uninstall leaves nothing but the player's opt.dat and log.txt.
"""
import argparse
import os
import re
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


# Characters that a desktop entry's Exec may hold only inside quotes.
RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")


def exec_argv(value):
    """The command line of an Exec value, parsed the way a desktop launcher
    parses it: string escapes first, then quoting, then field codes.
    Fails on what a launcher would refuse."""
    value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r",
                                          "\\": "\\"}.get(m.group(1), m.group(0)), value)
    argv, word, at = [], None, 0
    while at < len(value):
        char = value[at]
        if char == " ":
            if word is not None:
                argv.append(word)
            word = None
        elif char == '"':
            word = word or ""
            at += 1
            while at < len(value) and value[at] != '"':
                if value[at] == "\\":
                    at += 1
                    expect(at < len(value) and value[at] in '"`$\\',
                           "a stray backslash in quotes in Exec=%s" % value)
                word += value[at]
                at += 1
            expect(at < len(value), "an unclosed quote in Exec=%s" % value)
        else:
            expect(char not in RESERVED, "%r unquoted in Exec=%s" % (char, value))
            word = (word or "") + char
        at += 1
    if word is not None:
        argv.append(word)
    for arg in argv:
        expect(re.fullmatch(r"([^%]|%%)*", arg), "a field code in Exec=%s" % value)
    return [arg.replace("%%", "%") for arg in argv]


def validate(prefix):
    desktop = os.path.join(prefix, "share/applications/org.kalmora.Kalmora.desktop")
    metainfo = os.path.join(prefix, "share/metainfo/org.kalmora.Kalmora.metainfo.xml")
    run(["desktop-file-validate", desktop], os.environ)
    run(["appstreamcli", "validate", "--no-net", metainfo], os.environ)
    with open(desktop, encoding="utf-8") as entry:
        execs = [line[len("Exec="):] for line in entry.read().splitlines()
                 if line.startswith("Exec=")]
    expect(len(execs) == 1, "Exec lines: %r" % execs)
    command = exec_argv(execs[0])
    expect(command == [os.path.join(prefix, "bin/kalmora")],
           "Exec=%s starts %r, not the installed launcher" % (execs[0], command))
    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/kalmora.png" % (size, size))
        with Image.open(icon) as picture:
            expect(picture.size == (size, size), "%s is %s" % (icon, picture.size))
    return command


def play_installed(prefix, command, path, send_close, scratch):
    """Starts command with PATH set to path from an unrelated working folder
    and closes it."""
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    x = XServer(scratch)
    game = None
    try:
        env = dict(x.env, SDL_DISKAUDIOFILE=os.path.join(scratch, "audio.raw"), PATH=path)
        game = subprocess.Popen(command, cwd=elsewhere, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def window():
            expect(game.poll() is None, "the game exited early (%s)" % game.returncode)
            found = x.xdotool("search", "--name", "^Kalmora$", check=False).split()
            return found[0] if found else None
        wid = wait_for("the Kalmora window", window)
        size = run(["xdotool", "getwindowgeometry", wid], x.env).stdout
        expect("800x600" in size, "window geometry: %s" % size)

        # A game that ends reads nothing more: the close waits for the
        # loading, so that the log holds every asset's line.
        def loaded():
            with open(os.path.join(prefix, "share/kalmora/log.txt")) as log:
                return log.read().splitlines() == START_LINES + ASSET_LINES
        wait_for("every asset loaded", loaded)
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
    expect(lines == START_LINES + ASSET_LINES,
           "log of the installed game started as %r:\n%s" % (command, "\n".join(lines)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--send-close", required=True)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="kalmora-install-")
    # Everything a desktop entry must quote, and letters beyond ASCII.
    prefix = os.path.join(scratch, 'Spiele für "alle" $HOME`id`', "prefix")
    # The uninstall target reads the build's install manifest; keep the
    # player's own manifest from an earlier install out of harm's way.
    manifest = os.path.join(args.build, "install_manifest.txt")
    kept = manifest + ".before-test"
    if os.path.exists(manifest):
        shutil.move(manifest, kept)
    try:
        cmake("--install", args.build, "--prefix", prefix)
        installed = files_under(prefix)
        command = validate(prefix)
        # A player's settings, which the uninstall must leave alone.
        with open(os.path.join(prefix, "share/kalmora/opt.dat"), "w") as settings:
            settings.write("4\n9\n0\n")
        path = os.environ.get("PATH", "/usr/bin:/bin")
        play_installed(prefix, command, path, args.send_close, scratch)
        play_installed(prefix, ["kalmora"], os.path.join(prefix, "bin") + ":" + path,
                       args.send_close, scratch)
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
