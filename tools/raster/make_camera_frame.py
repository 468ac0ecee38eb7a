#!/usr/bin/env python3
"""Writes the engine's built-in camera picture: a 320 x 240, 24-bit Windows
bitmap file (bottom-up) packed as u32 unpacked size, u32 packed size and a
zlib stream of the file. The picture is a plain test card: eight colour bars
over a grey ramp, framed by a one-pixel white border.

    tools/raster/make_camera_frame.py engine/entities/raster/res/camera_frame.pak
"""
import struct
import sys
import zlib

W, H = 320, 240
BARS = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0),
        (255, 0, 255), (255, 0, 0), (0, 0, 255), (16, 16, 16)]


def pixel(x, y):  # y counts from the top
    if x == 0 or y == 0 or x == W - 1 or y == H - 1:
        return (255, 255, 255)
    if y < H * 2 // 3:
        return BARS[x * len(BARS) // W]
    g = x * 255 // (W - 1)
    return (g, g, g)


def main(out):
    stride = (W * 24 + 31) // 32 * 4
    rows = bytearray()
    for row in range(H):  # stored bottom row first
        y = H - 1 - row
        line = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        rows += line
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54)
    image = header + info + bytes(rows)
    packed = zlib.compress(image, 9)
    with open(out, 'wb') as f:
        f.write(struct.pack('<II', len(image), len(packed)) + packed)
    print(len(image), len(packed))


if __name__ == '__main__':
    main(sys.argv[1])
