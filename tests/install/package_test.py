#!/usr/bin/python3
"""Builds the Debian package, lints it, and plays the game from it as a
player would after a system-wide install.

    package_test.py --source SRC --build BUILD --version VERSION --send-close SEND_CLOSE

The package is unpacked into a temporary root that is then made read-only,
as /usr is to a player, and its /usr/games/kalmora is started by an
unprivileged user with a fresh home: a user made for the test when it runs
as root, the one running it otherwise. Checks: lintian reports no error and
no warning; Depends names the libraries the game opens itself; the window opens and all 24 assets load; a start level chosen on
the options page is there after a restart; opt.dat and log.txt are in the
player's XDG folders, made 0700, and nowhere else.

Exits 77 (skipped) when running as root and no user can be made.
"""
import argparse
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from kalmora_e2e import (ASSET_LINES, BACK_BUTTON, RIGHT_ARROW_X, START_LEVEL_ROW,  # noqa: E402
                         START_LINES, Failure, Game, Screen, Suite, arrow, expect, open_options,
                         wait_for)

PLAYER = "kalmora-player"
SKIPPED = 77


class Skip(Exception):
    pass


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    expect(done.returncode == 0, "%s failed (%d):\n%s" % (" ".join(command), done.returncode,
                                                          done.stdout))
    return done.stdout


class Player:
    """Who plays: (name, uid, gid, whether the test made the account)."""

    def __init__(self):
        self.made = False
        if os.geteuid() != 0:
            self.name, self.uid, self.gid = None, os.getuid(), os.getgid()
            return
        try:
            pwd.getpwnam(PLAYER)
        except KeyError:
            done = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                                   "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                                   PLAYER], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True)
            if done.returncode != 0:
                raise Skip("SKIPPED: running as root, but no unprivileged user to play "
                                 "as: useradd %s failed: %s" % (PLAYER, done.stdout.strip()))
            self.made = True
        entry = pwd.getpwnam(PLAYER)
        self.name, self.uid, self.gid = PLAYER, entry.pw_uid, entry.pw_gid

    def command(self, home, program):
        """program run as the player with that home and no XDG variables."""
        as_player = ["runuser", "-u", self.name, "--"] if self.name else []
        return as_player + ["env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_STATE_HOME",
                            "HOME=" + home, program]

    def remove(self):
        if self.made:
            subprocess.run(["userdel", PLAYER], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


class PlayerGame(Game):
    """The unpacked launcher, run as the player from a folder of root's."""

    def __init__(self, suite, command, cwd):
        self.suite, self.x, self.folder = suite, suite.x, None
        self.output = open(os.path.join(suite.folder, "output.txt"), "a")
        env = dict(self.x.env, SDL_DISKAUDIOFILE="/dev/null")
        # A session of its own, so that a kill reaches the game behind runuser.
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=self.output,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        suite.games.append(self)
        wait_for("the Kalmora window", self.find_window)

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        super().kill()


def build_and_lint(args, scratch):
    deb = run([os.path.join(args.source, "scripts/package.sh"), args.build, args.version,
               os.path.join(scratch, "deb")]).strip().splitlines()[-1]
    expect(os.path.basename(deb) == "kalmora_%s-1_%s.deb" %
           (args.version, run(["dpkg", "--print-architecture"]).strip()), "built %s" % deb)
    report = subprocess.run(["lintian", "--fail-on", "error,warning", deb],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    tags = [line for line in report.stdout.splitlines() if line[:2] in ("E:", "W:")]
    expect(report.returncode == 0 and not tags, "lintian:\n" + report.stdout)
    # The game opens these itself, so no tool finds them among its needs.
    depends = run(["dpkg-deb", "-f", deb, "Depends"])
    for package in ("libsdl-mixer1.2", "libsdl-image1.2", "libxrandr2"):
        expect(package in depends, "Depends does not name %s: %s" % (package, depends))
    return deb


def unpack_read_only(deb, root):
    run(["dpkg-deb", "-x", deb, root])
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                os.chmod(path, os.stat(path).st_mode & ~0o222)
    os.chmod(root, 0o555)


def make_writable(root):
    for folder, folders, _ in os.walk(root, topdown=True):
        os.chmod(folder, 0o755)


def player_files(scratch):
    found = []
    for folder, _, files in os.walk(scratch):
        found += [os.path.relpath(os.path.join(folder, name), scratch)
                  for name in files if name in ("opt.dat", "log.txt")]
    return sorted(found)


def play(args, scratch, player):
    root = os.path.join(scratch, "root")
    home = os.path.join(scratch, "home")
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(home, mode=0o700)
    os.chown(home, player.uid, player.gid)
    os.makedirs(elsewhere)
    os.makedirs(os.path.join(scratch, "x"))
    unpack_read_only(build_and_lint(args, scratch), root)
    launcher = os.path.join(root, "usr/games/kalmora")
    command = player.command(home, launcher)

    suite = Suite(launcher, args.send_close, os.path.join(root, "usr/share/kalmora/media"),
                  os.path.join(scratch, "x"))
    try:
        game = PlayerGame(suite, command, elsewhere)
        screen = open_options(suite, game)
        expect(screen.option_counters() == (1, 0),
               "without opt.dat the page shows %r" % (screen.option_counters(),))
        for _ in range(2):
            game.click(*arrow(RIGHT_ARROW_X, START_LEVEL_ROW))
        suite.see("start level 3", lambda s: s.option_counters() == (3, 0))
        game.click(*BACK_BUTTON)
        suite.see("the menu after Back", Screen.on_menu)
        expect(game.close() == 0, "the game exited with a failure status")

        again = PlayerGame(suite, command, elsewhere)
        screen = open_options(suite, again)
        expect(screen.option_counters() == (3, 0),
               "after a restart the page shows %r" % (screen.option_counters(),))
        expect(again.close() == 0, "the game exited with a failure status")
    except Failure:
        suite.save_screen("failure.png")
        raise
    finally:
        suite.finish()

    expect(player_files(scratch) == ["home/.config/kalmora/opt.dat",
                                     "home/.local/state/kalmora/log.txt"],
           "the player's files are at %r" % player_files(scratch))
    with open(os.path.join(home, ".config/kalmora/opt.dat")) as saved:
        text = saved.read()
    expect(text == "2\n0\n0\n", "opt.dat holds %r" % text)
    with open(os.path.join(home, ".local/state/kalmora/log.txt")) as log:
        lines = log.read().splitlines()
    expect(lines == START_LINES + ASSET_LINES, "log of the packaged game:\n" + "\n".join(lines))
    for made in (".config/kalmora", ".local", ".local/state", ".local/state/kalmora"):
        info = os.stat(os.path.join(home, made))
        expect(info.st_mode & 0o7777 == 0o700 and info.st_uid == player.uid,
               "~/%s has mode %o and owner %d" % (made, info.st_mode & 0o7777, info.st_uid))
    expect(os.listdir(elsewhere) == [], "the game wrote into its working folder")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--send-close", required=True)
    args = parser.parse_args()
    try:
        player = Player()
    except Skip as skip:
        print(skip)
        return SKIPPED
    scratch = tempfile.mkdtemp(prefix="kalmora-package-")
    # The player reaches the unpacked game and the home inside it.
    os.chmod(scratch, 0o755)
    try:
        play(args, scratch, player)
    except Exception as error:  # a failure, or a harness fault: both fail the test
        traceback.print_exc()
        print("package FAILED: %s\nkept in %s" % (error, scratch), file=sys.stderr)
        return 1
    finally:
        player.remove()
    make_writable(os.path.join(scratch, "root"))
    shutil.rmtree(scratch, ignore_errors=True)
    print("package passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
