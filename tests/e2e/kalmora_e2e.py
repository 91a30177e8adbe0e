#!/usr/bin/python3
"""Drives the built kalmora executable from outside, as a player would.

Every scenario starts its own X server (Xvfb), runs the real game from a
fresh folder holding links to the executable and its media, moves and clicks
with xdotool, reads the screen back with ImageMagick's import and the sound
from SDL's disk audio driver, and checks the files the game leaves behind.

    kalmora_e2e.py --game BUILD/kalmora --send-close BUILD/.../send_close [--sdl-dir DIR]
                   [--slow-reads BUILD/.../libkalmora_slow_reads.so] SCENARIO

--sdl-dir runs the game against the SDL 1.2 library in DIR (sdl12-compat,
SDL 1.2's interface over SDL 2) instead of the one it was linked with.
--slow-reads names the library that plays a slow disk under the media for
the slow_disk rows.

The screen is read by what the media says it should show: each board cell
and each counter digit is matched against the tile and digit sheets laid
over the background picture, so the checks follow the media if it changes.
On failure the scenario's folder (logs, screenshots) is kept and named.
"""
import argparse
import itertools
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from media import layout as L, manifest  # noqa: E402

# The game takes one event per 11 ms tick; injected events stay further
# apart than that so SDL's 128-event queue never fills.
EVENT_GAP = 0.03
DEADLINE = 15.0  # generous: the machine may be busy with other builds
# Loudness (RMS of 16-bit samples) above which the disk audio counts as
# sound; the disk driver writes exact zeros for silence.
SOUND_RMS = 300

# Where the game draws and hit-tests, from the generator's mirror of the
# game's layout header.
SCREEN_W, SCREEN_H = L.WINDOW
CELL_LEFT, CELL_TOP, CELL_PITCH, CELL_SIZE, BOARD_CELLS = L.BOARD_X, L.BOARD_Y, L.CELL_STEP, L.CELL, L.BOARD_CELLS
COUNTER_X = L.COUNTER_X
LEVEL_Y, MOVES_Y, LIVES_Y = (L.COUNTER_YS[name] for name in ("Level", "Moves", "Lives"))
START_LEVEL_ROW, LIVES_ROW = L.OPTION_ROWS["Start level"], L.OPTION_ROWS["Lives"]
OPTION_COUNTER_X = L.OPTION_COUNTER_X
OPTION_LEVEL_Y, OPTION_LIVES_Y = START_LEVEL_ROW + L.OPTION_COUNTER_DY, LIVES_ROW + L.OPTION_COUNTER_DY
DIGIT = L.COUNTER_H

MENU_X, MENU_Y, MENU_ITEM_H = L.MENU_X, L.MENU_Y, L.MENU_ITEM_H
NEW_GAME, OPTIONS, CREDITS = 0, 1, 3  # menu items, top down
YES_AT, YES_SIZE = L.YES_AT, L.YES_SIZE
NO_AT, NO_SIZE = L.NO_AT, L.NO_SIZE
ASK_AT = L.ASK_AT
BANNER_AT = L.BANNER_AT
LEFT_ARROW_X, RIGHT_ARROW_X, ARROW = L.ARROW_LEFT_X, L.ARROW_RIGHT_X, L.ARROW
SWITCH_AT = L.SWITCH_BOX[:2]


def middle(box):
    return ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)


QUIT_BUTTON = middle(L.QUIT_BOX)
BACK_BUTTON = middle(L.BACK_BOX)
# Right of the board and clear of the sidebar's buttons: the pointer there
# picks no cell, so the cursor cross leaves the board alone.
PARK = (620, 300)

# What start-up loads, in its order.
PICTURES = manifest.files("picture", "start")
MUSIC = manifest.files("music", "start")
EFFECTS = manifest.files("effect", "start")
ASSET_LINES = (["Texture %s loading ok" % name for name in PICTURES] +
               ["Mix_LoadMUS %s OK" % name for name in MUSIC] +
               ["Mix_LoadWAV %s OK" % name for name in EFFECTS])


def asset_named(line):
    """The loader and file a log line names ("Texture back1.jpg")."""
    return " ".join(line.split(" ")[:2])


ASSETS_NAMED = {asset_named(line) for line in ASSET_LINES}
START_LINES = ["Video initialize OK", "SDL video initialize OK", "SDL audio initialize OK",
               "Mix_open_audio 0"]
# The move budget of the first levels, whose top value is 1.
LEVEL_BUDGET = {0: 3, 1: 5, 2: 8, 3: 10}


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=DEADLINE, interval=0.05):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("gave up after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def run(command, env, check=True, timeout=DEADLINE):
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=timeout)
    if check and done.returncode != 0:
        raise Failure("%s failed (%d): %s" %
                      (" ".join(command), done.returncode, done.stderr.strip()))
    return done


# ---------------------------------------------------------------- media

class Media:
    """The game's pictures as float arrays, and what they look like drawn."""

    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def rgba(self, name):
        if name not in self.cache:
            image = Image.open(os.path.join(self.folder, name)).convert("RGBA")
            self.cache[name] = np.asarray(image, dtype=np.float32)
        return self.cache[name]

    def rgb(self, name):
        return self.rgba(name)[:, :, :3]

    def frame(self, name, width, height, n):
        """Frame n of a sheet, laid row by row across the power-of-two
        texture width as the game lays it."""
        sheet = self.rgba(name)
        texture_width = 1
        while texture_width < sheet.shape[1]:
            texture_width *= 2
        columns = max(texture_width // width, 1)
        left, top = (n % columns) * width, (n // columns) * height
        return sheet[top:top + height, left:left + width]


def over(base, sprite):
    """sprite (RGBA) drawn with its alpha over an RGB patch of equal size."""
    alpha = sprite[:, :, 3:4] / 255.0
    return sprite[:, :, :3] * alpha + base * (1.0 - alpha)


def difference(a, b):
    return float(np.nanmean(np.abs(a.astype(np.float32) - b.astype(np.float32))))


def nearest(patch, candidates, what, limit=12.0):
    """Index of the candidate closest to patch; fails when none is close."""
    scores = [difference(patch, candidate) for candidate in candidates]
    best = int(np.argmin(scores))
    expect(scores[best] < limit, "%s matches nothing we know (closest %d at %.1f)" %
           (what, best, scores[best]))
    return best


# -------------------------------------------------------- X server, game

class XServer:
    """Xvfb on a free display. -noreset matters: SDL 1.2 opens and closes a
    probe connection just before its real one, and a server that resets
    when its last client leaves refuses the real one now and again."""

    def __init__(self, folder, size=(SCREEN_W, SCREEN_H), options=(), depth=24):
        self.folder = folder
        self.size = size
        reader, writer = os.pipe()
        self.log = open(os.path.join(folder, "xvfb.log"), "a")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "%dx%dx%d" % (size + (depth,)),
             "-nolisten", "tcp", "-noreset"] + list(options),
            pass_fds=(writer,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(writer)
        number = b""
        deadline = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([reader], [], [], max(deadline - time.monotonic(), 0))
            chunk = os.read(reader, 16) if ready else b""
            if not chunk:
                os.close(reader)
                self.stop()
                raise Failure("Xvfb did not report a display")
            number += chunk
        os.close(reader)
        self.env = dict(os.environ)
        self.env.update(DISPLAY=":" + number.decode().strip(), SDL_VIDEODRIVER="x11",
                        SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="46")
        self.env.pop("XAUTHORITY", None)
        # Nothing of the desktop the suite runs in may scale the game's window.
        for name in ("GDK_SCALE", "KALMORA_SCALE", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def xdotool(self, *args, check=True, timeout=DEADLINE):
        return run(["xdotool"] + [str(a) for a in args], self.env, check, timeout).stdout

    def shot(self):
        """The whole screen as an RGB array, exactly as drawn. ImageMagick
        rather than xwd: a fullscreen SDL window has a DirectColor visual,
        and with another client's window beside it xwd reads it as black."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True,
                              timeout=DEADLINE).stdout
        width, height = self.size
        expect(len(data) == width * height * 3, "import gave %d bytes" % len(data))
        return np.frombuffer(data, np.uint8).reshape(height, width, 3)

    def mode(self):
        """The screen's mode as xrandr reports it: the current size and the
        mode marked current."""
        report = run(["xrandr", "--current"], self.env).stdout.splitlines()
        return [line.strip() for line in report if line.startswith("Screen ") or "*" in line]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Game:
    """One run of the game from its own folder: the game finds its media,
    settings and log beside its executable, so a folder holding a copy of
    it and a link to the media is a whole installation. (A link to the
    executable would lead the game back to the build folder.)"""

    def __init__(self, suite, folder, settings=None, media=True, audio_driver="disk", wait=True,
                 window_at=None, extra_env=None, prefix=(), x=None):
        """window_at places a window (not fullscreen); extra_env adds to the
        game's environment, or with a None value takes a name out of it;
        prefix runs the game through another command; x is another X server
        than the suite's."""
        self.suite = suite
        self.x = x or suite.x
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.executable = os.path.join(folder, "kalmora")
        if not os.path.lexists(self.executable):
            shutil.copy2(suite.game, self.executable)
        if media and not os.path.lexists(os.path.join(folder, "media")):
            os.symlink(suite.media.folder, os.path.join(folder, "media"))
        if settings is not None:
            with open(os.path.join(folder, "opt.dat"), "w", encoding="utf-8") as out:
                out.write(settings)
        self.audio = os.path.join(folder, "audio.raw")
        if os.path.exists(self.audio):
            os.remove(self.audio)
        env = dict(self.x.env, SDL_AUDIODRIVER=audio_driver, SDL_DISKAUDIOFILE=self.audio)
        if window_at is not None:
            # SDL's own setting, honoured by both libraries: where a window
            # (not fullscreen) is put.
            env["SDL_VIDEO_WINDOW_POS"] = "%d,%d" % window_at
        if suite.sdl_dir:
            env["LD_LIBRARY_PATH"] = suite.sdl_dir
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.output = open(os.path.join(folder, "output.txt"), "a")
        # Started from elsewhere, so nothing can come from the working folder.
        self.process = subprocess.Popen(list(prefix) + [self.executable], cwd=suite.folder, env=env,
                                        stdout=self.output, stderr=subprocess.STDOUT)
        suite.games.append(self)
        if wait:
            wait_for("the Kalmora window", self.find_window)
            if suite.sdl_dir:
                with open("/proc/%d/maps" % self.process.pid) as maps:
                    expect(os.path.join(suite.sdl_dir, "libSDL-1.2.so") in maps.read(),
                           "the game did not load the SDL 1.2 library of %s" % suite.sdl_dir)

    def find_window(self):
        expect(self.process.poll() is None, "the game exited early (%s)" % self.process.returncode)
        found = self.x.xdotool("search", "--name", "^Kalmora$", check=False).split()
        return found[0] if found else None

    def geometry(self):
        """None while there is no window, as during a rebuild."""
        window = self.find_window()
        shown = run(["xwininfo", "-id", window], self.x.env, check=False) if window else None
        if not shown or shown.returncode != 0:
            return None
        info = shown.stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[key]) for key in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    # --- input, at the game's own pixels. The window always sits at the
    # root's origin (there is no window manager to move it), so window and
    # root coordinates agree; in fullscreen they are taken to where the
    # scaled picture shows them.

    def move(self, x, y):
        self.x.xdotool("mousemove", *self.suite.on_screen(x, y), "sleep", EVENT_GAP)

    def click(self, x, y):
        """Pointer motion first: the game places a press at the last motion
        event, never at the press's own position. The step aside makes sure
        there is such an event even when the pointer is already there, as
        it may be when a new run starts."""
        self.x.xdotool("mousemove", *self.suite.on_screen(x + 1, y), "sleep", EVENT_GAP,
                       "mousemove", *self.suite.on_screen(x, y), "sleep", EVENT_GAP,
                       "click", "1", "sleep", EVENT_GAP)

    def click_menu(self, item):
        self.click(MENU_X + L.MENU_W // 2, MENU_Y + MENU_ITEM_H * item + MENU_ITEM_H // 2)

    # --- sound

    def audio_rms(self, seconds=0.5, skip=0.0):
        """Loudness of the sound the game writes over the next `seconds`,
        after letting `skip` seconds of it pass."""
        wait_for("the disk audio file", lambda: os.path.exists(self.audio))
        start = os.path.getsize(self.audio) + int(44100 * skip) * 4
        wanted = int(44100 * seconds) * 4
        wait_for("%.1f s of sound" % seconds, lambda: os.path.getsize(self.audio) >= start + wanted)
        with open(self.audio, "rb") as raw:
            raw.seek(start - start % 4)
            samples = np.frombuffer(raw.read(wanted), dtype="<i2").astype(np.float64)
        return float(np.sqrt(np.mean(samples ** 2)))

    # --- leaving

    def close(self):
        """A window manager's close request; returns the exit status."""
        expect(self.process.poll() is None, "the game exited before the close request")
        run([self.suite.send_close, "Kalmora"], self.x.env)
        return self.wait_exit()

    def wait_exit(self):
        try:
            status = self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not exit within %.0f s" % DEADLINE)
        self.output.close()
        return status

    def log(self):
        expect(self.process.poll() is not None, "the log is complete only after the game exits")
        with open(os.path.join(self.folder, "log.txt")) as log:
            return log.read().splitlines()

    def wait_loaded(self, timeout=DEADLINE):
        """Waits until every asset is in. The menu goes up before the rest
        is loaded, and a stop signal or a lost window then ends the game
        without loading it."""
        def logged():
            with open(os.path.join(self.folder, "log.txt")) as log:
                return log.read().splitlines()[:len(START_LINES + ASSET_LINES)] == \
                    START_LINES + ASSET_LINES
        wait_for("every asset loaded", logged, timeout)

    def wait_all_logged(self):
        """Waits until the log has a line for every asset of the start,
        loaded or not: a game that ends reads nothing more."""
        def logged():
            with open(os.path.join(self.folder, "log.txt")) as log:
                named = {asset_named(line) for line in log.read().splitlines()}
            return ASSETS_NAMED <= named
        wait_for("a line for every asset", logged)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.output.closed:
            self.output.close()


# ------------------------------------------------------- reading screens

class Screen:
    """What the player sees, read against the media."""

    def __init__(self, media, pixels):
        self.media = media
        self.pixels = pixels.astype(np.float32)

    def region(self, x, y, w, h):
        return self.pixels[y:y + h, x:x + w]

    def shows(self, picture, box=(0, 0, SCREEN_W, SCREEN_H), limit=8.0):
        x, y, w, h = box
        expected = self.media.rgb(picture)[y:y + h, x:x + w]
        return difference(self.region(x, y, w, h), expected) < limit

    def shows_sprite(self, name, at, size=None, limit=8.0):
        """The opaque pixels of a picture are where it is drawn, whatever
        lies under it."""
        sprite = self.media.rgba(name)
        if size:
            sprite = sprite[:size[1], :size[0]]
        h, w = sprite.shape[:2]
        opaque = sprite[:, :, 3] == 255
        patch = self.region(at[0], at[1], w, h)
        return difference(patch[opaque], sprite[:, :, :3][opaque]) < limit

    def on_menu(self):
        # Above the menu items the page is the intro picture alone.
        return self.shows("intro.jpg", (0, 0, SCREEN_W, MENU_Y - 10))

    def on_game(self):
        # The sidebar's top and the strip under the board carry no sprite.
        return (self.shows("back1.jpg", (600, 0, 200, 70)) and
                self.shows("back1.jpg", (0, 560, 600, 40)))

    def on_options(self):
        return self.shows("options.jpg", (0, 0, SCREEN_W, 200), limit=4.0)

    def on_game_over(self):
        return self.shows("gameover.jpg")

    def banner_up(self):
        return self.shows_sprite("goodwork.png", BANNER_AT)

    def dialog_up(self):
        # Above its buttons, which change with the pointer.
        return self.shows_sprite("areyousure.png", ASK_AT, size=(L.ASK_SIZE[0], YES_AT[1] - ASK_AT[1]))

    def digits(self, x, y, backdrop):
        value = 0
        for place in range(3):
            left = x + DIGIT * place
            base = self.media.rgb(backdrop)[y:y + DIGIT, left:left + DIGIT]
            candidates = [over(base, self.media.frame("cyfry.png", DIGIT, DIGIT, n))
                          for n in range(10)]
            inner = slice(2, DIGIT - 2)
            digit = nearest(self.region(left, y, DIGIT, DIGIT)[inner, inner],
                            [c[inner, inner] for c in candidates],
                            "the digit at (%d, %d)" % (left, y), limit=8.0)
            value = value * 10 + digit
        return value

    def counters(self):
        """Level number, moves left and lives on the game screen."""
        return tuple(self.digits(COUNTER_X, y, "back1.jpg") for y in (LEVEL_Y, MOVES_Y, LIVES_Y))

    def option_counters(self):
        """Start level number and lives on the options page."""
        return tuple(self.digits(OPTION_COUNTER_X, y, "options.jpg")
                     for y in (OPTION_LEVEL_Y, OPTION_LIVES_Y))

    def board(self, top):
        """The 12x12 cell values, [row][column]; empty cells show the
        background, value v shows frame v - 1 of the tile sheet."""
        back = self.media.rgb("back1.jpg")
        inner = slice(3, CELL_SIZE - 3)
        values = np.zeros((BOARD_CELLS, BOARD_CELLS), dtype=int)
        for row in range(BOARD_CELLS):
            for column in range(BOARD_CELLS):
                x, y = CELL_LEFT + CELL_PITCH * column, CELL_TOP + CELL_PITCH * row
                base = back[y:y + CELL_SIZE, x:x + CELL_SIZE]
                candidates = [base] + [over(base, self.media.frame("klocki.png", CELL_SIZE,
                                                                   CELL_SIZE, v - 1))
                                       for v in range(1, top + 1)]
                values[row, column] = nearest(self.region(x, y, CELL_SIZE, CELL_SIZE)[inner, inner],
                                              [c[inner, inner] for c in candidates],
                                              "cell (%d, %d)" % (column, row))
        return values


# ----------------------------------------------------------- the puzzle

def cross(column, row):
    for dc, dr in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
        c, r = column + dc, row + dr
        if 0 <= c < BOARD_CELLS and 0 <= r < BOARD_CELLS:
            yield c, r


def pressed(board, column, row, top):
    """The board after the player's press: five cells down by one, 0
    wrapping to the top value."""
    after = board.copy()
    for c, r in cross(column, row):
        after[r, c] = top if after[r, c] == 0 else after[r, c] - 1
    return after


def solve_binary(board):
    """The presses that clear a board of top value 1: the press toggles its
    cross, so over GF(2) this is one linear system of 144 unknowns, which
    the 12x12 cross makes uniquely solvable. Rows are bit masks of presses
    with the cell's value as bit 144."""
    n = BOARD_CELLS * BOARD_CELLS
    rows = []
    for r in range(BOARD_CELLS):
        for c in range(BOARD_CELLS):
            mask = 0
            for pc, pr in cross(c, r):  # the presses that reach cell (c, r)
                mask |= 1 << (pr * BOARD_CELLS + pc)
            rows.append(mask | (int(board[r, c]) & 1) << n)
    pivot_row = 0
    for bit in range(n):
        found = next((i for i in range(pivot_row, n) if rows[i] >> bit & 1), None)
        expect(found is not None, "the 12x12 press system is singular at unknown %d" % bit)
        rows[pivot_row], rows[found] = rows[found], rows[pivot_row]
        for i in range(n):
            if i != pivot_row and rows[i] >> bit & 1:
                rows[i] ^= rows[pivot_row]
        pivot_row += 1
    return [(i % BOARD_CELLS, i // BOARD_CELLS) for i in range(n) if rows[i] >> n & 1]


# ------------------------------------------------------------ scenarios

class Suite:
    def __init__(self, game, send_close, media, folder, sdl_dir=None,
                 screen_size=(SCREEN_W, SCREEN_H)):
        self.game = os.path.abspath(game)
        self.send_close = os.path.abspath(send_close)
        self.media = Media(os.path.abspath(media))
        self.folder = folder
        self.sdl_dir = sdl_dir
        self.slow_reads = None  # the slow-disk library, for the rows that use it
        self.games = []
        self.helpers = []
        self.x = XServer(folder, screen_size)
        # Software OpenGL paints a screen larger than the game's window more
        # slowly, and every frame of a fade is painted.
        self.deadline = DEADLINE * max(1.0, screen_size[0] * screen_size[1] / (SCREEN_W * SCREEN_H))
        # Where the game's picture lies on the screen (left, top, width,
        # height): a window at the root's origin, or fullscreen's scaled one.
        self.picture = (0, 0, SCREEN_W, SCREEN_H)

    def start(self, name, **options):
        return Game(self, os.path.join(self.folder, name), **options)

    def on_screen(self, x, y):
        """The screen pixel at the centre of game pixel (x, y)."""
        left, top, width, height = self.picture
        return (left + (2 * x + 1) * width // (2 * SCREEN_W),
                top + (2 * y + 1) * height // (2 * SCREEN_H))

    def screen(self):
        """The game's picture, read back at its own 800x600 pixels."""
        left, top, width, height = self.picture
        pixels = self.x.shot()[top:top + height, left:left + width]
        if pixels.shape[:2] != (height, width):
            # A window partly beyond the screen's edge: only what is shown
            # is compared (difference skips the unknown).
            shown = pixels
            pixels = np.full((height, width, 3), np.nan, np.float32)
            pixels[:shown.shape[0], :shown.shape[1]] = shown
        if (width, height) != (SCREEN_W, SCREEN_H):
            pixels = np.asarray(Image.fromarray(pixels).resize((SCREEN_W, SCREEN_H), Image.BOX))
        return Screen(self.media, pixels)

    def see(self, what, test, timeout=None):
        """Waits until the screen passes test(screen) and returns that
        screen. A reading that fails (a cell or digit that matches nothing,
        as while a page fades in) counts as not yet."""
        last = []

        def probe():
            screen = self.screen()
            try:
                passed = test(screen)
                last.clear()
                return screen if passed else None
            except Failure as failure:
                last[:] = [failure]
                return None
        try:
            return wait_for(what, probe, self.deadline if timeout is None else timeout)
        except Failure as failure:
            raise Failure("%s%s" % (failure, "; last reading: %s" % last[0] if last else ""))

    def save_screen(self, name):
        Image.fromarray(self.x.shot()).save(os.path.join(self.folder, name))

    def finish(self):
        for game in self.games:
            game.kill()
        for helper in self.helpers:
            if helper.poll() is None:
                helper.kill()
                helper.wait()
        self.x.stop()


def cell_centre(column, row):
    return (CELL_LEFT + CELL_PITCH * column + CELL_SIZE // 2,
            CELL_TOP + CELL_PITCH * row + CELL_SIZE // 2)


def new_game(suite, game):
    """From the menu into a new game; returns the first screen of it that
    reads cleanly: until the game takes the pointer's move off the board,
    the cursor cross hides parts of some cells."""
    suite.see("the menu", Screen.on_menu)
    game.click_menu(NEW_GAME)
    game.move(*PARK)
    return suite.see("the game screen", lambda s: s.on_game() and s.board(top=1) is not None)


def harmless_cell(board):
    """A cell whose press leaves a top-value-1 board unsolved."""
    solution = solve_binary(board)
    return next(cell for cell in ((5, 6), (0, 0)) if solution != [cell])


def press_and_see(suite, game, board, cell):
    """Presses a cell and waits for the board to show the press."""
    game.click(*cell_centre(*cell))
    game.move(*PARK)
    after = pressed(board, cell[0], cell[1], top=1)
    suite.see("the press at %r" % (cell,), lambda s: np.array_equal(s.board(top=1), after))
    return after


def start_up(suite):
    """A plain start: window, log, music; a close request ends it cleanly;
    the next run starts a fresh log."""
    game = suite.start("run")
    expect(game.geometry() == (0, 0, SCREEN_W, SCREEN_H),
           "the window is %r, not 800x600 at the origin" % (game.geometry(),))
    suite.see("the menu", Screen.on_menu)
    loudness = game.audio_rms()
    expect(loudness > SOUND_RMS, "the menu is silent (RMS %.1f)" % loudness)
    expect(game.close() == 0, "the game exited with a failure status")
    expect(game.log() == START_LINES + ASSET_LINES,
           "unexpected log of a plain start:\n%s" % "\n".join(game.log()))

    with open(os.path.join(game.folder, "log.txt"), "a") as log:
        log.write("a line from an earlier run\n")
    again = suite.start("run")
    suite.see("the menu again", Screen.on_menu)
    again.wait_loaded()
    expect(again.close() == 0, "the second run exited with a failure status")
    expect(again.log() == START_LINES + ASSET_LINES,
           "the second run's log is not its own:\n%s" % "\n".join(again.log()))


def play_level(suite):
    """Solves the first board by reading it off the screen, and moves on."""
    game = suite.start("run", settings="0\n5\n0\n")
    screen = new_game(suite, game)
    expect(screen.counters() == (1, LEVEL_BUDGET[0], 5),
           "a new game shows level, moves, lives %r" % (screen.counters(),))
    board = screen.board(top=1)
    presses = solve_binary(board)
    expect(0 < len(presses) <= LEVEL_BUDGET[0], "the dealt board needs %d presses" % len(presses))

    for cell in presses[:-1]:
        board = press_and_see(suite, game, board, cell)
    game.click(*cell_centre(*presses[-1]))
    game.move(*PARK)
    screen = suite.see("the level-solved banner", Screen.banner_up)
    expect(screen.counters() == (1, LEVEL_BUDGET[0] - len(presses), 5),
           "under the banner the counters read %r" % (screen.counters(),))

    game.click(400, 300)
    game.move(*PARK)
    # The tick that takes the click still draws the banner over the empty
    # board; the next one shows the new deal.
    screen = suite.see("the next level", lambda s: s.on_game() and not s.banner_up() and
                       s.counters()[0] == 2 and s.board(top=1).any())
    expect(screen.counters() == (2, LEVEL_BUDGET[1], 5),
           "the second level shows level, moves, lives %r" % (screen.counters(),))
    expect(len(solve_binary(screen.board(top=1))) <= LEVEL_BUDGET[1],
           "the second board is not a deal of its level:\n%r" % screen.board(top=1))
    expect(game.close() == 0, "the game exited with a failure status")


def overdraw(game, board):
    """Presses four cells that the board's solution does not use, so the
    board is never solved on the way and the budget of 3 runs out."""
    solution = set(solve_binary(board))
    spare = [(c, r) for r in (1, 4, 7, 10) for c in (1, 4, 7, 10) if (c, r) not in solution][:4]
    for cell in spare:
        game.click(*cell_centre(*cell))
    game.move(*PARK)


def fresh_deal(screen, lives):
    """A level-0 board as dealt, with a full budget. The tick that takes
    the overdrawing press still shows the old board under the new counters,
    and that board needs more than 3 presses."""
    return (screen.on_game() and screen.counters() == (1, LEVEL_BUDGET[0], lives) and
            0 < len(solve_binary(screen.board(top=1))) <= LEVEL_BUDGET[0])


def lose(suite):
    """One life: the first overdrawn budget takes it and deals afresh, the
    second ends the game."""
    game = suite.start("run", settings="0\n1\n0\n")
    screen = new_game(suite, game)
    expect(screen.counters() == (1, LEVEL_BUDGET[0], 1),
           "a new game shows level, moves, lives %r" % (screen.counters(),))
    overdraw(game, screen.board(top=1))
    screen = suite.see("a fresh board after the lost life", lambda s: fresh_deal(s, lives=0))

    overdraw(game, screen.board(top=1))
    suite.see("the game-over page", Screen.on_game_over)
    # Past the end of the lost-life effect, only the tune can sound.
    loudness = game.audio_rms(1.0, skip=0.5)
    expect(loudness > SOUND_RMS, "the game-over page is silent (RMS %.1f)" % loudness)
    game.click(400, 300)
    suite.see("the menu after the game-over page", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    expect("Mix_LoadMUS gameover.ogg OK" in log, "the game-over tune was not loaded")
    tune = log.index("Mix_LoadMUS gameover.ogg OK")
    expect("Mix_LoadMUS m1.ogg OK" in log[tune:], "the menu music was not loaded back")


def quit_dialog(suite):
    """The quit button asks first: No plays on, Yes leaves for the menu."""
    game = suite.start("run", settings="0\n3\n0\n")
    screen = new_game(suite, game)
    board, counters = screen.board(top=1), screen.counters()

    game.click(*QUIT_BUTTON)
    suite.see("the quit question", Screen.dialog_up)
    game.click(NO_AT[0] + NO_SIZE[0] // 2, NO_AT[1] + NO_SIZE[1] // 2)
    game.move(*PARK)
    # The first frames after No may still show the cursor under the button.
    screen = suite.see("the board again", lambda s: s.on_game() and not s.dialog_up() and
                       s.board(top=1) is not None)
    expect(np.array_equal(screen.board(top=1), board), "No changed the board")
    expect(screen.counters() == counters, "No changed the counters to %r" % (screen.counters(),))
    press_and_see(suite, game, board, harmless_cell(board))

    game.click(*QUIT_BUTTON)
    suite.see("the quit question again", Screen.dialog_up)
    game.click(YES_AT[0] + YES_SIZE[0] // 2, YES_AT[1] + YES_SIZE[1] // 2)
    suite.see("the menu after Yes", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")


def arrow(x, row):
    return x + ARROW // 2, row + ARROW // 2


def open_options(suite, game):
    suite.see("the menu", Screen.on_menu)
    game.click_menu(OPTIONS)
    return suite.see("the options page", lambda s: s.on_options() and s.option_counters())


def options(suite):
    """The arrows change the settings, Back writes them, the next run reads
    them and a new game uses them."""
    game = suite.start("run")
    screen = open_options(suite, game)
    expect(screen.option_counters() == (1, 0), "without opt.dat the page shows %r" %
           (screen.option_counters(),))
    # The start level stops at the first level, and the arrows never take
    # lives below 1.
    for x, row, times in ((LEFT_ARROW_X, START_LEVEL_ROW, 1), (RIGHT_ARROW_X, START_LEVEL_ROW, 4),
                          (LEFT_ARROW_X, START_LEVEL_ROW, 1),
                          (RIGHT_ARROW_X, LIVES_ROW, 2), (LEFT_ARROW_X, LIVES_ROW, 3)):
        for _ in range(times):
            game.click(*arrow(x, row))
    # The page may pass through the final values on the way; the file
    # written on leaving tells what the clicks added up to.
    suite.see("start level 4 and 1 life", lambda s: s.option_counters() == (4, 1))
    game.click(*BACK_BUTTON)
    suite.see("the menu after Back", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")
    with open(os.path.join(game.folder, "opt.dat")) as saved:
        text = saved.read()
    expect(text == "3\n1\n0\n", "opt.dat holds %r" % text)

    again = suite.start("run")
    screen = open_options(suite, again)
    expect(screen.option_counters() == (4, 1), "after a restart the page shows %r" %
           (screen.option_counters(),))
    again.click(*BACK_BUTTON)
    screen = new_game(suite, again)
    expect(screen.counters() == (4, LEVEL_BUDGET[3], 1),
           "the new game shows level, moves, lives %r" % (screen.counters(),))
    expect(again.close() == 0, "the game exited with a failure status")


# A 4:3 screen larger than the game: fullscreen fills it, a window does not.
DISPLAY_SCREEN = (1024, 768)


def display(suite):
    """The display switch rebuilds the display in fullscreen; there, and
    only there, losing and regaining the focus rebuilds it again."""
    x = suite.x
    game = suite.start("run")
    suite.picture = game.geometry()
    suite.see("the menu", Screen.on_menu)
    # Another client to take the focus, in a corner of the screen beside
    # the window.
    xlogo = subprocess.Popen(["xlogo", "-geometry", "40x30+%d+%d" % (DISPLAY_SCREEN[0] - 40,
                                                                      DISPLAY_SCREEN[1] - 30)],
                             env=x.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    suite.helpers.append(xlogo)
    other = wait_for("the xlogo window", lambda: x.xdotool(
        "search", "--name", "^xlogo$", check=False).split())[0]

    # A rebuild makes new windows, so a mark on the old one tells.
    def mark():
        run(["xprop", "-id", game.find_window(), "-f", "_KALMORA_E2E", "8s",
             "-set", "_KALMORA_E2E", "old"], x.env)

    def rebuilt():
        window = game.find_window()
        if not window:
            return False
        # A window destroyed between the search and this read is no answer.
        marked = run(["xprop", "-id", window, "_KALMORA_E2E"], x.env, check=False)
        return marked.returncode == 0 and "not found" in marked.stdout

    # Fullscreen is a screen-sized window: the classic library maps a
    # nameless one of its own only while it is fullscreen (its game window
    # stays screen-sized behind it), sdl12-compat sizes the game window.
    def fullscreen_shown():
        tree = run(["xwininfo", "-root", "-children"], x.env).stdout
        covering = [line.split()[0] for line in tree.splitlines()
                    if "%dx%d+0+0" % DISPLAY_SCREEN in line and
                    (suite.sdl_dir or "(has no name)" in line)]
        return any("IsViewable" in run(["xwininfo", "-id", window], x.env).stdout
                   for window in covering)

    def focus_away_and_back(after_loss):
        # The server starts with PointerRoot focus and nothing ever gave the
        # game's window the focus, so it must get it before it can lose it.
        x.xdotool("windowfocus", game.find_window())
        x.xdotool("windowfocus", other)
        after_loss()
        x.xdotool("windowfocus", game.find_window())

    # In a window the same moves rebuild nothing; the log's count at the end
    # tells whether one happened.
    mark()
    focus_away_and_back(lambda: time.sleep(0.5))
    suite.see("the menu in a window", Screen.on_menu)
    expect(not rebuilt() and not fullscreen_shown(), "a windowed game rebuilt its display")

    open_options(suite, game)
    game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
    game.click(*BACK_BUTTON)
    wait_for("the rebuild into fullscreen", rebuilt)
    suite.picture = (0, 0) + DISPLAY_SCREEN
    suite.see("the menu in fullscreen", Screen.on_menu)
    expect(fullscreen_shown(), "the rebuilt display is not fullscreen")

    # The classic library leaves fullscreen 200 ms after its event pump
    # takes in a focus loss, so by then the game's ticks have seen the loss
    # too. sdl12-compat stays in fullscreen, showing nothing of the loss
    # outside; half a second is many ticks.
    mark()
    if suite.sdl_dir:
        focus_away_and_back(lambda: time.sleep(0.5))
    else:
        focus_away_and_back(lambda: wait_for("the game to leave fullscreen",
                                             lambda: not fullscreen_shown()))
    wait_for("the rebuild after the focus came back", rebuilt)
    xlogo.terminate()
    xlogo.wait()
    suite.see("the menu after the focus came back", Screen.on_menu)
    expect(fullscreen_shown(), "the display is not fullscreen after the focus came back")
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    expect(log == START_LINES + ASSET_LINES * 3,
           "expected a start and two rebuilds, the log reads:\n%s" % "\n".join(log))
    with open(os.path.join(game.folder, "opt.dat")) as saved:
        text = saved.read()
    expect(text == "0\n0\n1\n", "opt.dat holds %r after the switch" % text)


# Screens larger than the game, and where fullscreen must show its picture
# on each: the largest centred 4:3 part, black bars beside or above it. On a
# desktop of two monitors (RandR monitors set on one screen: name, geometry)
# fullscreen covers one of them and leaves the other black: the primary one
# at start, then the one that holds the window it was switched from (both
# libraries put a new window mostly on the left one).
FULLSCREEN_SCREENS = {
    "fullscreen_wide": ((1920, 1080), (240, 0, 1440, 1080)),
    "fullscreen_tall": ((1280, 1024), (0, 32, 1280, 960)),
    "fullscreen_two_monitors": ((3200, 1080), (1920, 32, 1280, 960), (240, 0, 1440, 1080),
                                [("*right", "1280/338x1024/270+1920+0"),
                                 ("left", "1920/508x1080/286+0+0")]),
}


def see_fullscreen(suite, what, area, mode):
    """Waits for the menu in fullscreen, scaled into `area`, with black
    bars around it and the screen still at `mode`."""
    x = suite.x
    suite.picture = area
    suite.see(what, Screen.on_menu)
    expect(x.mode() == mode, "the screen's mode changed from %r to %r" % (mode, x.mode()))
    left, top, width, height = area
    pixels = x.shot().astype(np.int32)
    inside = np.zeros(pixels.shape[:2], bool)
    inside[top:top + height, left:left + width] = True
    expect(not pixels[~inside].any(), "%s: the bars are not black" % what)
    # The picture reaches each edge of its area: no row or column of it is
    # left to the bars' black.
    edges = (pixels[top, left:left + width], pixels[top + height - 1, left:left + width],
             pixels[top:top + height, left], pixels[top:top + height, left + width - 1])
    expect(all(edge.mean() > 10 for edge in edges),
           "%s: the picture does not reach the edges of %r" % (what, area))


def fullscreen(suite, area, area_again=None, monitors=()):
    """Fullscreen takes the screen at its own mode and shows the picture
    scaled into `area`; every control answers where it is drawn there, and
    the switch on the options page leads to a window and back, into
    `area_again` when that differs."""
    x = suite.x
    for name, geometry in monitors:
        run(["xrandr", "--setmonitor", name, geometry, "none"], x.env)
    mode = x.mode()
    game = suite.start("run", settings="0\n3\n1\n")

    def in_fullscreen(what, area=area):
        see_fullscreen(suite, what, area, mode)

    in_fullscreen("the menu in fullscreen")
    # A tile, the quit area and the dialog's No, each clicked where it is drawn.
    board = new_game(suite, game).board(top=1)
    board = press_and_see(suite, game, board, harmless_cell(board))
    game.click(*QUIT_BUTTON)
    suite.see("the quit question", Screen.dialog_up)
    game.click(NO_AT[0] + NO_SIZE[0] // 2, NO_AT[1] + NO_SIZE[1] // 2)
    game.move(*PARK)
    suite.see("the board after No", lambda s: s.on_game() and not s.dialog_up() and
              np.array_equal(s.board(top=1), board))
    game.click(*QUIT_BUTTON)
    suite.see("the quit question again", Screen.dialog_up)
    game.click(YES_AT[0] + YES_SIZE[0] // 2, YES_AT[1] + YES_SIZE[1] // 2)

    # An options arrow, then the switch into a window.
    open_options(suite, game)
    game.click(*arrow(RIGHT_ARROW_X, START_LEVEL_ROW))
    suite.see("start level 2", lambda s: s.option_counters() == (2, 3))
    game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
    game.click(*BACK_BUTTON)
    # Where a new window goes is up to SDL without a window manager: the
    # classic library puts it at the origin, sdl12-compat in the middle.
    def window_shown():
        geometry = game.geometry()
        return geometry if geometry and geometry[2:] == (SCREEN_W, SCREEN_H) else None

    suite.picture = wait_for("an 800x600 window", window_shown)
    suite.see("the menu in a window", Screen.on_menu)
    expect(x.mode() == mode, "the screen's mode changed in a window to %r" % (x.mode(),))

    open_options(suite, game)
    game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
    game.click(*BACK_BUTTON)
    in_fullscreen("the menu in fullscreen again", area_again or area)
    expect(game.close() == 0, "the game exited with a failure status")
    # The new game loaded its band's background between the start and the
    # two rebuilds.
    log = game.log()
    expect(log == START_LINES + ASSET_LINES + ["Texture back1.jpg loading ok"] + ASSET_LINES * 2,
           "expected a start, a new game and two rebuilds, the log reads:\n%s" % "\n".join(log))
    with open(os.path.join(game.folder, "opt.dat")) as saved:
        text = saved.read()
    expect(text == "1\n3\n1\n", "opt.dat holds %r after the switches" % text)


# Changes of the screen made under fullscreen, as a desktop makes them:
# (the screen's size, its monitors as in FULLSCREEN_SCREENS, the picture's
# area; the xrandr settings of the change, the screen's size and the
# picture's area after it). The right monitor goes as when a laptop leaves
# its dock; where the left one is the output's own, none is left beside it
# for the whole screen, as when an output is switched off and the screen
# keeps its size. The single screen is first given a mode, whose notices
# change nothing that matters, and then switched to it.
SCREEN_CHANGES = {
    "fullscreen_monitor_removed": (
        (3200, 1080), FULLSCREEN_SCREENS["fullscreen_two_monitors"][3], (1920, 32, 1280, 960),
        [["--delmonitor", "right"]], (3200, 1080), (240, 0, 1440, 1080)),
    "fullscreen_one_monitor_left": (
        (3200, 1080), [("*right", "1280/338x1024/270+1920+0"),
                       ("left", "1920/508x1080/286+0+0", "screen")], (1920, 32, 1280, 960),
        [["--delmonitor", "right"]], (3200, 1080), (240, 0, 1440, 1080)),
    "fullscreen_resolution_changed": (
        (1920, 1080), (), (240, 0, 1440, 1080),
        [["--newmode", "1280x1024", "0", "1280", "0", "0", "0", "1024", "0", "0", "0"],
         ["--addmode", "screen", "1280x1024"],
         ["--output", "screen", "--mode", "1280x1024", "--fb", "1280x1024"]],
        (1280, 1024), (0, 32, 1280, 960)),
}


def screen_changed(suite, monitors, area, change, size_after, area_after):
    """Fullscreen follows a change of the screen or its monitors: its
    picture moves to the monitor that now holds it, or the primary one, at
    the new size with black bars, and a click lands where a menu item is
    drawn. The game itself never changes the screen's mode, and it rebuilds
    its display once."""
    x = suite.x
    for name, geometry, *output in monitors:
        run(["xrandr", "--setmonitor", name, geometry, output[0] if output else "none"], x.env)
    game = suite.start("run", settings="0\n3\n1\n")
    see_fullscreen(suite, "the menu in fullscreen", area, x.mode())
    for settings in change:
        run(["xrandr"] + settings, x.env)
    changed = time.monotonic()
    x.size = size_after
    mode = x.mode()
    see_fullscreen(suite, "the menu after the change", area_after, mode)
    # For the record, not a bound: read from screenshots, which are slow.
    print("the picture followed the change in %.1f s" % (time.monotonic() - changed))
    game.click_menu(OPTIONS)
    suite.see("the options page", Screen.on_options)
    expect(x.mode() == mode, "the screen's mode changed from %r to %r" % (mode, x.mode()))
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES and
           log.count(ASSET_LINES[0]) == 2,
           "expected a start and one rebuild, the log reads:\n%s" % "\n".join(log))


# Desktops at a scale, as a player's would be set, and the window the game
# must open on each: (the screen's size, the X resources set with xrdb as
# the desktop's settings daemon sets them, the environment, the work area
# a window manager would publish, the window's size, whether to switch to
# fullscreen and back). 1920x1080 holds no 1600x1200 window: the largest
# 4:3 size within the work area left by a 40-pixel panel.
SCALED_WINDOWS = {
    "window_scale_2x": ((3840, 2160), "Xft.dpi:\t192\n", {}, None, (1600, 1200), True),
    "window_scale_1_5x": ((3840, 2160), None, {"GDK_SCALE": "1.5"}, None, (1200, 900), False),
    "window_scale_fits": ((1920, 1080), "Xft.dpi:\t192\n", {}, (0, 40, 1920, 1040),
                          (1384, 1038), True),
    "window_scale_none": ((3840, 2160), None, {}, None, (SCREEN_W, SCREEN_H), False),
}


def scaled_window(suite, resources, env, work_area, size, switch):
    """On a scaled desktop the window is the game's picture at the desktop's
    scale, within the room the monitor leaves; a tile answers where it is
    drawn there, and the options page's switch to fullscreen and back
    leaves the window at that size."""
    x = suite.x
    if resources:
        path = os.path.join(suite.folder, "resources")
        with open(path, "w") as out:
            out.write(resources)
        run(["xrdb", "-merge", path], x.env)
    if work_area:
        run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
             ",".join(str(value) for value in work_area)], x.env)
    game = suite.start("run", settings="0\n5\n0\n", extra_env=env)

    def window_shown():
        geometry = game.geometry()
        return geometry if geometry and geometry[2:] == size else None

    suite.picture = wait_for("a %dx%d window" % size, window_shown)
    if work_area:
        left, top, width, height = work_area
        expect(width >= size[0] and height >= size[1], "the window does not fit the work area")
    suite.see("the menu", Screen.on_menu)
    board = new_game(suite, game).board(top=1)
    press_and_see(suite, game, board, harmless_cell(board))
    game.click(*QUIT_BUTTON)
    suite.see("the quit question", Screen.dialog_up)
    game.click(YES_AT[0] + YES_SIZE[0] // 2, YES_AT[1] + YES_SIZE[1] // 2)
    rebuilds = 0
    if switch:
        mode = x.mode()
        open_options(suite, game)
        game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
        game.click(*BACK_BUTTON)
        see_fullscreen(suite, "the menu in fullscreen", fitted_area(x.size), mode)
        open_options(suite, game)
        game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
        game.click(*BACK_BUTTON)
        suite.picture = wait_for("a %dx%d window again" % size, window_shown)
        suite.see("the menu in a window again", Screen.on_menu)
        game.click_menu(OPTIONS)
        suite.see("the options page in the window again", Screen.on_options)
        rebuilds = 2
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES and
           log.count(ASSET_LINES[-1]) == 1 + rebuilds,
           "expected a start and %d rebuilds, the log reads:\n%s" % (rebuilds, "\n".join(log)))


def fitted_area(screen):
    """Where fullscreen shows the picture on a screen of one monitor."""
    width, height = screen
    shown_width, shown_height = min(width, height * SCREEN_W // SCREEN_H), \
        min(height, width * SCREEN_H // SCREEN_W)
    return ((width - shown_width) // 2, (height - shown_height) // 2, shown_width, shown_height)


# Room for a window sdl12-compat doubles, and for fullscreen's picture
# doubled between bars.
SCALING_SCREEN = (1920, 1200)


def players_scaling(suite):
    """The game leaves sdl12-compat's scaling framebuffer out, but a player
    may ask for it: SDL12COMPAT_OPENGL_SCALING=1, or a window the library
    scales (SDL12COMPAT_WINDOW_SCALING=2). The frame then reaches the window
    only through the library's copy and swap; the picture is the same,
    the bars black, a part painted after a whole frame shows the press, and
    clicks land where things are drawn. The classic library reads neither
    variable: its window stays at the game's size."""
    x = suite.x
    mode = x.mode()
    game = suite.start("fullscreen", settings="0\n1\n1\n",
                       extra_env={"SDL12COMPAT_OPENGL_SCALING": "1"})
    see_fullscreen(suite, "the menu in fullscreen on the library's framebuffer",
                   (160, 0, 1600, 1200), mode)
    board = new_game(suite, game).board(top=1)
    press_and_see(suite, game, board, harmless_cell(board))
    expect(game.close() == 0, "the game exited with a failure status")

    game = suite.start("window", settings="0\n1\n0\n", window_at=(0, 0),
                       extra_env={"SDL12COMPAT_WINDOW_SCALING": "2"})
    size = (2 * SCREEN_W, 2 * SCREEN_H) if suite.sdl_dir else (SCREEN_W, SCREEN_H)
    geometry = wait_for("a %dx%d window" % size, lambda: (
        lambda shown: shown if shown and shown[2:] == size else None)(game.geometry()))
    suite.picture = geometry
    suite.see("the menu in the window", Screen.on_menu)
    board = new_game(suite, game).board(top=1)
    press_and_see(suite, game, board, harmless_cell(board))
    expect(game.close() == 0, "the game exited with a failure status")


def menu_item_at(point):
    """The menu item at a game pixel, or None."""
    x, y = point
    if MENU_X <= x < MENU_X + L.MENU_W and MENU_Y <= y < MENU_Y + MENU_ITEM_H * len(L.MENU_ITEMS):
        return (y - MENU_Y) // MENU_ITEM_H
    return None


# What a click on a menu item leads to.
MENU_PAGES = {NEW_GAME: ("the game screen", Screen.on_game),
              OPTIONS: ("the options page", Screen.on_options)}
RESTING_SCREEN = FULLSCREEN_SCREENS["fullscreen_wide"][0]


def resting_pointer(suite):
    """A click where the pointer already rests acts there, with no motion
    since the window appeared: at start-up in a window and in fullscreen,
    and after each of the options page's switches. Where a switch leaves
    the pointer depends on the library (the classic one moves it to the
    middle of a new fullscreen display); each case places the window so
    that it rests over a menu item either way."""
    x = suite.x
    area = FULLSCREEN_SCREENS["fullscreen_wide"][1]
    # Back is clicked where the pointer, left there, lies over a menu item
    # once the display is rebuilt: from a window at the origin into
    # fullscreen, and from fullscreen into a window placed for it, which
    # then reaches below the screen's edge (no window wholly on the screen
    # could have an item under that place); the part on the screen tells
    # the pages apart.
    back_into_fullscreen = (760, 580)
    back_into_window = (703, 566)
    window_for_return = (1106, 685)

    def game_point(picture):
        shown = x.xdotool("getmouselocation", "--shell")
        where = dict(line.split("=", 1) for line in shown.split())
        left, top, width, height = picture
        return ((int(where["X"]) - left) * SCREEN_W // width,
                (int(where["Y"]) - top) * SCREEN_H // height)

    def click_where_resting(what):
        point = game_point(suite.picture)
        item = menu_item_at(point)
        expect(item in MENU_PAGES, "%s: the pointer rests at %r, over no item to try" % (what, point))
        x.xdotool("click", "1")
        page, shows = MENU_PAGES[item]
        suite.see("%s after a click without motion %s" % (page, what), shows)

    def window_shown(game):
        geometry = game.geometry()
        return geometry if geometry and geometry[2:] == (SCREEN_W, SCREEN_H) else None

    for what, fullscreen_start, window_at in (("in a window", False, (0, 0)),
                                              ("in fullscreen", True, (0, 0))):
        suite.picture = area if fullscreen_start else window_at + (SCREEN_W, SCREEN_H)
        x.xdotool("mousemove", *suite.on_screen(400, 284))
        game = suite.start("run", settings="0\n3\n%d\n" % fullscreen_start, window_at=window_at)
        suite.see("the menu %s" % what, Screen.on_menu)
        click_where_resting("at start-up %s" % what)
        expect(game.close() == 0, "the game exited with a failure status")

    game = suite.start("run", settings="0\n3\n0\n", window_at=(0, 0))
    suite.picture = (0, 0, SCREEN_W, SCREEN_H)
    open_options(suite, game)
    game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
    game.click(*back_into_fullscreen)
    suite.picture = area
    suite.see("the menu in fullscreen", Screen.on_menu)
    click_where_resting("after the switch into fullscreen")
    expect(game.close() == 0, "the game exited with a failure status")

    # sdl12-compat, leaving fullscreen for a window that reaches beyond the
    # screen, puts it 240 pixels right of where it was asked and draws the
    # picture into it at the fullscreen scale: nothing of the menu could be
    # read there.
    if suite.sdl_dir:
        return
    game = suite.start("run", settings="0\n3\n1\n", window_at=window_for_return)
    suite.picture = area
    open_options(suite, game)
    game.click(SWITCH_AT[0] + 32, SWITCH_AT[1] + 32)
    game.click(*back_into_window)
    suite.picture = wait_for("an 800x600 window", lambda: window_shown(game))
    suite.see("the menu in a window", Screen.on_menu)
    click_where_resting("after the switch into a window")
    expect(game.close() == 0, "the game exited with a failure status")


# Another window over the top-left of the board, its right edge across
# cell (5, 2); a press beside it changes that cell while it is covered.
COVER_BOX = (80, 40, 250, 250)


def cover_board(suite):
    """Opens the covering window; returns its process and the screen as
    seen once it covers the board."""
    shown = suite.screen().region(*COVER_BOX)
    cover = subprocess.Popen(["xlogo", "-geometry", "%dx%d+%d+%d" % (COVER_BOX[2:] + COVER_BOX[:2])],
                             env=suite.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    suite.helpers.append(cover)
    return cover, suite.see("the board covered",
                            lambda s: difference(s.region(*COVER_BOX), shown) > 20)


def uncover(suite):
    """The game paints only frames that change, yet a window mapped again
    after it was hidden, or uncovered after a frame changed beneath
    another window, shows the game's current frame."""
    x = suite.x
    game = suite.start("run", settings="0\n5\n0\n")
    board = new_game(suite, game).board(top=1)

    window = game.find_window()
    x.xdotool("windowunmap", window)
    suite.see("the window hidden", lambda s: not s.on_game())
    x.xdotool("windowmap", window)
    suite.see("the board again", lambda s: s.on_game() and np.array_equal(s.board(top=1), board))

    cover, _ = cover_board(suite)
    game.click(*cell_centre(6, 2))
    game.move(*PARK)
    cover.terminate()
    cover.wait()
    after = pressed(board, 6, 2, top=1)
    suite.see("the press, uncovered", lambda s: np.array_equal(s.board(top=1), after))
    expect(game.close() == 0, "the game exited with a failure status")


# Openbox as the window manager: no frames, so the game's window stays at
# the origin where the screen is read, and the covering window kept above
# the game, as a window the player keeps on top would be.
OPENBOX_RC = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications>
    <application class="*"><decor>no</decor></application>
    <application name="kalmora">
      <position force="yes"><x>0</x><y>0</y></position>
    </application>
    <application class="XLogo"><layer>above</layer></application>
  </applications>
</openbox_config>
"""


def start_window_manager(suite):
    rc = os.path.join(suite.folder, "openbox-rc.xml")
    with open(rc, "w") as out:
        out.write(OPENBOX_RC)
    manager = subprocess.Popen(["openbox", "--config-file", rc], env=suite.x.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    suite.helpers.append(manager)
    wait_for("openbox to manage the screen", lambda: "window id" in run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], suite.x.env, check=False).stdout)


def uncover_managed(suite):
    """Under a real window manager the game's window, iconified and
    restored, or covered by another window while a frame changes beneath
    and then uncovered, shows the game's current frame."""
    # A screen larger than the game's window: openbox takes a frameless
    # window that fills the screen for a fullscreen one and puts it above
    # every other while focused, and the cover would not stay on top.
    suite.x.stop()
    suite.x = x = XServer(suite.folder, size=(SCREEN_W + 200, SCREEN_H + 100))
    start_window_manager(suite)
    game = suite.start("run", settings="0\n5\n0\n")
    expect(game.geometry() == (0, 0, SCREEN_W, SCREEN_H),
           "openbox put the window at %r" % (game.geometry(),))
    board = new_game(suite, game).board(top=1)

    window = game.find_window()
    x.xdotool("windowminimize", window)
    suite.see("the window iconified", lambda s: not s.on_game())
    x.xdotool("windowactivate", window)
    suite.see("the board again", lambda s: s.on_game() and np.array_equal(s.board(top=1), board))

    cover, covered = cover_board(suite)
    # Cell (7, 2), which the press changes, lies beside the cover.
    beside = (CELL_LEFT + CELL_PITCH * 7, CELL_TOP + CELL_PITCH * 2, CELL_SIZE, CELL_SIZE)
    game.click(*cell_centre(6, 2))
    game.move(*PARK)
    after = pressed(board, 6, 2, top=1)
    suite.see("the press beside the cover, which stays on top", lambda s: difference(
        s.region(*beside), covered.region(*beside)) > 20 and difference(
        s.region(*COVER_BOX), covered.region(*COVER_BOX)) < 1)
    cover.terminate()
    cover.wait()
    suite.see("the press, uncovered", lambda s: np.array_equal(s.board(top=1), after))
    expect(game.close() == 0, "the game exited with a failure status")


# Folders the game is refused in, as a copy of its executable would be:
# what stands for media/ in each, and the end of the line's first part.
NO_MEDIA = [
    ("copied", lambda media: None, "does not exist"),
    ("media-is-a-file", lambda media: open(media, "w").close(), "is not a folder"),
    ("media-links-nowhere", lambda media: os.symlink(media + "-removed", media),
     "is a link to nothing"),
]


def missing_media(suite):
    """No media folder at all: the game ends with status 1 before opening a
    window, saying on one line, on the terminal and in the log, where it
    looked and how it is started. A media folder that lost its files runs
    on, each load failing and logged, the frames cleared to black."""
    for name, plant, problem in NO_MEDIA:
        folder = os.path.join(suite.folder, name)
        os.makedirs(folder)
        plant(os.path.join(folder, "media"))
        game = suite.start(name, media=False, wait=False)
        expect(game.wait_exit() == 1, "%s: not refused with status 1" % name)
        expect(not suite.x.xdotool("search", "--name", "^Kalmora$", check=False).split(),
               "%s: a window was opened" % name)
        with open(os.path.join(folder, "output.txt")) as output:
            terminal = output.read().splitlines()
        log = game.log()
        expect(len(log) == 1 and terminal == ["kalmora: " + log[0]],
               "%s: not one line on the terminal and in the log:\n%s\n--\n%s" %
               (name, "\n".join(terminal), "\n".join(log)))
        looked = "No media folder: %s %s. " % (os.path.join(folder, "media"), problem)
        expect(log[0].startswith(looked) and "bash scripts/play.sh" in log[0],
               "%s: the line does not say where and how: %r" % (name, log[0]))

    folder = os.path.join(suite.folder, "emptied")
    os.makedirs(os.path.join(folder, "media"))
    game = suite.start("emptied", media=False)
    # Nothing loaded, nothing drawn: the frames are cleared to black.
    suite.see("a cleared frame", lambda s: not s.pixels.any())
    game.click_menu(NEW_GAME)  # nothing to hit: the items have no size
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    names = PICTURES + MUSIC + EFFECTS
    expect(log[:4] == START_LINES and len(log) == 4 + len(names),
           "unexpected log:\n%s" % "\n".join(log))
    sounds_from = 4 + len(PICTURES)
    expect(log[4:sounds_from] == ["Texture %s ERROR" % name for name in PICTURES],
           "unexpected picture lines:\n%s" % "\n".join(log[4:sounds_from]))
    for line, name in zip(log[sounds_from:], MUSIC + EFFECTS):
        kind = "Mix_LoadMUS" if name in MUSIC else "Mix_LoadWAV"
        expect(line.startswith("%s %s " % (kind, name)) and line != "%s %s OK" % (kind, name),
               "not a failure line for %s: %r" % (name, line))


# A slow disk under the media (a network file system, a slow USB stick):
# every read of a media file waits this long. The pictures after the
# menu's then take seconds to load, long after the menu is seen.
SLOW_READ_MS = 150


def slow_game(suite, name):
    """A run whose every read of a media file is late by SLOW_READ_MS;
    returns the game and the file the slow-disk library lists the reads
    in."""
    expect(suite.slow_reads, "the slow_disk rows need --slow-reads")
    folder = os.path.join(suite.folder, name)
    reads = os.path.join(suite.folder, name + "-reads.txt")
    env = {"LD_PRELOAD": suite.slow_reads, "KALMORA_SLOW_FOLDER": os.path.join(folder, "media", ""),
           "KALMORA_SLOW_MS": str(SLOW_READ_MS), "KALMORA_SLOW_LOG": reads}
    if built_with_address_sanitizer(suite.game):
        # The library comes before the sanitizer's runtime, which asks to
        # be first.
        env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    return suite.start(name, extra_env=env), reads


def delayed_reads(reads):
    """The media files the slow disk was read from, one entry a read."""
    with open(reads) as listed:
        lines = listed.read().splitlines()
    expect(not any(line.startswith("mapped ") for line in lines), "a media file was mapped")
    return [os.path.basename(line.split(" ", 1)[1]) for line in lines]


def wait_sounds_loading(reads):
    """Waits until the first sound file has been read from the slow disk:
    the device has answered, the pictures are in and the sounds load."""
    def first_sound_read():
        return os.path.exists(reads) and (MUSIC + EFFECTS)[0] in delayed_reads(reads)
    wait_for("the sounds loading", first_sound_read, interval=0.01)


def menu_item_lit(screen, item):
    """The item shows its band of the lit strip."""
    band = screen.media.rgb("menu2.jpg")[item * MENU_ITEM_H:(item + 1) * MENU_ITEM_H, :L.MENU_W]
    shown = screen.region(MENU_X, MENU_Y + item * MENU_ITEM_H, L.MENU_W, MENU_ITEM_H)
    return difference(shown, band) < 8.0


def slow_disk(suite):
    """On a slow disk the menu goes up once its own pictures are read, an
    item lights under the pointer while the rest still loads, the pictures
    or the sounds, and every picture and sound is read with a single
    read."""
    started = time.monotonic()
    game, reads = slow_game(suite, "run")
    suite.see("the menu", Screen.on_menu)
    menu_up = time.monotonic()
    game.move(MENU_X + L.MENU_W // 2, MENU_Y + MENU_ITEM_H * OPTIONS + MENU_ITEM_H // 2)
    suite.see("the lit item", lambda s: menu_item_lit(s, OPTIONS))
    lit = time.monotonic()
    with open(os.path.join(game.folder, "log.txt")) as log:
        logged = log.read().splitlines()
    expect(logged[:len(START_LINES + ASSET_LINES)] != START_LINES + ASSET_LINES,
           "the item lit only once everything was loaded")
    wait_sounds_loading(reads)
    moved = time.monotonic()
    game.move(MENU_X + L.MENU_W // 2, MENU_Y + MENU_ITEM_H * NEW_GAME + MENU_ITEM_H // 2)
    suite.see("the lit item while the sounds load", lambda s: menu_item_lit(s, NEW_GAME))
    lit_among_sounds = time.monotonic()
    # For the record, not bounds: read from screenshots, which are slow.
    print("menu %.1f s after the start, the item lit %.1f s after the pointer moved; "
          "%.1f s while the sounds load" %
          (menu_up - started, lit - menu_up, lit_among_sounds - moved))
    game.wait_loaded(timeout=120)
    expect(game.close() == 0, "the game exited with a failure status")
    expect(game.log() == START_LINES + ASSET_LINES, "unexpected log:\n%s" % "\n".join(game.log()))
    read = delayed_reads(reads)
    for name in PICTURES + MUSIC + EFFECTS:
        expect(read.count(name) == 1, "%s was read %d times" % (name, read.count(name)))


def slow_disk_exit(suite):
    """Exit on a slow disk ends the game within the bound of a stop,
    whatever is left to load, pictures or sounds; the log names what was
    not read."""
    exit_on_slow_disk(suite, during_sounds=False)
    exit_on_slow_disk(suite, during_sounds=True)


def exit_on_slow_disk(suite, during_sounds):
    game, reads = slow_game(suite, "run")
    suite.see("the menu", Screen.on_menu)
    if during_sounds:
        wait_sounds_loading(reads)
    game.click_menu(len(L.MENU_ITEMS) - 1)
    clicked = time.monotonic()
    try:
        status = game.process.wait(STOP_BOUND)
    except subprocess.TimeoutExpired:
        raise Failure("Exit did not end the game within %.1f s" % STOP_BOUND)
    ended = time.monotonic() - clicked
    game.output.close()
    expect(status == 0, "the game exited with status %d" % status)
    log = game.log()
    unread = [name for name in PICTURES if "Texture %s not read: the game was ending" % name in log]
    unread += [name for name in MUSIC + EFFECTS
               if any(line.startswith("Mix_Load") and line.endswith(
                   " %s Not read: the game was ending" % name) for line in log)]
    expect(unread and len(log) == len(START_LINES + ASSET_LINES),
           "the log does not name every asset, some unread:\n%s" % "\n".join(log))
    expect(not set(unread) & set(delayed_reads(reads)), "an asset logged unread was read")
    print("ended %.2f s after the click %s, %d assets left unread" %
          (ended, "during the sounds" if during_sounds else "on the menu", len(unread)))


def slow_disk_stopped(suite):
    """A stop signal on a slow disk ends the game by itself, not by the
    forced stop, within the bound, whatever is left to load, pictures or
    sounds."""
    for during_sounds in (False, True):
        game, reads = slow_game(suite, "run")
        suite.see("the menu", Screen.on_menu)
        if during_sounds:
            wait_sounds_loading(reads)
        sent = time.monotonic()
        expect(stopped_within_bound(game, signal.SIGTERM) == 0,
               "the game exited with a failure status")
        print("ended %.2f s after the signal %s" %
              (time.monotonic() - sent, "during the sounds" if during_sounds else "on the menu"))
        log = game.log()
        expect(not any(line.startswith("Stop forced") for line in log) and
               len(log) < len(START_LINES + ASSET_LINES),
               "not ended by itself while loading:\n%s" % "\n".join(log))


def no_audio(suite):
    """Without an audio device the mixer stays shut and the game plays on
    in silence."""
    game = suite.start("run", settings="0\n2\n0\n", audio_driver="alsa")
    screen = new_game(suite, game)
    board = screen.board(top=1)
    press_and_see(suite, game, board, harmless_cell(board))
    expect(game.close() == 0, "the game exited with a failure status")
    expect(not os.path.exists(game.audio), "sound was written without an audio device")
    log = game.log()
    expect(any(line.endswith("Mix_open_audio -1") for line in log),
           "the mixer's failure is not logged:\n%s" % "\n".join(log))
    expect("Mix_open_audio 0" not in log, "the mixer claims to be open")


class SilentServer:
    """A server that takes every connection and never answers: a sound
    server on a socket at path, or with path None an X server on the first
    free display on the loopback (self.display)."""

    def __init__(self, path):
        if path is not None:
            self.socket = socket.socket(socket.AF_UNIX)
            self.socket.bind(path)
        else:
            self.socket = socket.socket()
            for number in range(60, 200):
                try:
                    self.socket.bind(("127.0.0.1", 6000 + number))
                    break
                except OSError:
                    continue
            self.display = "127.0.0.1:%d" % number
        self.socket.listen(16)
        self.held = []
        threading.Thread(target=self.take, daemon=True).start()

    def take(self):
        while True:
            try:
                self.held.append(self.socket.accept()[0])
            except OSError:
                return


SOUND_NOT_ANSWERING = "Sound device not answering: playing silently until it does"
# Sound devices that never answer, and how each run is ended (None: a
# close request). Without a driver named, SDL tries the sound server first.
STUCK_SOUND = [
    ("pulse", {"SDL_AUDIODRIVER": "pulse"}, signal.SIGTERM),
    ("no-driver-named", {"SDL_AUDIODRIVER": None}, signal.SIGINT),
    ("disk-into-unread-pipe", {"SDL_AUDIODRIVER": "disk"}, signal.SIGHUP),
    ("pulse-closed", {"SDL_AUDIODRIVER": "pulse"}, None),
]


# However the game is blocked, a stop signal ends it within this long.
STOP_BOUND = 1.0


def stopped_within_bound(game, *numbers):
    """Sends the signals one after another and waits for the game to end;
    returns its status, having checked it ended within STOP_BOUND of the
    last one."""
    for number in numbers:
        game.process.send_signal(number)
    sent = time.monotonic()
    try:
        status = game.process.wait(STOP_BOUND)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end the game within %.1f s" %
                      ("+".join(signal.Signals(n).name for n in numbers), STOP_BOUND))
    expect(time.monotonic() - sent <= STOP_BOUND, "the game took longer than its bound to end")
    game.output.close()
    return status


def end_game(game, number):
    """Ends the game by a close request (number None) or by that signal;
    returns its exit status."""
    if number is None:
        return game.close()
    game.process.send_signal(number)
    return game.wait_exit()


def stuck_sound(suite):
    """A sound device that never answers holds neither the menu, a click,
    the close request nor a stop signal: the game plays silently, says so
    in its log, and ends with status 0, opt.dat as it was."""
    server_path = os.path.join(suite.folder, "silent.sock")
    server = SilentServer(server_path)
    unread = os.path.join(suite.folder, "unread.fifo")
    os.mkfifo(unread)
    settings = "0\n2\n0\n"
    try:
        for name, changes, number in STUCK_SOUND:
            env = dict(changes, PULSE_SERVER="unix:" + server_path)
            if changes["SDL_AUDIODRIVER"] == "disk":
                env["SDL_DISKAUDIOFILE"] = unread
            game = suite.start(name, settings=settings, extra_env=env)
            new_game(suite, game)
            status = end_game(game, number)
            expect(status == 0, "%s: exit status %d" % (name, status))
            log = game.log()
            expect(log.count(SOUND_NOT_ANSWERING) == 1 and
                   not any("Mix_open_audio" in line for line in log),
                   "%s: the log does not say once that the sound is late:\n%s" %
                   (name, "\n".join(log)))
            with open(os.path.join(game.folder, "opt.dat")) as saved:
                expect(saved.read() == settings, "%s: opt.dat changed" % name)
    finally:
        server.socket.close()


def pulseaudio_address(suite, name):
    return "unix:" + os.path.join(suite.folder, "pulse-" + name, "native")


def start_pulseaudio(suite, name):
    """A real sound server of our own, on a socket in the suite's folder;
    started again under the same name, it takes the same socket."""
    home = os.path.join(suite.folder, "pulse-" + name)
    os.makedirs(os.path.join(home, "run"), exist_ok=True)
    path = os.path.join(home, "native")
    if os.path.exists(path):
        os.remove(path)  # left by a server that was killed
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    env.pop("PULSE_SERVER", None)
    with open(os.path.join(home, "pulseaudio.log"), "a") as log:
        server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-F", "/dev/null", "--load=module-null-sink",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + path],
            env=env, stdout=log, stderr=subprocess.STDOUT)
    suite.helpers.append(server)
    wait_for("pulseaudio's socket", lambda: os.path.exists(path))
    return server, pulseaudio_address(suite, name)


def server_rms(address, seconds=0.2):
    """Loudness of what reaches the sound server's null sink over the next
    `seconds`, read from its monitor; 0 when the server cannot be read."""
    wanted = int(44100 * seconds) * 4
    recorder = subprocess.Popen(
        ["parec", "--raw", "--format=s16le", "--channels=2", "--rate=44100",
         "--latency-msec=20", "--device=null.monitor"], env=dict(os.environ, PULSE_SERVER=address),
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    data = b""
    deadline = time.monotonic() + seconds + DEADLINE
    try:
        while len(data) < wanted and time.monotonic() < deadline:
            ready, _, _ = select.select([recorder.stdout], [], [], 0.2)
            chunk = os.read(recorder.stdout.fileno(), wanted - len(data)) if ready else None
            if chunk == b"":
                break
            data += chunk or b""
    finally:
        recorder.kill()
        recorder.wait()
        recorder.stdout.close()
    samples = np.frombuffer(data[:len(data) - len(data) % 2], dtype="<i2").astype(np.float64)
    return float(np.sqrt(np.mean(samples ** 2))) if len(samples) else 0.0


def wait_for_sound_at(address, what):
    """Waits until the game plays to the server at address and its sound
    reaches the server's sink; returns how long the game took to open a
    stream there (the sink's own latency adds about two seconds before the
    sound is read back, for any client)."""
    since = time.monotonic()
    env = dict(os.environ, PULSE_SERVER=address)
    wait_for(what + " (a stream)", lambda: run(["pactl", "list", "short", "sink-inputs"], env,
                                                check=False).stdout.strip(), interval=0.02)
    took = time.monotonic() - since
    wait_for(what, lambda: server_rms(address) > SOUND_RMS)
    return took


SOUND_LOST = "Sound device lost: playing silently until it is back"
SOUND_BACK = "Sound device back"
SOUND_LINES = (["Mix_LoadMUS %s OK" % name for name in MUSIC] +
               ["Mix_LoadWAV %s OK" % name for name in EFFECTS])


def sound_server_restarted(suite):
    """The sound server killed mid-game and started again: the game's
    sound comes back by itself, its music and effects loaded again, and the
    log says once that the device was lost and once that it is back."""
    server, address = start_pulseaudio(suite, "restarted")
    game = suite.start("run", settings="0\n2\n0\n",
                       extra_env={"SDL_AUDIODRIVER": "pulse", "PULSE_SERVER": address})
    suite.see("the menu", Screen.on_menu)
    game.wait_loaded()
    wait_for_sound_at(address, "the menu's music at the server")
    new_game(suite, game)
    server.kill()
    server.wait()
    start_pulseaudio(suite, "restarted")
    took = wait_for_sound_at(address, "the game's sound at the server again")
    print("the game played to the server again %.2f s after it started" % took)
    # The game goes on with its sound: a press plays the click effect.
    screen = suite.see("the game screen", lambda s: s.on_game() and s.board(top=1) is not None)
    board = screen.board(top=1)
    press_and_see(suite, game, board, harmless_cell(board))
    status = game.close()
    expect(status == 0, "exit status %d" % status)
    log = game.log()
    expect(log.count(SOUND_LOST) == 1 and log.count(SOUND_BACK) == 1 and
           log.index(SOUND_LOST) < log.index(SOUND_BACK),
           "the log does not say once that the sound was lost and then back:\n%s" % "\n".join(log))
    after = log[log.index(SOUND_BACK) + 1:]
    expect(after[:len(SOUND_LINES)] == SOUND_LINES,
           "the sounds were not loaded again:\n%s" % "\n".join(log))


def sound_server_late(suite):
    """A sound server that turns up only after the game started is used:
    the music starts by itself, and the log says the first opening failed
    and then the one that succeeded."""
    address = pulseaudio_address(suite, "late")
    game = suite.start("run", settings="0\n2\n0\n",
                       extra_env={"SDL_AUDIODRIVER": "pulse", "PULSE_SERVER": address})
    suite.see("the menu", Screen.on_menu)
    # SDL's reason for a failed opening runs into the mixer's line.
    def openings(log):
        return [line for line in log if line.endswith(("Mix_open_audio -1", "Mix_open_audio 0"))]

    def failed():
        with open(os.path.join(game.folder, "log.txt")) as log:
            return openings(log.read().splitlines())
    wait_for("the failed opening in the log", failed)
    start_pulseaudio(suite, "late")
    took = wait_for_sound_at(address, "the game's sound at the server")
    print("the game played to the server %.2f s after it started" % took)
    status = game.close()
    expect(status == 0, "exit status %d" % status)
    log = game.log()
    expect([line[-2:] for line in openings(log)] == ["-1", " 0"],
           "the log does not say the device failed and then opened:\n%s" % "\n".join(log))
    after = log[log.index("Mix_open_audio 0") + 1:]
    expect(after[:len(SOUND_LINES)] == SOUND_LINES,
           "the sounds were not loaded for the device:\n%s" % "\n".join(log))


def frozen_sound(suite):
    """A sound server frozen mid-game (stopped with SIGSTOP): play goes on,
    and the close request or SIGTERM still ends the game with status 0,
    its log complete and opt.dat as it was."""
    settings = "0\n2\n0\n"
    for name, number in (("closed", None), ("terminated", signal.SIGTERM)):
        server, address = start_pulseaudio(suite, name)
        game = suite.start(name, settings=settings,
                           extra_env={"SDL_AUDIODRIVER": "pulse", "PULSE_SERVER": address})
        suite.see("the menu", Screen.on_menu)
        game.wait_loaded()
        server.send_signal(signal.SIGSTOP)
        new_game(suite, game)
        status = end_game(game, number)
        expect(status == 0, "%s: exit status %d" % (name, status))
        log = game.log()
        expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES,
               "%s: the log:\n%s" % (name, "\n".join(log)))
        with open(os.path.join(game.folder, "opt.dat")) as saved:
            expect(saved.read() == settings, "%s: opt.dat changed" % name)
        server.kill()
        server.wait()


# Users handed out by as_nobody: each call its own.
USERS_GIVEN = itertools.count()


def as_nobody():
    """Root may write anywhere and is held to no process limit, so root runs
    the game as a user that has no process and owns no file. Each call
    gives a user of its own, apart from those of any other suite running
    (this one's process number picks them), so that a process limit on one
    row never counts the processes of another, as when the suites of both
    libraries run side by side."""
    if os.geteuid() != 0:
        return []
    user = 100000 + 64 * os.getpid() + next(USERS_GIVEN) % 64
    return ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"]


def no_threads_prefix():
    """Runs the game where no thread can be made."""
    return ["prlimit", "--nproc=1"] + as_nobody()


def built_with_address_sanitizer(game):
    with open(game, "rb") as binary:
        return b"__asan_init" in binary.read()


def address_space(mb, renderer_threads):
    """An address-space limit, and as many threads of the software renderer
    (each counts in what the game needs)."""
    return dict(prefix=["prlimit", "--as=%d" % (mb << 20)],
                extra_env={"LP_NUM_THREADS": str(renderer_threads)})


# Starved or odd processes: how each is started, and the words it refuses
# with on the terminal (None: it plays). Each limit the game states is held
# on both sides: 19 open files, a stack of 256 KB, and on this 800x600
# screen an address space of 378 MB with the renderer's two threads, 474 MB
# with eight.
STARVED = [
    ("closed-descriptors", dict(prefix=["sh", "-c", 'exec "$0" 0<&- 1>&- 2>&-']), None),
    ("no-threads", dict(prefix=no_threads_prefix()), None),
    ("eight-descriptors", dict(prefix=["prlimit", "--nofile=8:1024"]), None),
    ("19-descriptors", dict(prefix=["prlimit", "--nofile=19:19"]), None),
    ("18-descriptors", dict(prefix=["prlimit", "--nofile=18:18"]), "Too few open files allowed"),
    ("257-KB-stack", dict(prefix=["prlimit", "--stack=%d" % (257 << 10)]), None),
    ("255-KB-stack", dict(prefix=["prlimit", "--stack=%d" % (255 << 10)]),
     "The stack is too small"),
    ("378-MB", address_space(378, 2), None),
    ("377-MB", address_space(377, 2), "Not enough memory"),
    ("474-MB-eight-renderer-threads", address_space(474, 8), None),
    ("473-MB-eight-renderer-threads", address_space(473, 8), "Not enough memory"),
    ("256-MB", address_space(256, 2), "Not enough memory"),
    ("depth-30", dict(depth=30), "colour depth"),
]


def read_only_without_home(suite, folder):
    """A game folder the player may not write to, and no HOME nor XDG
    folders to keep the settings and log in instead."""
    shutil.copy2(suite.game, os.path.join(folder, "kalmora"))
    os.symlink(suite.media.folder, os.path.join(folder, "media"))
    open(os.path.join(folder, "output.txt"), "w").close()
    os.chmod(os.path.join(folder, "output.txt"), 0o666)
    os.chmod(folder, 0o555)
    return dict(prefix=as_nobody(), audio_driver="dummy",
                extra_env={"HOME": None, "XDG_CONFIG_HOME": None, "XDG_STATE_HOME": None})


def disk_full(suite, folder):
    """The game folder on a disk already full when the game starts: a small
    file system of its own, in a mount namespace of its own."""
    if run(["unshare", "-rm", "true"], suite.x.env, check=False).returncode != 0:
        return None
    os.makedirs(os.path.join(folder, "full"))
    size = os.path.getsize(suite.game) // 1024 + 64
    script = ('mount -t tmpfs -o size=%dk tmpfs "$0/full" && cp "$0/kalmora" "$0/full/" && '
              'ln -s "$1" "$0/full/media" && { cat /dev/zero > "$0/full/fill" 2>/dev/null; '
              'exec "$0/full/kalmora"; }') % size
    return dict(audio_driver="dummy",
                prefix=["unshare", "-rm", "sh", "-c", script, folder, suite.media.folder])


# Where the player's files cannot be kept, the game plays and the terminal
# tells what it cannot keep, once, and then what the log would hold, the
# save that failed at Back among it. Each row: how the folder is made, and
# the lines told for the folder the game ran in.
UNKEPT = [
    ("read-only-without-home", read_only_without_home,
     lambda folder: ["The log is not kept (%slog.txt: Permission denied): what it would hold is "
                     "written here" % folder, "Settings will not be kept: %s: Permission denied" %
                     folder]),
    ("disk-full", disk_full,
     lambda folder: ["The log cannot take more (%slog.txt: No space left on device): the rest "
                     "is written here" % folder]),
]


def starved(suite):
    """Each plays (a game started, the options saved, status 0) or ends at
    once with status 1, saying why on the terminal and in its log; none
    hangs or dies by a signal."""
    for name, how, refusal in STARVED:
        limits_memory = any(arg.startswith(("--as=", "--stack="))
                            for arg in how.get("prefix", ()))
        if limits_memory and built_with_address_sanitizer(suite.game):
            # Its shadow memory takes terabytes of address space, and its
            # checks make every stack frame larger.
            print("%s: not run, the address sanitizer needs more address space and stack" %
                  name)
            continue
        x = None
        if "depth" in how:
            x = XServer(suite.folder, size=(1280, 1024), depth=how["depth"])
            # sdl12-compat draws on a deep screen; the classic library cannot.
            refusal = None if suite.sdl_dir else refusal
        folder = os.path.join(suite.folder, name)
        os.makedirs(folder)
        os.chmod(suite.folder, 0o755)
        os.chmod(folder, 0o777)
        try:
            game = suite.start(name, wait=refusal is None, prefix=how.get("prefix", ()), x=x,
                               extra_env=how.get("extra_env"))
            if refusal is not None:
                status = game.wait_exit()
                expect(status == 1, "%s: exit status %d" % (name, status))
                with open(os.path.join(folder, "output.txt")) as output:
                    said = [line for line in output.read().splitlines() if refusal in line]
                expect(len(said) == 1 and said[0].startswith("kalmora: "),
                       "%s: the terminal does not say why" % name)
                expect(game.log() == [said[0][len("kalmora: "):]],
                       "%s: the log:\n%s" % (name, "\n".join(game.log())))
                continue
            if x is None:
                new_game(suite, game)
                game.click(*QUIT_BUTTON)
                suite.see("the quit question", Screen.dialog_up)
                game.click(YES_AT[0] + YES_SIZE[0] // 2, YES_AT[1] + YES_SIZE[1] // 2)
                open_options(suite, game)
                game.click(*arrow(RIGHT_ARROW_X, LIVES_ROW))
                game.click(*BACK_BUTTON)
                suite.see("the menu after Back", Screen.on_menu)
            else:
                game.wait_all_logged()
            expect(game.close() == 0, "%s: the game exited with a failure status" % name)
            log = game.log()
            pictures = [line for line in log if line.startswith("Texture ")][:len(PICTURES)]
            expect(pictures == ["Texture %s loading ok" % picture for picture in PICTURES],
                   "%s: the pictures' lines:\n%s" % (name, "\n".join(log)))
            expect(not any(line.startswith("Settings not saved") for line in log),
                   "%s: the settings were not saved:\n%s" % (name, "\n".join(log)))
            if x is None:
                with open(os.path.join(folder, "opt.dat")) as saved:
                    text = saved.read()
                expect(text == "0\n1\n0\n", "%s: opt.dat holds %r" % (name, text))
        finally:
            if x:
                x.stop()

    for name, prepare, told in UNKEPT:
        folder = os.path.join(suite.folder, name)
        os.makedirs(folder)
        how = prepare(suite, folder)
        if how is None:
            print("%s: not run, no mount namespace can be made here" % name)
            continue
        game = suite.start(name, **how)
        open_options(suite, game)
        game.click(*arrow(RIGHT_ARROW_X, LIVES_ROW))
        game.click(*BACK_BUTTON)
        suite.see("the menu after Back", Screen.on_menu)
        expect(game.close() == 0, "%s: the game exited with a failure status" % name)
        with open(os.path.join(folder, "output.txt")) as output:
            terminal = output.read().splitlines()
        lines = [line[len("kalmora: "):] for line in terminal if line.startswith("kalmora: ")]
        where = os.path.join(folder, "full" if name == "disk-full" else "", "")
        for line in told(where):
            expect(lines.count(line) == 1, "%s: the terminal does not say %r once:\n%s" %
                   (name, line, "\n".join(terminal)))
        expect(all("Texture %s loading ok" % picture in lines for picture in PICTURES) and
               any(line.startswith("Settings not saved: ") for line in lines),
               "%s: the log's lines are not on the terminal:\n%s" % (name, "\n".join(terminal)))

    # Files in a folder this deep would pass PATH_MAX.
    folder = suite.folder
    while len(folder) < 4085:
        folder = os.path.join(folder, "d" * min(200, 4085 - len(folder) - 1))
    os.makedirs(folder)
    shutil.copy2(suite.game, os.path.join(folder, "kalmora"))
    os.symlink(suite.media.folder, os.path.join(folder, "media"))
    done = run([os.path.join(folder, "kalmora")], suite.x.env, check=False)
    expect(done.returncode == 1, "a folder of %d bytes: exit status %d" % (len(folder), done.returncode))
    expect(done.stderr.startswith("kalmora: The game folder's path is too long"),
           "a folder of %d bytes: the terminal shows %r" % (len(folder), done.stderr))


# A quick sweep of a 1000 Hz mouse: 400 motion events in about 0.4 s, far
# more than one per tick. Sent all at once, faster than any mouse, they would
# overflow SDL's queue inside its own event pump, before the game reads any.
SWEEP_MOTIONS, SWEEP_PERIOD = 400, 0.001
# Four hundred motions, each a round trip to the X server and a sleep, and
# the game working through them: on a machine busy with builds that took
# longer than DEADLINE once. Its ctest TIMEOUT leaves room for this.
SWEEP_DEADLINE = 120.0


def motion_burst(suite):
    """The click that ends a quick sweep of the pointer is not lost."""
    game = suite.start("run")
    screen = open_options(suite, game)
    expect(screen.option_counters() == (1, 0), "without opt.dat the page shows %r" %
           (screen.option_counters(),))
    # Back and forth beside the arrow, one pixel per event, ending on it.
    x, y = arrow(RIGHT_ARROW_X, START_LEVEL_ROW)
    sweep = []
    for left in range(SWEEP_MOTIONS - 1, -1, -1):
        sweep += ["mousemove", x - left % 100, y - left % 7, "sleep", SWEEP_PERIOD]
    suite.x.xdotool(*sweep, "click", "1", timeout=SWEEP_DEADLINE)
    suite.see("start level 2 after the sweep", lambda s: s.option_counters() == (2, 0),
              SWEEP_DEADLINE)
    expect(game.close() == 0, "the game exited with a failure status")


# Hand-edited or damaged settings files, and what the options page then
# shows: every value read whole is taken, into range; the log tells of what
# could not be read, and says nothing of a clean file.
JUNK_SETTINGS = [
    ("junk", "no numbers here\n", (1, 0), True),
    ("partial", "7\nlots\n0\n", (8, 0), True),
    ("out-of-range", "500\n-3\n0\n", (140, 0), False),
    ("too-long", "99999999999999999999\n4\n0\n", (140, 4), False),
    ("byte-order-mark", "\ufeff5\n3\n0\n", (6, 3), False),
    ("digits-then-letter", "5x\n3\n0\n", (1, 3), True),
]


def junk_settings(suite):
    for name, text, shown, logged in JUNK_SETTINGS:
        game = suite.start(name, settings=text)
        screen = open_options(suite, game)
        expect(screen.option_counters() == shown, "%s settings %r show %r, not %r" %
               (name, text, screen.option_counters(), shown))
        expect(game.close() == 0, "the game exited with a failure status")
        with open(os.path.join(game.folder, "log.txt")) as log:
            lines = [line for line in log if line.startswith("Settings file ")]
        expect(len(lines) == (1 if logged else 0), "%s settings logged %r" % (name, lines))


# The ways onto each screen that a signal may find the game on. The quit
# question and the game-over page drop the window's close request; a signal
# must end the game there too.
def reach_game(suite, game):
    new_game(suite, game)


def reach_quit_question(suite, game):
    new_game(suite, game)
    game.click(*QUIT_BUTTON)
    suite.see("the quit question", Screen.dialog_up)


def reach_game_over(suite, game):
    overdraw(game, new_game(suite, game).board(top=1))
    suite.see("the game-over page", Screen.on_game_over)


def reach_options(suite, game):
    open_options(suite, game)


def reach_credits(suite, game):
    suite.see("the menu", Screen.on_menu)
    game.click_menu(CREDITS)
    suite.see("the credits page", lambda s: not s.on_menu())


SIGNAL_SCREENS = [("menu", lambda suite, game: suite.see("the menu", Screen.on_menu)),
                  ("game", reach_game), ("quit question", reach_quit_question),
                  ("game over", reach_game_over), ("options", reach_options),
                  ("credits", reach_credits)]


def stopped_by(number):
    """The signal ends the game on every screen with status 0, its log
    complete and opt.dat as it was last saved; with the X server stopped
    too, within its bound."""
    def scenario(suite):
        settings = "0\n0\n0\n"
        for where, reach in SIGNAL_SCREENS:
            game = suite.start(where.replace(" ", "-"), settings=settings)
            reach(suite, game)
            game.wait_loaded()
            game.process.send_signal(number)
            status = game.wait_exit()
            expect(status == 0, "%s on the %s: exit status %d" %
                   (signal.Signals(number).name, where, status))
            log = game.log()
            expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES,
                   "the log after %s on the %s:\n%s" % (signal.Signals(number).name, where,
                                                        "\n".join(log)))
            with open(os.path.join(game.folder, "opt.dat")) as saved:
                expect(saved.read() == settings, "opt.dat changed on the %s" % where)

        # An X server stopped mid-game holds the game in its next request;
        # the signal ends it all the same, and the log's last line says so.
        game = suite.start("x-stopped", settings=settings)
        reach_game(suite, game)
        game.wait_loaded()
        suite.x.process.send_signal(signal.SIGSTOP)
        try:
            status = stopped_within_bound(game, number)
        finally:
            suite.x.process.send_signal(signal.SIGCONT)
        log = game.log()
        expect(status == 0, "the X server stopped: exit status %d" % status)
        expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES and
               log[-1].startswith("Stop forced ") and "waiting on the X server" in log[-1],
               "the log with the X server stopped:\n%s" % "\n".join(log))
        with open(os.path.join(game.folder, "opt.dat")) as saved:
            expect(saved.read() == settings, "opt.dat changed with the X server stopped")
    scenario.__name__ = "signal_" + signal.Signals(number).name[3:].lower()
    return scenario


# Sessions the game gets no window in, and the words the advice must hold;
# only where there is no session at all is the player sent to a desktop one.
# OWN_DISPLAY stands for the suite's X server: a desktop session where a
# video driver was asked for that shows no window there.
OWN_DISPLAY = "the suite's display"
NO_DISPLAY = [
    ("no session", {}, ["Start Kalmora from a graphical desktop session"]),
    ("an X server out of reach", {"DISPLAY": ":4711"}, ["DISPLAY=:4711"]),
    ("Wayland without XWayland", {"WAYLAND_DISPLAY": "wayland-4711"},
     ["XWayland", "sdl12-compat runs on Wayland natively"]),
    ("SDL's dummy driver asked for", {"DISPLAY": OWN_DISPLAY, "SDL_VIDEODRIVER": "dummy"},
     ["dummy video driver cannot show it", "Unset SDL_VIDEODRIVER=dummy"]),
    ("the Wayland driver asked for", {"DISPLAY": OWN_DISPLAY, "SDL_VIDEODRIVER": "wayland"},
     ["Unset SDL_VIDEODRIVER=wayland", "classic SDL 1.2 runs through XWayland",
      "sdl12-compat runs natively"]),
]


def no_display(suite):
    """Without a display, with one that cannot be reached, in a Wayland
    session without XWayland, with a video driver asked for that shows no
    window, or with a display without OpenGL, the game says why and what to
    do on the terminal and in its log and ends with status 1."""
    folder = os.path.join(suite.folder, "no-display")
    os.makedirs(folder)
    executable = os.path.join(folder, "kalmora")
    shutil.copy2(suite.game, executable)
    os.symlink(suite.media.folder, os.path.join(folder, "media"))
    for name, changes, words in NO_DISPLAY:
        env = dict(suite.x.env, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"))
        env.pop("DISPLAY")
        for variable, value in changes.items():
            env[variable] = suite.x.env["DISPLAY"] if value == OWN_DISPLAY else value
        done = run([executable], env, check=False)
        expect(done.returncode == 1, "%s: exit status %d" % (name, done.returncode))
        said = [line for line in done.stderr.splitlines() if line.startswith("kalmora: No display")]
        expect(len(said) == 1 and all(word in said[0] for word in words) and
               ("desktop session" in said[0]) == (name == "no session"),
               "%s: the terminal shows %r" % (name, done.stderr))
        with open(os.path.join(folder, "log.txt")) as log:
            lines = log.read().splitlines()
        expect(len(lines) == 2 and lines[0].startswith("Unable to set video 800 600 ") and
               "kalmora: " + lines[1] == said[0], "%s: the log holds %r" % (name, lines))
        expect(not os.path.exists(os.path.join(folder, "audio.raw")), "sound was played")

    # A display without OpenGL: the remedy is not another session.
    without_glx = XServer(folder, options=["-extension", "GLX"])
    try:
        env = dict(without_glx.env, SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"))
        done = run([executable], env, check=False)
    finally:
        without_glx.stop()
    expect(done.returncode == 1, "without GLX: exit status %d" % done.returncode)
    said = [line for line in done.stderr.splitlines()
            if line.startswith("kalmora: OpenGL is not available on this display: ")]
    expect(len(said) == 1 and "desktop session" not in done.stderr,
           "without GLX: the terminal shows %r" % done.stderr)
    with open(os.path.join(folder, "log.txt")) as log:
        lines = log.read().splitlines()
    expect(len(lines) == 2 and "kalmora: " + lines[1] == said[0],
           "without GLX: the log holds %r" % lines)


def hostile_files(suite):
    """Links planted where the game writes are not followed; pipes and
    folders where it reads count as missing files, an opt.dat that cannot
    be opened is logged, and the game plays on."""
    outside = os.path.join(suite.folder, "outside")
    os.makedirs(outside)
    victims = [os.path.join(outside, name) for name in ("first", "second")]
    for victim in victims:
        with open(victim, "w") as out:
            out.write("someone else's\n")
    folder = os.path.join(suite.folder, "links")
    os.makedirs(folder)
    os.symlink(victims[0], os.path.join(folder, "log.txt"))
    # A temporary file's name of a process that cannot exist: left by a run
    # killed while saving, as far as the game can tell.
    os.symlink(victims[1], os.path.join(folder, "opt.dat.tmp.4194304"))
    game = suite.start("links")
    open_options(suite, game)
    game.click(*BACK_BUTTON)
    suite.see("the menu after Back", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")
    for victim in victims:
        with open(victim) as kept:
            expect(kept.read() == "someone else's\n", "%s was written through a link" % victim)
    with open(os.path.join(folder, "opt.dat")) as saved:
        expect(saved.read() == "0\n0\n0\n", "Back did not save the settings")
    left = [name for name in os.listdir(folder) if name.startswith("opt.dat.tmp")]
    expect(not left, "temporary files are left: %r" % left)

    # An opt.dat that cannot be opened, as a link to itself can't, even by
    # root: the log says why, once, and with which settings the game plays.
    folder = os.path.join(suite.folder, "loop")
    os.makedirs(folder)
    os.symlink("opt.dat", os.path.join(folder, "opt.dat"))
    game = suite.start("loop")
    suite.see("the menu", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")
    told = [line for line in game.log() if line.startswith("Settings file ")]
    expect(told == ["Settings file %s: Too many levels of symbolic links; settings used: 0 0 0" %
                    os.path.join(folder, "opt.dat")], "the log tells %r" % told)

    folder = os.path.join(suite.folder, "pipes")
    media = os.path.join(folder, "media")
    os.makedirs(media)
    for name in os.listdir(suite.media.folder):
        os.symlink(os.path.join(suite.media.folder, name), os.path.join(media, name))
    for name in ("credits.jpg", "m2.ogg", "click.ogg"):
        os.remove(os.path.join(media, name))
        os.mkfifo(os.path.join(media, name))
    os.remove(os.path.join(media, "yes.png"))
    os.makedirs(os.path.join(media, "yes.png"))
    os.mkfifo(os.path.join(folder, "opt.dat"))
    game = suite.start("pipes", media=False)
    suite.see("the menu", Screen.on_menu)
    game.wait_all_logged()
    expect(game.close() == 0, "the game exited with a failure status")
    log = game.log()
    for line in ("Texture credits.jpg ERROR", "Texture yes.png ERROR"):
        expect(line in log, "no line %r in the log:\n%s" % (line, "\n".join(log)))
    for kind, name in (("Mix_LoadMUS", "m2.ogg"), ("Mix_LoadWAV", "click.ogg")):
        lines = [line for line in log if line.startswith("%s %s " % (kind, name))]
        expect(len(lines) == 1 and not lines[0].endswith(" OK"),
               "%s is not logged as missing:\n%s" % (name, "\n".join(log)))


def stopped_during_start_up(suite):
    """SIGTERM, SIGINT and SIGHUP end the game with status 0 while it is
    still starting: once its log is open, once its window is up and the
    pictures are loading, and while a display that never answers holds it.
    opt.dat stays as it was."""
    settings = "3\n7\n0\n"
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        for moment, line in (("the log opened", None), ("the window up", "Video initialize OK")):
            name = "%s-%s" % (signal.Signals(number).name, moment.split()[-1])
            game = suite.start(name, settings=settings, wait=False)
            log = os.path.join(game.folder, "log.txt")

            def reached():
                if not os.path.exists(log):
                    return False
                with open(log) as text:
                    return line is None or line in text.read()
            wait_for(moment, reached, interval=0.002)
            game.process.send_signal(number)
            status = game.wait_exit()
            expect(status == 0, "%s with %s: exit status %d" %
                   (signal.Signals(number).name, moment, status))
            with open(os.path.join(game.folder, "opt.dat")) as saved:
                expect(saved.read() == settings, "opt.dat changed by %s" % name)

    # A display whose socket takes the connection and never answers holds
    # the game inside its first X request; a stop signal still ends it
    # within its bound, and a second one at once.
    silent = SilentServer(None)
    try:
        for numbers, forced in (((signal.SIGTERM,), "Stop forced 500 ms after the stop signal"),
                                ((signal.SIGINT,), "Stop forced 500 ms after the stop signal"),
                                ((signal.SIGHUP,), "Stop forced 500 ms after the stop signal"),
                                ((signal.SIGTERM, signal.SIGINT),
                                 "Stop forced by a second stop signal")):
            name = "silent-display-" + "-".join(signal.Signals(n).name for n in numbers)
            accepted = len(silent.held)
            game = suite.start(name, settings=settings, wait=False,
                               extra_env={"DISPLAY": silent.display})
            wait_for("the game's connection", lambda: len(silent.held) > accepted)
            status = stopped_within_bound(game, *numbers)
            expect(status == 0, "%s: exit status %d" % (name, status))
            log = game.log()
            expect(log and log[-1].startswith(forced + ", while waiting on the X server to "),
                   "%s: the log:\n%s" % (name, "\n".join(log)))
            with open(os.path.join(game.folder, "opt.dat")) as saved:
                expect(saved.read() == settings, "opt.dat changed by %s" % name)
    finally:
        silent.socket.close()


def window_gone(suite):
    """The window destroyed by another client, or the game's connection cut
    as xkill does, ends the game with status 0; the X server going away
    ends it with status 1. Each time the log holds everything up to then
    and opt.dat is untouched."""
    settings = "2\n5\n0\n"

    def ended(game, what, expected):
        status = game.wait_exit()
        expect(status == expected, "%s: exit status %d" % (what, status))
        log = game.log()
        expect(log[:len(START_LINES + ASSET_LINES)] == START_LINES + ASSET_LINES,
               "the log after %s:\n%s" % (what, "\n".join(log)))
        with open(os.path.join(game.folder, "opt.dat")) as saved:
            expect(saved.read() == settings, "opt.dat changed after %s" % what)

    game = suite.start("destroyed", settings=settings)
    suite.see("the menu", Screen.on_menu)
    game.wait_loaded()
    run([suite.send_close, "--destroy", "Kalmora"], suite.x.env)
    ended(game, "the window destroyed", 0)

    game = suite.start("killed", settings=settings)
    suite.see("the menu", Screen.on_menu)
    game.wait_loaded()
    suite.x.xdotool("windowkill", game.find_window())
    ended(game, "the connection cut", 0)

    game = suite.start("server-gone", settings=settings)
    suite.see("the menu", Screen.on_menu)
    game.wait_loaded()
    suite.x.process.kill()
    suite.x.process.wait()
    ended(game, "the X server gone", 1)


def stopped_and_resumed(suite):
    """Stopped for a while and resumed, the game plays on and answers the
    next click; it does not run the ticks it missed first."""
    game = suite.start("stopped")
    suite.see("the menu", Screen.on_menu)
    game.process.send_signal(signal.SIGSTOP)
    time.sleep(3)
    game.process.send_signal(signal.SIGCONT)
    open_options(suite, game)
    game.click(*BACK_BUTTON)
    suite.see("the menu after Back", Screen.on_menu)
    expect(game.close() == 0, "the game exited with a failure status")


def two_copies(suite):
    """Two copies of the game in one folder each save their options: both
    saves succeed, opt.dat is whole, and no temporary file stays."""
    first = suite.start("shared")
    suite.see("the menu", Screen.on_menu)
    second = suite.start("shared")

    def both_windows():
        found = suite.x.xdotool("search", "--name", "^Kalmora$", check=False).split()
        return len(found) == 2
    wait_for("the second window", both_windows)
    # The second window lies over the first; once it is gone, the first
    # takes the clicks. Both windows have one name, so a close request
    # could reach the wrong one: each copy is ended by SIGTERM instead.
    for game in (second, first):
        open_options(suite, game)
        game.click(*arrow(RIGHT_ARROW_X, LIVES_ROW))
        game.click(*BACK_BUTTON)
        suite.see("the menu after Back", Screen.on_menu)
        game.process.send_signal(signal.SIGTERM)
        expect(game.wait_exit() == 0, "a copy exited with a failure status")
    folder = first.folder
    with open(os.path.join(folder, "opt.dat")) as saved:
        text = saved.read()
    expect(text == "0\n1\n0\n", "opt.dat holds %r" % text)
    left = [name for name in os.listdir(folder) if name.startswith("opt.dat.tmp")]
    expect(not left, "temporary files are left: %r" % left)
    log = first.log()
    expect(not any(line.startswith("Settings not saved") for line in log),
           "a save failed:\n%s" % "\n".join(log))


SCENARIOS = {f.__name__: f for f in (start_up, play_level, lose, quit_dialog, options, display,
                                      uncover, uncover_managed, missing_media, slow_disk,
                                      slow_disk_exit, slow_disk_stopped, no_audio, junk_settings,
                                      motion_burst,
                                      no_display, hostile_files, stopped_by(signal.SIGTERM),
                                      stopped_by(signal.SIGINT), stopped_by(signal.SIGHUP),
                                      stopped_during_start_up, window_gone, stopped_and_resumed,
                                      two_copies, resting_pointer, stuck_sound, frozen_sound,
                                      sound_server_restarted, sound_server_late, starved,
                                      players_scaling)}
for name, (size, *areas) in FULLSCREEN_SCREENS.items():
    SCENARIOS[name] = lambda suite, areas=areas: fullscreen(suite, *areas)
for name, (size, *change) in SCREEN_CHANGES.items():
    SCENARIOS[name] = lambda suite, change=change: screen_changed(suite, *change)
for name, (size, *case) in SCALED_WINDOWS.items():
    SCENARIOS[name] = lambda suite, case=case: scaled_window(suite, *case)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="the built kalmora executable")
    parser.add_argument("--send-close", required=True, help="the send_close helper")
    parser.add_argument("--media", help="the media folder (default: beside the game)")
    parser.add_argument("--sdl-dir", help="a folder holding another libSDL-1.2.so.0 to run with")
    parser.add_argument("--slow-reads", help="the slow-disk library for LD_PRELOAD (slow_reads.cpp)")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    media = args.media or os.path.join(os.path.dirname(os.path.abspath(args.game)), "media")
    folder = tempfile.mkdtemp(prefix="kalmora-e2e-%s-" % args.scenario)
    started = time.monotonic()
    suite = None
    try:
        size = FULLSCREEN_SCREENS.get(args.scenario, ((SCREEN_W, SCREEN_H), None))[0]
        if args.scenario in SCREEN_CHANGES:
            size = SCREEN_CHANGES[args.scenario][0]
        if args.scenario in SCALED_WINDOWS:
            size = SCALED_WINDOWS[args.scenario][0]
        if args.scenario == "display":
            size = DISPLAY_SCREEN
        if args.scenario == "resting_pointer":
            size = RESTING_SCREEN
        if args.scenario == "players_scaling":
            size = SCALING_SCREEN
        suite = Suite(args.game, args.send_close, media, folder, args.sdl_dir, size)
        suite.slow_reads = args.slow_reads and os.path.abspath(args.slow_reads)
        SCENARIOS[args.scenario](suite)
    except Exception as error:  # a failure, or a harness fault: both fail the test
        if suite:
            try:
                suite.save_screen("failure.png")
            except Exception:
                pass
        traceback.print_exc()
        print("%s FAILED: %s\nscreenshots, logs and settings kept in %s" %
              (args.scenario, error, folder), file=sys.stderr)
        return 1
    finally:
        if suite:
            suite.finish()
    shutil.rmtree(folder, ignore_errors=True)
    print("%s passed in %.1f s" % (args.scenario, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
