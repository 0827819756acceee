#!/usr/bin/env python3
"""Draws the window program's icons and cursor and writes them as PNG files where the platform's
image loader finds them: resources/images/icons/numira.png (the program's icon, also its drag
icon and the desktop entry's, 32 pixels) with numira-16.png .. numira-256.png (the same drawing
at the other sizes a desktop shows a window's icon in), resources/images/icons/min.png (drawn on
the minimised tile) and
resources/images/cursors/hand.png (the key buttons' pointer, with its hot spot in a "HotSpot"
text chunk). Standard library only; run it again after changing a drawing:

    python3 resources/app/make_images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")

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


# The sizes of the program's icon besides the 32 pixels of numira.png.
ICON_SIZES = (16, 24, 48, 64, 128, 256)


class Canvas:
    """Pixels of `width` x `height`; the drawing calls take coordinates of a grid `scale` times
    smaller, so that one drawing serves every size."""

    def __init__(self, width, height, fill=CLEAR, scale=1.0):
        self.width, self.height = width, height
        self.scale = scale
        self.pixels = [[fill] * width for _ in range(height)]

    def at(self, v):
        return int(round(v * self.scale))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills left..right-1 by top..bottom-1 (grid coordinates)."""
        for y in range(self.at(top), max(self.at(bottom), self.at(top) + 1)):
            for x in range(self.at(left), max(self.at(right), self.at(left) + 1)):
                self.put(x, y, colour)

    def bevel(self, left, top, right, bottom, light, dark):
        """A frame, light at the top and left: one pixel wide, half a grid unit on large sizes;
        none on a shape too small to show it."""
        w = max(1, self.at(0.5))
        l, t, r, b = self.at(left), self.at(top), self.at(right), self.at(bottom)
        if r - l < 2 * w + 1 or b - t < 2 * w + 1:
            return
        for k in range(w):
            for x in range(l, r):
                self.put(x, t + k, light)
                self.put(x, b - 1 - k, dark)
            for y in range(t, b):
                self.put(l + k, y, light)
                self.put(r - 1 - k, y, dark)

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


def calculator(size=32):
    """A calculator face: grey body, a light display with a few digits, four rows of keys with
    the yellow f and blue g keys in the bottom row; drawn on a grid of 32 units."""
    c = Canvas(size, size, scale=size / 32)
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
            c.bevel(left, top, left + 4, top + 3, WHITE, BODY_DARK)
    return c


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
    for size in ICON_SIZES:
        write("icons", "numira-%d" % size, calculator(size).png())
    write("icons", "min", calculator().png())
    write("cursors", "hand", hand().png({"HotSpot": "6,0"}))


if __name__ == "__main__":
    main()
