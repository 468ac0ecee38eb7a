#!/usr/bin/env python3
"""Writes the two pictures the sample drawings place, both drawn here:

  make_demo_pictures.py <folder>

Image01_BmpExBits_Stck.bmp: a 240 x 160 24-bit BMP of a steel I-section in
front of a sky that lightens toward the horizon.
Image03.png: a 64 x 64 RGB PNG of a red disc with a blue ring on white, the
white left transparent where the drawing places it.
"""
import math
import os
import struct
import sys
import zlib


def i_section(width, height):
    rows = []
    for y in range(height):  # top row first
        row = []
        for x in range(width):
            t = y / (height - 1)
            sky = (int(90 + 120 * t), int(150 + 80 * t), 235)
            cx = abs(x - width / 2)
            flange = (18 <= y < 38 or height - 38 <= y < height - 18) and cx < 80
            web = 38 <= y < height - 38 and cx < 10
            if flange or web:
                shade = 150 + int(50 * (1 - cx / 80))
                row.append((shade, shade, shade + 10))
            else:
                row.append(sky)
        rows.append(row)
    return rows


def bmp(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 14 + 40) + header + pixels


def disc(size):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d < size * 0.28:
                row.append((220, 30, 30))
            elif size * 0.34 <= d < size * 0.44:
                row.append((20, 60, 200))
            else:
                row.append((255, 255, 255))
        rows.append(row)
    return rows


def png(rows):
    """A PNG of rows of (r, g, b) or (r, g, b, a) pixels."""
    height, width = len(rows), len(rows[0])
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Image01_BmpExBits_Stck.bmp"), "wb") as f:
        f.write(bmp(i_section(240, 160)))
    with open(os.path.join(folder, "Image03.png"), "wb") as f:
        f.write(png(disc(64)))


if __name__ == "__main__":
    main()
