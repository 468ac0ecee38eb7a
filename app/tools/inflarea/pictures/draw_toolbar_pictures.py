#!/usr/bin/env python3
"""Draws the influence-area tool's five 16 x 16 toolbar pictures (24-bit BMP
on the light grey that the toolbar turns into the button face):
1271 draw boundary, 1272 nodes, 1273 draw influence areas, 1274 open DXF
file, 1275 delete influence areas."""
import struct

GREY = (192, 192, 192)


def save(name, pixels):
    rows = b''
    for y in range(15, -1, -1):
        rows += b''.join(bytes((b, g, r)) for (r, g, b) in pixels[y])
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, 'wb') as f:
        f.write(header + info + rows)


def canvas():
    return [[GREY] * 16 for _ in range(16)]


def line(p, x0, y0, x1, y1, colour):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        if 0 <= x < 16 and 0 <= y < 16:
            p[y][x] = colour


def polygon(p, points, colour):
    for a, b in zip(points, points[1:] + points[:1]):
        line(p, *a, *b, colour)


def dot(p, x, y, colour):
    for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        p[y + dy][x + dx] = colour


BLUE, RED, GREEN, MAGENTA, BLACK, WHITE = (0, 0, 200), (210, 0, 0), (0, 150, 0), (200, 0, 200), (0, 0, 0), (255, 255, 255)
OUTLINE = [(1, 2), (14, 1), (14, 14), (7, 14), (7, 9), (1, 9)]

p = canvas()
polygon(p, OUTLINE, BLUE)
save('toolbar_1271.bmp', p)

p = canvas()
for x, y in ((2, 2), (11, 3), (4, 11), (12, 12)):
    dot(p, x, y, RED)
save('toolbar_1272.bmp', p)

p = canvas()
polygon(p, [(1, 1), (14, 1), (14, 14), (1, 14)], BLUE)
line(p, 1, 6, 6, 8, MAGENTA)
line(p, 6, 8, 9, 1, MAGENTA)
line(p, 6, 8, 8, 14, MAGENTA)
line(p, 9, 9, 14, 7, MAGENTA)
line(p, 6, 8, 9, 9, MAGENTA)
for x, y in ((3, 3), (11, 4), (3, 11), (11, 11)):
    dot(p, x, y, RED)
save('toolbar_1273.bmp', p)

p = canvas()
YELLOW = (230, 190, 40)
for y in range(5, 14):
    for x in range(1, 15):
        p[y][x] = YELLOW
polygon(p, [(1, 5), (6, 5), (7, 3), (14, 3), (14, 13), (1, 13)], BLACK)
for x, y in ((4, 7), (4, 8), (4, 9), (4, 10), (4, 11), (5, 7), (6, 8), (6, 9), (6, 10), (5, 11)):
    p[y][x] = BLACK
line(p, 8, 7, 11, 11, BLACK)
line(p, 11, 7, 8, 11, BLACK)
save('toolbar_1274.bmp', p)

p = canvas()
polygon(p, [(1, 1), (14, 1), (14, 14), (1, 14)], BLUE)
line(p, 1, 7, 14, 8, MAGENTA)
line(p, 3, 3, 12, 12, RED)
line(p, 12, 3, 3, 12, RED)
line(p, 4, 3, 13, 12, RED)
line(p, 13, 3, 4, 12, RED)
save('toolbar_1275.bmp', p)
