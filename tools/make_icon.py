#!/usr/bin/env python3
"""Draws the game's icon: a rifle scope's view of a dusk sky over a pine forest, with the
scope's duplex reticle on top. Writes assets/icons/wildscope.svg and the PNG sizes the
hicolor theme and the window use, all from the one description of the shapes below.

Run it again after changing a shape or a colour and commit its output:
    python3 tools/make_icon.py
    python3 tools/make_icon.py --check   # exit 1 when the committed files are out of step
Needs only the standard library: the PNGs are drawn with analytic anti-aliasing.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons")

# Unit square, y down. The scope's view is a disc inside a dark housing ring.
CENTRE = (0.5, 0.5)
VIEW_R = 0.405
HOUSING_R = 0.47
SKY_TOP = (0x27, 0x3f, 0x63)
SKY_HORIZON = (0xf2, 0xa6, 0x5a)
HORIZON_Y = 0.66
HILLS = (0x4a, 0x5e, 0x55)
FOREST = (0x17, 0x2e, 0x22)
HOUSING = (0x1c, 0x21, 0x25)
HOUSING_EDGE = (0x3a, 0x42, 0x48)
RETICLE = (0x0b, 0x0c, 0x0d)
HALO = (0xf6, 0xef, 0xdf)
DOT = (0xe3, 0x3a, 0x3a)

THIN = 0.011  # reticle cross-hair width
POST = 0.036  # width of the heavy posts coming in from the housing
POST_GAP = 0.15  # distance from the centre where the posts stop
HALO_W = 0.010  # light outline that keeps the reticle readable over the dark forest
DOT_R = 0.022

# Pines: (x of the trunk, height above the forest floor, half width of the base).
FOREST_FLOOR = 0.74
PINES = [(0.10, 0.16, 0.07), (0.20, 0.25, 0.075), (0.29, 0.18, 0.06), (0.37, 0.29, 0.08),
         (0.47, 0.20, 0.065), (0.56, 0.31, 0.085), (0.66, 0.22, 0.07), (0.74, 0.27, 0.075),
         (0.83, 0.17, 0.065), (0.91, 0.23, 0.07)]


def hills_y(x):
    return HORIZON_Y - 0.035 - 0.02 * math.sin(x * 9.0 + 0.7) - 0.012 * math.sin(x * 23.0)


def forest_y(x):
    """Top of the forest silhouette at x: the highest pine there, else the floor."""
    top = FOREST_FLOOR
    for px, h, w in PINES:
        d = abs(x - px)
        if d < w:
            # A pine is a stack of three tiers; each tier's edge is a straight slope.
            t = d / w
            tiers = [1.0 - t, 0.72 - t * 0.78, 0.45 - t * 0.55]
            top = min(top, FOREST_FLOOR - h * max(tiers))
    return top


def reticle_rects():
    """Axis-aligned rectangles (x0, y0, x1, y1) of the reticle."""
    cx, cy = CENTRE
    r = VIEW_R
    t, p, g = THIN / 2, POST / 2, POST_GAP
    return [
        (cx - r, cy - t, cx + r, cy + t), (cx - t, cy - r, cx + t, cy + r),
        (cx - r, cy - p, cx - g, cy + p), (cx + g, cy - p, cx + r, cy + p),
        (cx - p, cy - r, cx + p, cy - g), (cx - p, cy + g, cx + p, cy + r),
    ]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky(y):
    t = min(1.0, max(0.0, (y - (CENTRE[1] - VIEW_R)) / (HORIZON_Y - (CENTRE[1] - VIEW_R))))
    return mix(SKY_TOP, SKY_HORIZON, t * t)


# --- raster -----------------------------------------------------------------------------

def coverage(distance, pixel):
    """Share of a pixel inside a shape, from the signed distance (positive inside)."""
    return min(1.0, max(0.0, distance / pixel + 0.5))


def rect_distance(x, y, rect, grow=0.0):
    x0, y0, x1, y1 = rect
    return min(x - x0, x1 - x, y - y0, y1 - y) + grow


def curve_distance(x, y, curve, pixel):
    """Signed distance to the region below y = curve(x), corrected for the slope."""
    h = curve(x)
    slope = (curve(x + pixel * 0.5) - curve(x - pixel * 0.5)) / pixel
    return (y - h) / math.sqrt(1.0 + slope * slope)


def draw_png(size):
    pixel = 1.0 / size
    # Thin lines keep at least one pixel so the reticle survives the smallest sizes.
    widen = max(0.0, pixel - THIN) / 2
    rects = reticle_rects()
    cx, cy = CENTRE
    rows = []
    for j in range(size):
        y = (j + 0.5) * pixel
        row = bytearray()
        for i in range(size):
            x = (i + 0.5) * pixel
            r = math.hypot(x - cx, y - cy)
            colour = sky(y)
            colour = mix(colour, HILLS, coverage(curve_distance(x, y, hills_y, pixel), pixel))
            colour = mix(colour, FOREST, coverage(curve_distance(x, y, forest_y, pixel), pixel))
            reticle = max(rect_distance(x, y, rc, widen) for rc in rects)
            colour = mix(colour, HALO, 0.55 * coverage(reticle + HALO_W, pixel))
            colour = mix(colour, RETICLE, coverage(reticle, pixel))
            colour = mix(colour, DOT, coverage(DOT_R - r, pixel))
            # The housing covers everything outside the view; its rim catches a little light.
            rim = mix(HOUSING_EDGE, HOUSING, coverage(HOUSING_R - 0.02 - r, pixel))
            colour = mix(colour, rim, coverage(r - VIEW_R, pixel))
            alpha = coverage(HOUSING_R - r, pixel)
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


def write_png(path, rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# --- vector -----------------------------------------------------------------------------

def hex_colour(c):
    return "#%02x%02x%02x" % tuple(int(round(v)) for v in c)


def curve_path(curve, bottom):
    steps = 240
    points = []
    for k in range(steps + 1):
        x = k / steps
        points.append("%.4f,%.4f" % (x * 512, curve(x) * 512))
    return "M0,%d L%s L512,%d Z" % (bottom, " L".join(points), bottom)


def svg_text():
    cx, cy = CENTRE[0] * 512, CENTRE[1] * 512
    top = (CENTRE[1] - VIEW_R) * 512
    rects = reticle_rects()
    halo = "".join(
        '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f"/>' %
        ((x0 - HALO_W) * 512, (y0 - HALO_W) * 512, (x1 - x0 + 2 * HALO_W) * 512,
         (y1 - y0 + 2 * HALO_W) * 512) for x0, y0, x1, y1 in rects)
    lines = "".join(
        '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f"/>' %
        (x0 * 512, y0 * 512, (x1 - x0) * 512, (y1 - y0) * 512) for x0, y0, x1, y1 in rects)
    svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/make_icon.py; edit the shapes there. -->
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="{top:.2f}" x2="0" y2="{HORIZON_Y * 512:.2f}">
      <stop offset="0" stop-color="{hex_colour(SKY_TOP)}"/>
      <stop offset="0.5" stop-color="{hex_colour(mix(SKY_TOP, SKY_HORIZON, 0.25))}"/>
      <stop offset="1" stop-color="{hex_colour(SKY_HORIZON)}"/>
    </linearGradient>
    <clipPath id="view"><circle cx="{cx:.2f}" cy="{cy:.2f}" r="{VIEW_R * 512:.2f}"/></clipPath>
  </defs>
  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="{HOUSING_R * 512:.2f}" fill="{hex_colour(HOUSING_EDGE)}"/>
  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="{(HOUSING_R - 0.02) * 512:.2f}" fill="{hex_colour(HOUSING)}"/>
  <g clip-path="url(#view)">
    <rect width="512" height="512" fill="url(#sky)"/>
    <path fill="{hex_colour(HILLS)}" d="{curve_path(hills_y, 512)}"/>
    <path fill="{hex_colour(FOREST)}" d="{curve_path(forest_y, 512)}"/>
    <g fill="{hex_colour(HALO)}" fill-opacity="0.55">{halo}</g>
    <g fill="{hex_colour(RETICLE)}">{lines}</g>
    <circle cx="{cx:.2f}" cy="{cy:.2f}" r="{DOT_R * 512:.2f}" fill="{hex_colour(DOT)}"/>
  </g>
</svg>
"""
    return svg


def png_rows(path):
    """The pixel rows of a PNG this script wrote (one IDAT, filter 0 on every row)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * 4
    return [raw[i + 1:i + stride] for i in range(0, len(raw), stride)]


def check():
    """Compares the committed files with what the shapes draw now (pixels, not bytes, so
    another zlib may compress them differently)."""
    stale = []
    svg = os.path.join(OUT, "wildscope.svg")
    if not os.path.exists(svg) or open(svg).read() != svg_text():
        stale.append(svg)
    for size in SIZES:
        path = os.path.join(OUT, "wildscope-%d.png" % size)
        if not os.path.exists(path) or png_rows(path) != draw_png(size):
            stale.append(path)
    for path in stale:
        print("out of step with tools/make_icon.py: %s" % os.path.normpath(path))
    return 1 if stale else 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "wildscope.svg"), "w") as f:
        f.write(svg_text())
    for size in SIZES:
        write_png(os.path.join(OUT, "wildscope-%d.png" % size), draw_png(size), size)
    print("wrote wildscope.svg and %d PNG sizes to %s" % (len(SIZES), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
