#!/usr/bin/env python3
"""Writes the aim marks in assets/textures: crosshair.png, the hip-fire aim mark (four
ticks and a dot), and hit_marker.png, the mark a struck target flashes (four diagonal
ticks around the aim point)."""
import struct
import zlib
from pathlib import Path

SIZE = 64


def pixel(x, y):
    c = SIZE // 2
    dx, dy = abs(x - c + 0.5), abs(y - c + 0.5)
    tick = (dx < 1.5 and 8 < dy < 24) or (dy < 1.5 and 8 < dx < 24)
    dot = dx * dx + dy * dy < 4
    if tick or dot:
        return (255, 255, 255, 230)
    # A soft dark rim keeps the mark readable on snow and sky.
    # The mark is drawn at 48 px, three quarters of its size, so the rim is wide enough
    # to keep a whole screen pixel round each tick.
    rim = (dx < 3.5 and 6 < dy < 26) or (dy < 3.5 and 6 < dx < 26) or dx * dx + dy * dy < 14
    return (0, 0, 0, 170) if rim else (0, 0, 0, 0)


def hit_pixel(x, y):
    c = SIZE // 2
    dx, dy = x - c + 0.5, y - c + 0.5
    # Distance across and along the two diagonals.
    across = min(abs(dx - dy), abs(dx + dy)) / 1.4142
    along = max(abs(dx + dy), abs(dx - dy)) / 1.4142
    if across < 1.6 and 9 < along < 22:
        return (255, 255, 255, 240)
    if across < 2.8 and 8 < along < 23:
        return (0, 0, 0, 130)
    return (0, 0, 0, 0)


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    chunk = lambda tag, data: (struct.pack(">I", len(data)) + tag + data +
                               struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    textures = Path(__file__).resolve().parent.parent / "assets" / "textures"
    for name, shade in (("crosshair.png", pixel), ("hit_marker.png", hit_pixel)):
        out = textures / name
        out.write_bytes(png(SIZE, SIZE, [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]))
        print(out)
