#!/usr/bin/env python3
"""Checks that a change to the renderer left the picture as it was: draws each hunting
environment's benchmark frame with two builds of environments_bench and compares them pixel
by pixel. Passes when no channel of any pixel differs by more than the tolerance (2/255),
but for pixels where an edge moved: a new pixel that matches one of its old neighbours
within the tolerance is a triangle edge or a depth crossing that fell the other way by a
rounding step (any edit of a vertex shader can move those), not a change of shading. They
are counted and shown, and fail the check beyond a handful per frame.

    tools/compare_frames.py OLD_BENCH NEW_BENCH           # two environments_bench binaries
    tools/compare_frames.py --folders OLD_DIR NEW_DIR     # two folders of PNG frames

The binaries write their frames through WS_BENCH_SHOTS after a fixed number of steps. Run
them on a free machine (no taskset): the frame also depends on how many times the benchmark
library calls each case (entity ids, and so the birds' wing phases, run on across calls),
and that count stays the same while a frame takes between about 3 and 30 ms.
Exit 1 on a difference.
Needs only the standard library (PNGs are decoded with zlib).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

TOLERANCE = 2
EDGE_PIXELS = 16  # most moved-edge pixels a frame may have
FRAMES = ("ForestEnv01.png", "ForestEnv02.png", "ForestEnv03.png")


def read_png(path):
    """Returns (width, height, channels, rows) of an 8-bit, non-interlaced RGB/RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit non-interlaced RGB(A) is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def difference(old, c0, x0, y0, new, c1, x1, y1):
    return max(abs(old[y0][x0 * c0 + k] - new[y1][x1 * c1 + k]) for k in range(3))


def compare(old_path, new_path):
    """Returns (largest channel difference, the same but at moved edges, [moved edges])."""
    w0, h0, c0, old = read_png(old_path)
    w1, h1, c1, new = read_png(new_path)
    if (w0, h0) != (w1, h1):
        raise ValueError(f"{new_path}: {w1}x{h1}, expected {w0}x{h0}")
    largest, shading, edges = 0, 0, []
    for y in range(h0):
        for x in range(w0):
            d = difference(old, c0, x, y, new, c1, x, y)
            largest = max(largest, d)
            if d <= TOLERANCE:
                continue
            near = min(difference(old, c0, min(max(x + i, 0), w0 - 1), min(max(y + j, 0), h0 - 1),
                                  new, c1, x, y) for i in (-1, 0, 1) for j in (-1, 0, 1))
            if near <= TOLERANCE:
                edges.append((x, y, d))
            else:
                shading = max(shading, d)
    return largest, shading, edges


def draw_frames(bench, folder):
    env = dict(os.environ, WS_BENCH_SHOTS=folder, SDL_VIDEODRIVER="offscreen")
    subprocess.run([bench, "--benchmark_filter=BM_(GrassForest|Desert|SnowForest)/"], env=env,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(argv):
    if len(argv) == 4 and argv[1] == "--folders":
        old_dir, new_dir = argv[2], argv[3]
    elif len(argv) == 3:
        work = tempfile.mkdtemp(prefix="frames-")
        old_dir, new_dir = os.path.join(work, "old"), os.path.join(work, "new")
        os.makedirs(old_dir)
        os.makedirs(new_dir)
        draw_frames(argv[1], old_dir)
        draw_frames(argv[2], new_dir)
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ok = True
    for name in FRAMES:
        largest, shading, edges = compare(os.path.join(old_dir, name), os.path.join(new_dir, name))
        fine = shading <= TOLERANCE and len(edges) <= EDGE_PIXELS
        ok = ok and fine
        print(f"{name}: largest difference {largest}/255; {shading}/255 away from moved edges; "
              f"{len(edges)} moved-edge pixels {edges[:4]} {'ok' if fine else 'CHANGED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
