#!/usr/bin/env python3
"""Draws the game's generated sprites: player-level badges, gacha prize icons and the car
placeholder icon. Standard library only; the same run always gives the same bytes.

Run from anywhere: python3 content/sprites/make_sprites.py
Writes PNGs (RGBA) beside this script: levels/icon_00..24, levels/bg_0..4, gacha/*,
cars/placeholder, and one side-view icon per car of catalogues/CarConfig.json (cars/<id>),
coloured by the car's rareness tier.
"""
import json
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


# Rareness tiers Blue, Red, Purple, Gold.
RARENESS = [(50, 110, 210), (210, 50, 50), (140, 60, 200), (225, 175, 30)]


def car_icon(path, colour, length, height):
    """A side view: body, cabin and two wheels; `length` and `height` in 0..1 shape the body."""
    w, h = 128, 80
    body_left, body_right = int(64 - 56 * length), int(64 + 56 * length)
    body_top, body_bottom = int(52 - 22 * height), 58
    cabin_left, cabin_right = body_left + (body_right - body_left) // 4, body_right - (body_right - body_left) // 3
    cabin_top = body_top - 14
    wheels = [(body_left + 18, 60), (body_right - 18, 60)]

    def pixel(x, y):
        for cx, cy in wheels:
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= 36:
                return (200, 200, 200, 255)
            if d <= 121:
                return (30, 30, 30, 255)
        if body_left <= x <= body_right and body_top <= y <= body_bottom:
            return tuple(colour) + (255,)
        if cabin_left + (body_top - y) // 2 <= x <= cabin_right - (body_top - y) // 3 and cabin_top <= y < body_top:
            return (170, 210, 235, 255)
        return (0, 0, 0, 0)

    png(path, w, h, pixel)


def car_icons():
    with open(os.path.join(HERE, "..", "catalogues", "CarConfig.json")) as f:
        cars = json.load(f)["carConfigs"]
    for car in cars:
        length = min(1.0, 0.7 + car["mass"] / 8000)
        height = min(1.0, car["mass"] / 2000 - car["maxSpeedForward"] / 200 + 0.2)
        car_icon(os.path.join(HERE, "cars", car["id"] + ".png"), RARENESS[car["rareness"]], length, max(0.2, height))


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
    car_icons()


if __name__ == "__main__":
    main()
