"""Reads manifest.txt, the one list of the game's media files."""
import collections
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.txt")

Entry = collections.namedtuple("Entry", "file kind when size frame frames")


def _pair(text, separator, number):
    if text == "-":
        return None
    first, second = text.split(separator)
    return number(first), number(second)


def read(path=PATH):
    """The entries in file order. size is (width, height) for a picture and
    (shortest, longest) seconds for a sound; frame and frames are None where
    the manifest says -."""
    entries = []
    with open(path) as manifest:
        for number, line in enumerate(manifest, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) != 6:
                raise ValueError("%s:%d: want 6 columns, found %d" % (path, number, len(words)))
            file, kind, when, size, frame, frames = words
            if kind not in ("picture", "music", "effect") or when not in ("start", "later"):
                raise ValueError("%s:%d: unknown kind or time %s %s" % (path, number, kind, when))
            picture = kind == "picture"
            entries.append(Entry(file, kind, when,
                                 _pair(size, "x", int) if picture else _pair(size, "-", float),
                                 _pair(frame, "x", int), _pair(frames, "-", int)))
    return entries


def files(kind=None, when=None, entries=None):
    """File names in manifest order, of one kind and load time if given."""
    return [e.file for e in (entries if entries is not None else read())
            if kind in (None, e.kind) and when in (None, e.when)]
