#!/usr/bin/env python3
"""Draws the window program's icons and cursor and writes them as PNG files where the platform's
image loader finds them: resources/images/icons/numira.png (the program's icon at 32 pixels, also
its drag icon) with numira-16.png .. numira-256.png (the same drawing at the other sizes a desktop
shows a window's icon in; the package installs all seven as the hicolor icons),
resources/images/icons/min.png (drawn on the minimised tile) and resources/images/cursors/hand.png
(the key buttons' pointer, with its hot spot in a "HotSpot" text chunk). Standard library only;
run it again after changing a drawing:

    python3 resources/make_images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "images")
# The program's icon at the other sizes a desktop shows it in (window icons and the installed
# hicolor icons); 32 pixels is numira.png itself.
ICON_SIZES = (16, 24, 48, 64, 128, 256)

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BODY = (127, 127, 127, 255)
BODY_LIGHT = (192, 192, 192, 255)
BODY_DARK = (64, 64, 64, 255)
PANEL = (214, 224, 200, 255)
DIGITS = (24, 32, 24, 255)
KEY = (192, 192, 192, 255)
F_KEY = (200, 200, 0, 255)
G_KEY = (40, 40, 200, 255)


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills left..right-1 by top..bottom-1."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def bevel(self, left, top, right, bottom, light, dark):
        for x in range(left, right):
            self.put(x, top, light)
            self.put(x, bottom - 1, dark)
        for y in range(top, bottom):
            self.put(left, y, light)
            self.put(right - 1, y, dark)

    def png(self, text=None):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
        for key, value in (text or {}).items():
            out += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
        return out + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Scaled:
    """A canvas of `size` pixels drawn on in the units of the 32-pixel drawing: edges are rounded
    to whole pixels, and a bevel is a pixel wide up to 64 pixels and grows slower than the rest
    above, so that a key keeps its colour. At 32 pixels it is the canvas itself."""

    def __init__(self, size):
        self.canvas = Canvas(size, size)
        self.scale = size / 32
        self.line = max(1, int(self.scale / 2))

    def at(self, v):
        return round(v * self.scale)

    def rect(self, left, top, right, bottom, colour):
        self.canvas.rect(self.at(left), self.at(top), self.at(right), self.at(bottom), colour)

    def bevel(self, left, top, right, bottom, light, dark):
        l, t, r, b = self.at(left), self.at(top), self.at(right), self.at(bottom)
        for k in range(self.line):
            self.canvas.bevel(l + k, t + k, r - k, b - k, light, dark)


def calculator(size=32):
    """A calculator face: grey body, a light display with a few digits, four rows of keys with
    the yellow f and blue g keys in the bottom row."""
    c = Scaled(size)
    c.rect(3, 1, 29, 31, BODY)
    c.bevel(3, 1, 29, 31, BODY_LIGHT, BODY_DARK)
    c.rect(5, 3, 27, 10, PANEL)
    c.bevel(5, 3, 27, 10, BODY_DARK, WHITE)
    # "1.23" in the display.
    c.rect(14, 5, 15, 8, DIGITS)
    c.rect(16, 7, 17, 8, DIGITS)
    for x in (18, 22):
        c.rect(x, 5, x + 3, 8, DIGITS)
        c.rect(x, 6, x + 2, 7, PANEL)
    for row in range(4):
        for col in range(5):
            left, top = 4 + col * 5, 12 + row * 5
            colour = KEY
            if row == 3 and col == 1:
                colour = F_KEY
            elif row == 3 and col == 2:
                colour = G_KEY
            c.rect(left, top, left + 4, top + 3, colour)
            # Below 24 pixels a key is too small for a bevel: its colour alone shows it.
            if size >= 24:
                c.bevel(left, top, left + 4, top + 3, WHITE, BODY_DARK)
    return c.canvas


# The pointing hand: "#" outline, "." fill; the tip of the index finger is the hot spot.
HAND = [
    "      ##          ",
    "     #..#         ",
    "     #..#         ",
    "     #..#         ",
    "     #..#         ",
    "     #..###       ",
    "     #..#..###    ",
    "     #..#..#..##  ",
    "  ## #..#..#..#.# ",
    " #..##........#.# ",
    " #...#..........# ",
    "  #.............# ",
    "  #.............# ",
    "   #............# ",
    "   #...........#  ",
    "    #..........#  ",
    "    #.........#   ",
    "     #........#   ",
    "     #........#   ",
    "     ##########   ",
]


def hand():
    c = Canvas(32, 32)
    for y, line in enumerate(HAND):
        for x, ch in enumerate(line):
            if ch == "#":
                c.put(x, y, BLACK)
            elif ch == ".":
                c.put(x, y, WHITE)
    return c


def write(kind, name, data):
    folder = os.path.join(IMAGES, kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(data)


def main():
    write("icons", "numira", calculator().png())
    write("icons", "min", calculator().png())
    write("cursors", "hand", hand().png({"HotSpot": "6,0"}))
    for size in ICON_SIZES:
        write("icons", "numira-%d" % size, calculator(size).png())


if __name__ == "__main__":
    main()
