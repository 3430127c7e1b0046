#!/usr/bin/env python3
"""Draws the default back-to-top picture, data/style/up-arrow.png.

A white upward arrow on a transparent 48 x 48 canvas: the button's colour comes from the
style sheet, so the picture carries only the arrow and lies centred on any background.
Edges are smoothed by sampling every pixel on a 4 x 4 grid.

Uses nothing but the standard library so that anyone can redraw the picture:
    python3 scripts/make-up-arrow.py [output.png]
"""

import os
import struct
import sys
import zlib

SIZE = 48
SAMPLES = 4  # per axis and pixel

# Arrow outline in pixel coordinates, clockwise from the tip: a broad head over a shaft.
ARROW = [
    (24.0, 9.0),   # tip
    (38.0, 24.0),  # right corner of the head
    (29.5, 24.0),
    (29.5, 39.0),  # shaft, bottom right
    (18.5, 39.0),  # shaft, bottom left
    (18.5, 24.0),
    (10.0, 24.0),  # left corner of the head
]


def inside(polygon, x, y):
    """Even-odd rule: count the edges a ray to the right crosses."""
    result = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            cross_x = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < cross_x:
                result = not result
    return result


def coverage(polygon, px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if inside(polygon, x, y):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def make_png():
    rows = bytearray()
    for py in range(SIZE):
        rows.append(0)  # filter type "none" for this row
        for px in range(SIZE):
            alpha = round(255 * coverage(ARROW, px, py))
            rows += bytes((255, 255, 255, alpha))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) > 1:
        target = sys.argv[1]
    else:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        target = os.path.join(root, "data", "style", "up-arrow.png")
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as out:
        out.write(make_png())
    print(target)


if __name__ == "__main__":
    main()
