#!/usr/bin/env python3
"""Draws the game's generated sprites: player-level badges, gacha prize icons and the car
placeholder icon. Standard library only; the same run always gives the same bytes.

Run from anywhere: python3 content/sprites/make_sprites.py
Writes PNGs (RGBA) beside this script: levels/icon_00..24, levels/bg_0..4, gacha/*, cars/placeholder.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = 25  # levels 0..24; the level of the largest experience value is 23

# 3x5 glyphs, one string of 15 cells per glyph, row by row.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001010010",
    "8": "111101111101111", "9": "111101111001111", "$": "011110010011110", "D": "110101101101110",
    "P": "111101111100100", "X": "101101010101101", "?": "111001011000010",
}


def png(path, width, height, pixels):
    """pixels: function (x, y) -> (r, g, b, a)."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixels(x, y)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def text_mask(text, size, scale):
    """Set of (x, y) cells covered by `text` centred in a size x size square."""
    width = len(text) * 4 * scale - scale
    left, top = (size - width) // 2, (size - 5 * scale) // 2
    cells = set()
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            cells.add((left + i * 4 * scale + gx * scale + sx, top + gy * scale + sy))
    return cells


def badge(path, size, fill, text, scale, round_shape=True):
    ink = text_mask(text, size, scale) if text else set()
    centre, radius = (size - 1) / 2, size / 2 - 1

    def pixel(x, y):
        inside = ((x - centre) ** 2 + (y - centre) ** 2 <= radius ** 2) if round_shape else (
            min(x, y, size - 1 - x, size - 1 - y) >= 2)
        if not inside:
            return (0, 0, 0, 0)
        if (x, y) in ink:
            return (255, 255, 255, 255)
        shade = 1.0 - 0.25 * y / size  # lighter at the top
        return tuple(int(c * shade) for c in fill) + (255,)

    png(path, size, size, pixel)


TIERS = [(60, 120, 200), (200, 60, 60), (140, 70, 200), (220, 170, 40), (40, 170, 120)]


def main():
    for level in range(LEVELS):
        badge(os.path.join(HERE, "levels", "icon_%02d.png" % level), 64, TIERS[level // 5], str(level), 4)
    for tier, colour in enumerate(TIERS):
        badge(os.path.join(HERE, "levels", "bg_%d.png" % tier), 96, colour, "", 1, round_shape=False)
    badge(os.path.join(HERE, "gacha", "money.png"), 64, (40, 160, 70), "$", 6)
    badge(os.path.join(HERE, "gacha", "dp.png"), 64, (120, 60, 200), "DP", 4)
    badge(os.path.join(HERE, "gacha", "x2boost.png"), 64, (230, 120, 30), "X2", 4)
    badge(os.path.join(HERE, "cars", "placeholder.png"), 64, (110, 110, 120), "?", 6, round_shape=False)


if __name__ == "__main__":
    main()
