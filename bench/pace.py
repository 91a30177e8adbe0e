#!/usr/bin/python3
"""How soon the real game answers the player, seen from outside its window.

    pace.py GAME MEDIA [ROUNDS] [pace | rest]

For each configuration (a window and fullscreen at two sizes, on each SDL 1.2
library) it starts an X server of its own and the game from a fresh folder,
then times, ROUNDS times each:
  - a click on Options until the options page is fully faded in;
  - the pointer entering the Options item until the item is lit.
The screen is read one pixel at a time through XGetImage, so the probe
costs the X server next to nothing; input goes in through XTest. Which
pixel to watch, and the colour it ends at, is learnt once per
configuration by letting each change run to its end.

It also reports the CPU share of the game at rest, on the menu and with the
cursor animating on the board, in a window and fullscreen at 1920x1080 and
3840x2160, on each SDL 1.2 library, under openbox where it is installed:
the libraries interleaved, the median of ROUNDS. Prints; asserts nothing.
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
    ("window 800x600, sdl12-compat", (800, 600), 0, 0, COMPAT),
    ("window, two busy processes beside it", (800, 600), 0, 2, None),
    ("fullscreen on a 1920x1080 screen", (1920, 1080), 1, 0, None),
    ("fullscreen 1920x1080, sdl12-compat", (1920, 1080), 1, 0, COMPAT),
    ("fullscreen on a 3840x2160 screen", (3840, 2160), 1, 0, None),
    ("fullscreen 3840x2160, sdl12-compat", (3840, 2160), 1, 0, COMPAT),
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


# No frames, and the game's window at the origin where the screen is read.
OPENBOX_RC = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications>
    <application class="*"><decor>no</decor></application>
    <application name="kalmora">
      <position force="yes"><x>0</x><y>0</y></position>
    </application>
  </applications>
</openbox_config>
"""


class Screen:
    """One Xvfb server and a connection to it, managed by openbox when asked."""

    def __init__(self, folder, size, managed=False):
        self.size = size
        self.manager = None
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
        if managed:
            self.manage(folder)

    def manage(self, folder):
        rc = folder + "-openbox.xml"
        with open(rc, "w") as out:
            out.write(OPENBOX_RC)
        env = dict(os.environ, DISPLAY=self.name)
        self.manager = subprocess.Popen(["openbox", "--config-file", rc], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("openbox", lambda: "window id" in subprocess.run(
            ["xprop", "-display", self.name, "-root", "_NET_SUPPORTING_WM_CHECK"],
            capture_output=True, text=True, timeout=10).stdout)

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
        if self.manager:
            self.manager.terminate()
            self.manager.wait()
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


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_share(pids):
    """Percent of one core each process used over the next CPU_SECONDS."""
    hz = os.sysconf("SC_CLK_TCK")
    before = [cpu_ticks(pid) for pid in pids]
    time.sleep(CPU_SECONDS)
    return [100.0 * (cpu_ticks(pid) - b) / hz / CPU_SECONDS for pid, b in zip(pids, before)]


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def rest_costs(screen, game):
    """The game's CPU on the menu untouched and with the cursor animating on
    the board, the X server's beside it, and the game's resident memory."""
    pids = [game.process.pid, screen.server.pid]
    time.sleep(3)  # the rest of the assets load a tick at a time
    game.move(*OFF_ITEMS)
    time.sleep(1)
    menu, menu_server = cpu_share(pids)
    menu_rss = resident_mb(game.process.pid)
    game.click(L.MENU_X + L.MENU_W // 2, L.MENU_Y + L.MENU_ITEM_H // 2)  # New game
    time.sleep(1)
    game.move(300, 300)
    time.sleep(1)
    board, board_server = cpu_share(pids)
    return {"menu": menu, "board": board, "server": max(menu_server, board_server),
            "menu_rss": menu_rss, "game_rss": resident_mb(game.process.pid)}


def span(values, unit=1000.0):
    seen = [v * unit for v in values if v is not None]
    missed = len(values) - len(seen)
    text = "%.0f-%.0f ms" % (min(seen), max(seen)) if seen else "-"
    if missed:
        text += ", %d of %d not shown after %.0f s" % (missed, len(values), DEADLINE)
    return text


def run_in(folder, size, fullscreen, sdl_dir, game_path, media, work, managed=False):
    screen = Screen(folder, size, managed)
    game = None
    try:
        game = Game(screen, game_path, media, folder, fullscreen, sdl_dir)
        return work(screen, game)
    finally:
        if game:
            game.stop()
        screen.stop()


REST_SIZES = [("window 800x600", (800, 600), 0), ("fullscreen 1920x1080", (1920, 1080), 1),
              ("fullscreen 3840x2160", (3840, 2160), 1)]


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def rest_table(game_path, media, rounds, work):
    """The rest costs on both libraries at every size, the libraries
    interleaved so that a change in the machine's load touches both."""
    managed = shutil.which("openbox") is not None
    libraries = [("classic", None)] + ([("sdl12-compat", COMPAT)] if os.path.isdir(COMPAT) else [])
    print("  At rest, %% of one core over %.0f s, median of %d (range)%s; load average %.2f"
          % (CPU_SECONDS, rounds, ", under openbox" if managed else "", os.getloadavg()[0]))
    print("  %-22s %-13s %-20s %-20s %-12s %s" % ("configuration", "library", "menu untouched",
                                                   "cursor on the board", "X server",
                                                   "resident MB, menu / game"))
    for n, (name, size, fullscreen) in enumerate(REST_SIZES):
        seen = {library: [] for library, _ in libraries}
        for r in range(rounds):
            for library, sdl_dir in libraries:
                seen[library].append(run_in(os.path.join(work, "rest%d-%s-%d" % (n, library, r)),
                                            size, fullscreen, sdl_dir, game_path, media,
                                            rest_costs, managed))
        for library, _ in libraries:
            runs = seen[library]

            def figure(key, unit="%"):
                values = [run[key] for run in runs]
                return "%.1f%s (%.1f-%.1f)" % (median(values), unit, min(values), max(values))

            print("  %-22s %-13s %-20s %-20s %-12s %.0f / %.0f" % (
                name, library, figure("menu"), figure("board"),
                "%.1f%%" % median([run["server"] for run in runs]),
                median([run["menu_rss"] for run in runs]),
                median([run["game_rss"] for run in runs])), flush=True)
    print("  (load average %.2f at the end)" % os.getloadavg()[0])


def main():
    game_path, media = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    parts = sys.argv[4:] or ["pace", "rest"]
    if not os.path.isdir(COMPAT):
        print("  (no sdl12-compat in %s: its row is skipped)" % COMPAT)
    work = tempfile.mkdtemp(prefix="kalmora-pace.")
    try:
        if "pace" in parts:
            print("  %-40s %-32s %s" % ("configuration", "click -> options page shown",
                                        "pointer -> item lit"))
        for n, (name, size, fullscreen, busy, sdl_dir) in enumerate(CONFIGURATIONS):
            if "pace" not in parts or sdl_dir and not os.path.isdir(sdl_dir):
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
        if "rest" in parts:
            rest_table(game_path, media, rounds, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
