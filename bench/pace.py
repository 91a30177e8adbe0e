#!/usr/bin/python3
"""How soon the real game answers the player, seen from outside its window.

    pace.py GAME MEDIA [ROUNDS]

For each configuration it starts an X server of its own and the game from a
fresh folder, then times, ROUNDS times each:
  - a click on Options until the options page is fully faded in;
  - the pointer entering the Options item until the item is lit.
The screen is read one pixel at a time through XGetImage, so the probe
costs the X server next to nothing; input goes in through XTest. Which
pixel to watch, and the colour it ends at, is learnt once per
configuration by letting each change run to its end.

It also reports the CPU share of a game with the cursor animating on the
board, in a window and in fullscreen. Prints; asserts nothing.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from media import layout as L  # noqa: E402

COMPAT = "/usr/lib/x86_64-linux-gnu/sdl12-compat"
DEADLINE = 10.0  # a change not seen by then is reported as such
CPU_SECONDS = float(os.environ.get("KALMORA_BENCH_REST_SECONDS", "10"))

CONFIGURATIONS = [
    # name, screen size, fullscreen, busy loops, SDL library folder
    ("window 800x600, quiet", (800, 600), 0, 0, None),
    ("window, two busy processes beside it", (800, 600), 0, 2, None),
    ("fullscreen on a 1920x1080 screen", (1920, 1080), 1, 0, None),
    ("fullscreen on a 3840x2160 screen", (3840, 2160), 1, 0, None),
    ("fullscreen 1920x1080, sdl12-compat", (1920, 1080), 1, 0, COMPAT),
]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


xlib = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class Screen:
    """One Xvfb server and a connection to it."""

    def __init__(self, folder, size):
        self.size = size
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.connection = xlib.XOpenDisplay(self.name.encode())
        if not self.connection:
            raise RuntimeError("cannot open " + self.name)
        self.root = xlib.XDefaultRootWindow(self.connection)

    def grab(self, x, y, w, h):
        """RGB pixels of a screen rectangle, as a h x w x 3 array."""
        image = xlib.XGetImage(self.connection, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            stride = info.bytes_per_line
            raw = np.ctypeslib.as_array(info.data, shape=(h * stride,)).copy()
        finally:
            xlib.XDestroyImage(image)
        pixels = raw.reshape(h, stride)[:, :w * 4].reshape(h, w, 4)
        return pixels[:, :, 2::-1].astype(int)  # BGRX to RGB

    def pixel(self, x, y):
        return self.grab(x, y, 1, 1)[0, 0]

    def move(self, x, y):
        xtst.XTestFakeMotionEvent(self.connection, -1, x, y, 0)
        xlib.XFlush(self.connection)

    def press(self):
        xtst.XTestFakeButtonEvent(self.connection, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.connection, 1, 0, 0)
        xlib.XFlush(self.connection)

    def stop(self):
        xlib.XCloseDisplay(self.connection)
        self.server.terminate()
        self.server.wait()


class Game:
    """The game from a folder of its own, with settings for the
    configuration, and where its 800x600 picture lands on the screen."""

    def __init__(self, screen, game, media, folder, fullscreen, sdl_dir):
        self.screen = screen
        os.makedirs(folder)
        shutil.copy2(game, os.path.join(folder, "kalmora"))
        os.symlink(media, os.path.join(folder, "media"))
        with open(os.path.join(folder, "opt.dat"), "w") as out:
            out.write("0\n1\n%d\n" % fullscreen)
        env = dict(os.environ, DISPLAY=screen.name, SDL_VIDEODRIVER="x11",
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null",
                   SDL_DISKAUDIODELAY="46")
        if sdl_dir:
            env["LD_LIBRARY_PATH"] = sdl_dir
        self.process = subprocess.Popen([os.path.join(folder, "kalmora")], cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        width, height = screen.size
        self.scale = min(width / 800, height / 600) if fullscreen else 1.0
        self.left = (width - 800 * self.scale) / 2 if fullscreen else 0
        self.top = (height - 600 * self.scale) / 2 if fullscreen else 0
        wait_until("the game's window", lambda: self.window_shown(env))

    def window_shown(self, env):
        if self.process.poll() is not None:
            raise RuntimeError("the game ended early (%s)" % self.process.returncode)
        found = subprocess.run(["xdotool", "search", "--name", "^Kalmora$"], env=env,
                               capture_output=True, text=True, timeout=10)
        return found.returncode == 0 and found.stdout.strip() != ""

    def at(self, x, y):
        """Screen point showing game pixel (x, y)'s centre."""
        return (int(self.left + (x + 0.5) * self.scale), int(self.top + (y + 0.5) * self.scale))

    def box(self, x0, y0, x1, y1):
        left, top = self.at(x0, y0)
        right, bottom = self.at(x1, y1)
        return left, top, right - left, bottom - top

    def move(self, x, y):
        self.screen.move(*self.at(x, y))

    def click(self, x, y):
        """A press is placed at the last motion event: a motion comes first."""
        self.move(x + 1, y)
        time.sleep(0.03)
        self.move(x, y)
        time.sleep(0.03)
        self.screen.press()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def wait_until(what, probe, deadline=30.0, interval=0.05):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if probe():
            return
        time.sleep(interval)
    raise RuntimeError("timed out waiting for " + what)


def settled(screen, box, gap=0.5):
    """The rectangle once two grabs `gap` apart agree (a fade has ended)."""
    last = screen.grab(*box)
    end = time.monotonic() + 60
    while time.monotonic() < end:
        time.sleep(gap)
        now = screen.grab(*box)
        if np.array_equal(now, last):
            return now
        last = now
    raise RuntimeError("the screen did not settle")


class Probe:
    """One screen pixel and the colour a change ends at."""

    def __init__(self, screen, box, before, after):
        difference = np.abs(after - before).sum(axis=2)
        row, column = np.unravel_index(np.argmax(difference), difference.shape)
        self.screen = screen
        self.x, self.y = box[0] + column, box[1] + row
        self.before, self.after = before[row, column], after[row, column]
        # Within 2% of the way, or three levels: the change's last frame.
        self.tolerance = max(3, int(0.02 * np.abs(self.after - self.before).max()))

    def reads(self, colour):
        return np.abs(self.screen.pixel(self.x, self.y) - colour).max() <= self.tolerance

    def time_to(self, colour, start):
        """Seconds from `start` until the pixel shows `colour`; None past the deadline."""
        while time.monotonic() - start < DEADLINE:
            if self.reads(colour):
                return time.monotonic() - start
            time.sleep(0.002)  # a probe that spins would take a core from the game
        return None


OPTIONS_ITEM = (L.MENU_X, L.MENU_Y + L.MENU_ITEM_H, L.MENU_X + L.MENU_W,
                L.MENU_Y + 2 * L.MENU_ITEM_H)
ON_ITEM = ((OPTIONS_ITEM[0] + OPTIONS_ITEM[2]) // 2, (OPTIONS_ITEM[1] + OPTIONS_ITEM[3]) // 2)
OFF_ITEMS = (700, 100)
BACK = ((L.BACK_BOX[0] + L.BACK_BOX[2]) // 2, (L.BACK_BOX[1] + L.BACK_BOX[3]) // 2)


def pace(screen, game, rounds):
    """Milliseconds per round: click to page shown, pointer to item lit."""
    time.sleep(3)  # the rest of the assets load a tick at a time
    item_box = game.box(*OPTIONS_ITEM)
    page_box = game.box(0, 0, 800, 200)
    game.move(*OFF_ITEMS)
    unlit = settled(screen, item_box)
    game.move(*ON_ITEM)
    lit = settled(screen, item_box)
    item = Probe(screen, item_box, unlit, lit)
    menu = settled(screen, page_box)
    game.click(*ON_ITEM)
    page = Probe(screen, page_box, menu, settled(screen, page_box))
    game.click(*BACK)
    wait_until("the menu again", lambda: page.reads(page.before))
    shown, hovered = [], []
    for _ in range(rounds):
        game.move(*OFF_ITEMS)
        wait_until("the item unlit", lambda: item.reads(item.before))
        time.sleep(0.3)
        start = time.monotonic()
        game.move(*ON_ITEM)
        hovered.append(item.time_to(item.after, start))
        time.sleep(0.3)
        start = time.monotonic()
        screen.press()
        shown.append(page.time_to(page.after, start))
        if shown[-1] is None:
            wait_until("the options page", lambda: page.reads(page.after), deadline=60)
        game.click(*BACK)
        wait_until("the menu again", lambda: page.reads(page.before))
    return shown, hovered


def cpu_on_board(screen, game):
    """Percent of one core over CPU_SECONDS with the cursor on the board."""
    time.sleep(3)
    game.click(L.MENU_X + L.MENU_W // 2, L.MENU_Y + L.MENU_ITEM_H // 2)  # New game
    time.sleep(1)
    game.move(300, 300)
    time.sleep(1)
    hz = os.sysconf("SC_CLK_TCK")

    def used():
        with open("/proc/%d/stat" % game.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before = used()
    time.sleep(CPU_SECONDS)
    return 100.0 * (used() - before) / hz / CPU_SECONDS


def span(values, unit=1000.0):
    seen = [v * unit for v in values if v is not None]
    missed = len(values) - len(seen)
    text = "%.0f-%.0f ms" % (min(seen), max(seen)) if seen else "-"
    if missed:
        text += ", %d of %d not shown after %.0f s" % (missed, len(values), DEADLINE)
    return text


def run_in(folder, size, fullscreen, sdl_dir, game_path, media, work):
    screen = Screen(folder, size)
    game = None
    try:
        game = Game(screen, game_path, media, folder, fullscreen, sdl_dir)
        return work(screen, game)
    finally:
        if game:
            game.stop()
        screen.stop()


def main():
    game_path, media = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    if not os.path.isdir(COMPAT):
        print("  (no sdl12-compat in %s: its row is skipped)" % COMPAT)
    work = tempfile.mkdtemp(prefix="kalmora-pace.")
    try:
        print("  %-40s %-32s %s" % ("configuration", "click -> options page shown",
                                    "pointer -> item lit"))
        for n, (name, size, fullscreen, busy, sdl_dir) in enumerate(CONFIGURATIONS):
            if sdl_dir and not os.path.isdir(sdl_dir):
                continue
            loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(busy)]
            try:
                shown, hovered = run_in(os.path.join(work, "pace%d" % n), size, fullscreen,
                                        sdl_dir, game_path, media,
                                        lambda s, g: pace(s, g, rounds))
            finally:
                for loop in loops:
                    loop.kill()
                    loop.wait()
            print("  %-40s %-32s %s" % (name, span(shown), span(hovered)), flush=True)
        for n, (name, size, fullscreen) in enumerate([("window 800x600", (800, 600), 0),
                                                     ("fullscreen 1920x1080", (1920, 1080), 1)]):
            share = run_in(os.path.join(work, "cpu%d" % n), size, fullscreen, None, game_path,
                           media, cpu_on_board)
            print("  CPU, cursor animating on the board, %s: %.1f %% of one core (%.0f s)"
                  % (name, share, CPU_SECONDS), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
