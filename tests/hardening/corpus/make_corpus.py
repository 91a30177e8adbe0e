#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets: settings files as the game
writes them and as a hand may edit them, font descriptions (in the font
target's framing: flags, space width, scaleX, NUL-separated parts), and the
beginnings of media files, intact and hostile, from the hardening
fixtures."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

SETTINGS = {
    "default": "0\n0\n0\n",
    "typical": "5\n3\n0\n",
    "fullscreen": "12\n900\n1\n",
    "limits": "139\n900\n1\n",
    "start_only": "12\n",
    "empty": "",
    "crlf": "7\r\n8\r\n1\r\n",
    "spaces_and_signs": "  +3\t-0 \n\n 1",
    "out_of_range": "-5\n99999\n2\n",
    "too_big_for_int": "2147483648\n1\n0\n",
    "garbage_second": "4\nlots\n1\n",
    "trailing_text": "1\n2\n0\nextra words 99\n",
}

ABC = ("font kalmora\nglyphs are 3\ncharacters are\nABC\nadvances px\n10 12 8\n"
       "rects px\n0 0 10 16\n10 0 12 16\n22 0 8 16\n")


def font_input(flags, space, scale, *parts):
    head = struct.pack("<Bif", flags, space, scale)
    return head + b"\0".join(p.encode("latin-1") for p in parts)


FONTS = {
    "abc": font_input(0, 5, 1.0, ABC, "AB C"),
    "abc_textured": font_input(2, 5, 1.5, ABC, "CAB  BA"),
    "spaced_chars": font_input(0, 4, 1.0, ABC.replace("ABC", "A B C"), "ABBA"),
    "reload_shorter": font_input(1, 5, 1.0, ABC,
                                 "f x\nn 1\nc x\nZ\na x\n7\nr x\n1 2 3 4\n", "ZABC"),
    "cut_short": font_input(0, 5, 1.0, "font x\ncount 200\nchars x\nabcdefghij\nadv x\n3 4",
                            "abcdefghijk"),
    "too_many": font_input(2, 6, 2.0, "f x 300 c x " + "".join(chr(c) for c in range(33, 127)) * 4,
                           "~}|{ ! \xff\x80"),
    "bad_rect_token": font_input(0, 5, 1.0, ABC.replace("10 0 12 16", "99 77 x 16"), "ABC CBA"),
    "huge_numbers": font_input(2, 2147483647, 3.4e38,
                               "f x 2 c x ab a x 2147483647 -2147483648 r x "
                               "2147483647 0 2147483647 -2147483648 -5 -5 -5 -5", "abab  ba"),
    "negative_count": font_input(0, -3, -1.0, "f x -4 c x abcd", "abcd "),
    "high_bytes": font_input(3, 1, 1.0, "f x\n3 c x \xe9\xff\x80 a x 1 2 3 r x", "\xe9\xff\x80x",
                             "\xff\xff"),
}


FIXTURES = os.path.join(HERE, "..", "fixtures")


def media_headers():
    """The first kilobytes of each hardening fixture: enough for the picture
    header, the first Ogg page and a few pages after it."""
    seeds = {}
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith(".py"):
            continue
        with open(os.path.join(FIXTURES, name), "rb") as f:
            seeds[name.replace(".", "_")] = f.read(4096)
    return seeds


def main():
    for folder, seeds, binary in (("settings", SETTINGS, False), ("font", FONTS, True),
                                  ("media_headers", media_headers(), True)):
        path = os.path.join(HERE, folder)
        os.makedirs(path, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(path, name), "wb") as out:
                out.write(data if binary else data.encode("ascii"))


if __name__ == "__main__":
    main()
