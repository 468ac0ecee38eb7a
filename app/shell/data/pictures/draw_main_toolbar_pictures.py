#!/usr/bin/env python3
"""Draws the main toolbar's 16 x 16 pictures (24-bit BMP on the light grey
that the toolbar turns into the button face), one per bitmap id 300-412 the
toolbar's definitions name. Run in this folder."""
import struct

GREY = (192, 192, 192)
BLACK, WHITE, BLUE, RED, GREEN = (0, 0, 0), (255, 255, 255), (0, 0, 200), (200, 0, 0), (0, 140, 0)
YELLOW, DARK, CYAN, MAGENTA = (230, 190, 40), (90, 90, 90), (0, 150, 170), (190, 0, 190)


def save(ident, p):
    rows = b''
    for y in range(15, -1, -1):
        rows += b''.join(bytes((b, g, r)) for (r, g, b) in p[y])
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open('toolbar_%d.bmp' % ident, 'wb') as f:
        f.write(header + info + rows)


def canvas():
    return [[GREY] * 16 for _ in range(16)]


def put(p, x, y, c):
    if 0 <= x < 16 and 0 <= y < 16:
        p[y][x] = c


def line(p, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(p, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def poly(p, pts, c, closed=True):
    for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
        line(p, *a, *b, c)


def fill(p, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(p, x, y, c)


def ellipse(p, cx, cy, rx, ry, c, a0=0, a1=360):
    import math
    for i in range(a0 * 4, a1 * 4 + 1):
        t = math.radians(i / 4)
        put(p, round(cx + rx * math.cos(t)), round(cy - ry * math.sin(t)), c)


def page(p, x=3, y=1, w=10, h=14):
    fill(p, x, y, x + w - 1, y + h - 1, WHITE)
    poly(p, [(x, y), (x + w - 1, y), (x + w - 1, y + h - 1), (x, y + h - 1)], BLACK)


def arrow(p, left):
    ellipse(p, 8, 9, 5, 5, BLUE, 0, 180)
    if left:
        line(p, 3, 9, 1, 7, BLUE); line(p, 3, 9, 5, 7, BLUE)
    else:
        line(p, 13, 9, 11, 7, BLUE); line(p, 13, 9, 15, 7, BLUE)


def glass(p):
    ellipse(p, 6, 6, 4, 4, BLACK)
    line(p, 9, 9, 14, 14, DARK); line(p, 10, 9, 14, 13, DARK)


def letter(p, text, c):
    # 3 x 5 capitals for the pictures that are best told by a letter.
    font = {'A': '010101111101101', 'B': '110101110101110', 'C': '011100100100011', 'D': '110101101101110',
            'T': '111010010010010', 'L': '100100100100111', 'P': '110101110100100', 'S': '011100010001110',
            'I': '111010010010111', 'M': '101111111101101', 'O': '010101101101010', 'R': '110101110101101',
            'H': '101101111101101', 'E': '111100110100111', 'X': '101101010101101'}
    x = 8 - 2 * len(text)
    for ch in text:
        bits = font[ch]
        for i, b in enumerate(bits):
            if b == '1':
                fill(p, x + (i % 3), 4 + 2 * (i // 3), x + (i % 3), 5 + 2 * (i // 3), c)
        x += 4


def picture(ident):
    p = canvas()
    if ident == 300:
        line(p, 8, 1, 8, 14, DARK)
    elif ident == 301:
        page(p); line(p, 10, 1, 12, 3, BLACK)
    elif ident == 302:
        fill(p, 1, 5, 14, 13, YELLOW); poly(p, [(1, 5), (6, 5), (7, 3), (14, 3), (14, 13), (1, 13)], BLACK)
    elif ident == 303:
        fill(p, 1, 5, 14, 13, YELLOW); poly(p, [(1, 5), (6, 5), (7, 3), (14, 3), (14, 13), (1, 13)], BLACK)
        for y in (7, 9, 11):
            line(p, 4, y, 11, y, BLUE)
    elif ident == 304:
        fill(p, 2, 2, 13, 13, BLUE); fill(p, 4, 2, 11, 6, WHITE); fill(p, 5, 9, 10, 13, DARK)
    elif ident == 305:
        fill(p, 4, 1, 11, 6, WHITE); fill(p, 1, 6, 14, 11, DARK); fill(p, 4, 10, 11, 14, WHITE)
        put(p, 12, 8, GREEN)
    elif ident == 306:
        ellipse(p, 4, 12, 2, 2, BLACK); ellipse(p, 11, 12, 2, 2, BLACK)
        line(p, 5, 10, 10, 1, DARK); line(p, 10, 10, 5, 1, DARK)
    elif ident == 307:
        page(p, 1, 1, 8, 10); page(p, 6, 5, 8, 10)
    elif ident == 308:
        fill(p, 2, 3, 11, 14, YELLOW); poly(p, [(2, 3), (11, 3), (11, 14), (2, 14)], BLACK)
        fill(p, 5, 1, 8, 4, DARK); page(p, 7, 7, 8, 8)
    elif ident == 309:
        arrow(p, True)
    elif ident == 310:
        arrow(p, False)
    elif ident == 321:
        glass(p); poly(p, [(4, 4), (8, 4), (8, 8), (4, 8)], RED)
    elif ident == 322:
        glass(p); poly(p, [(3, 5), (9, 5), (9, 7), (3, 7)], BLUE)
    elif ident == 323:
        glass(p); line(p, 4, 6, 8, 6, GREEN); line(p, 4, 6, 6, 4, GREEN); line(p, 4, 6, 6, 8, GREEN)
    elif ident == 331:
        line(p, 1, 12, 14, 12, BLACK); line(p, 1, 9, 1, 14, BLACK); line(p, 14, 9, 14, 14, BLACK)
        line(p, 2, 4, 13, 4, RED); line(p, 2, 4, 4, 2, RED); line(p, 2, 4, 4, 6, RED)
        line(p, 13, 4, 11, 2, RED); line(p, 13, 4, 11, 6, RED)
    elif ident == 332:
        fill(p, 3, 3, 12, 12, CYAN); poly(p, [(2, 2), (13, 2), (13, 13), (2, 13)], BLACK)
    elif ident == 341:
        fill(p, 6, 6, 9, 9, RED); line(p, 2, 7, 13, 7, DARK); line(p, 7, 2, 7, 13, DARK)
    elif ident == 342:
        line(p, 2, 13, 13, 2, BLACK); fill(p, 1, 12, 3, 14, RED); fill(p, 12, 1, 14, 3, RED)
    elif ident == 344:
        line(p, 0, 15, 15, 0, BLUE); fill(p, 7, 7, 8, 8, RED)
    elif ident == 346:
        poly(p, [(1, 13), (5, 3), (10, 11), (14, 2)], BLACK, False)
    elif ident == 347:
        poly(p, [(2, 4), (13, 4), (13, 11), (2, 11)], BLACK)
    elif ident == 349:
        ellipse(p, 7, 7, 6, 6, BLACK); put(p, 7, 7, RED)
    elif ident == 350:
        ellipse(p, 8, 11, 6, 7, BLACK, 20, 160)
    elif ident == 351:
        ellipse(p, 7, 7, 7, 4, BLACK)
    elif ident in (352, 411):
        fill(p, 2, 3, 13, 12, WHITE); poly(p, [(2, 3), (13, 3), (13, 12), (2, 12)], BLACK)
        poly(p, [(3, 11), (7, 6), (9, 9), (10, 8), (12, 11)], GREEN, False); fill(p, 10, 4, 11, 5, YELLOW)
    elif ident == 353:
        letter(p, 'T', BLACK)
    elif ident == 354:
        ellipse(p, 8, 13, 6, 8, BLUE, 30, 150); letter(p, 'A', BLACK)
    elif ident == 355:
        for y in (3, 6, 9, 12):
            line(p, 2, y, 13 if y != 12 else 8, y, BLACK)
    elif ident == 358:
        for x in (2, 3, 5, 8, 9, 11, 13):
            line(p, x, 3, x, 12, BLACK)
    elif ident == 356:
        poly(p, [(2, 6), (9, 6), (9, 13), (2, 13)], BLUE); line(p, 9, 6, 14, 1, RED); line(p, 14, 1, 11, 1, RED)
        line(p, 14, 1, 14, 4, RED)
    elif ident == 357:
        poly(p, [(1, 1), (14, 1), (14, 14), (1, 14)], DARK); fill(p, 4, 4, 7, 7, BLUE); ellipse(p, 10, 10, 2, 2, RED)
    elif ident == 359:
        poly(p, [(1, 1), (14, 1), (14, 14), (1, 14)], BLACK)
        for k in range(-12, 14, 4):
            line(p, 2 + max(0, k), 2 + max(0, -k), 13 - max(0, -k), 13 - max(0, k), BLUE)
    elif ident == 371:
        line(p, 2, 2, 13, 13, RED); line(p, 13, 2, 2, 13, RED); line(p, 3, 2, 13, 12, RED); line(p, 12, 2, 2, 12, RED)
    elif ident == 372:
        poly(p, [(1, 1), (8, 1), (8, 8), (1, 8)], BLUE); poly(p, [(7, 7), (14, 7), (14, 14), (7, 14)], BLUE)
    elif ident == 373:
        line(p, 7, 1, 7, 14, BLACK); line(p, 1, 7, 14, 7, BLACK)
        for a, b in (((7, 1), (5, 3)), ((7, 1), (9, 3)), ((7, 14), (5, 12)), ((7, 14), (9, 12)),
                     ((1, 7), (3, 5)), ((1, 7), (3, 9)), ((14, 7), (12, 5)), ((14, 7), (12, 9))):
            line(p, *a, *b, BLACK)
    elif ident == 374:
        ellipse(p, 8, 8, 6, 6, BLUE, 0, 270); line(p, 14, 8, 12, 6, BLUE); line(p, 14, 8, 15, 6, BLUE)
    elif ident == 375:
        poly(p, [(1, 8), (7, 8), (7, 14), (1, 14)], BLUE); poly(p, [(1, 1), (14, 1), (14, 14), (1, 14)], DARK)
        line(p, 7, 8, 13, 2, RED)
    elif ident == 376:
        line(p, 7, 0, 7, 15, DARK); poly(p, [(1, 3), (5, 8), (1, 12)], BLUE); poly(p, [(13, 3), (9, 8), (13, 12)], BLUE)
    elif ident == 384:
        fill(p, 1, 1, 9, 9, BLUE); fill(p, 6, 6, 14, 14, RED)
    elif ident == 401:
        for i, c in enumerate((RED, GREEN, BLUE, YELLOW)):
            fill(p, 1 + 7 * (i % 2), 1 + 7 * (i // 2), 6 + 7 * (i % 2), 6 + 7 * (i // 2), c)
    elif ident == 402:
        for i, c in enumerate((BLUE, GREEN, RED)):
            poly(p, [(1 + 2 * i, 3 + 4 * i), (9 + 2 * i, 3 + 4 * i), (12 - 2 * i + 2 * i, 6 + 4 * i), (4 + 2 * i, 6 + 4 * i)], c)
    elif ident == 403:
        for i, c in enumerate((BLUE, GREEN, RED)):
            fill(p, 1, 2 + 5 * i, 9, 4 + 5 * i, c)
        line(p, 12, 2, 12, 13, BLACK); line(p, 12, 13, 10, 11, BLACK); line(p, 12, 13, 14, 11, BLACK)
    elif ident == 404:
        for x in range(1, 15, 4):
            line(p, x, 3, x + 2, 3, BLACK)
        for x in range(1, 15, 2):
            put(p, x, 7, BLACK)
        for x in range(1, 15, 6):
            line(p, x, 11, x + 3, 11, BLACK); put(p, x + 5, 11, BLACK)
    elif ident == 406:
        letter(p, 'A', BLUE)
    elif ident == 407:
        for x, y in ((3, 3), (11, 4), (6, 10), (12, 12)):
            line(p, x - 1, y, x + 1, y, BLACK); line(p, x, y - 1, x, y + 1, BLACK)
    elif ident == 410:
        fill(p, 2, 2, 7, 7, BLUE); fill(p, 8, 2, 13, 7, GREEN); fill(p, 2, 8, 7, 13, RED); fill(p, 8, 8, 13, 13, YELLOW)
    elif ident == 412:
        fill(p, 1, 4, 14, 14, WHITE); poly(p, [(1, 4), (14, 4), (14, 14), (1, 14)], BLACK)
        fill(p, 1, 1, 5, 3, DARK); fill(p, 6, 1, 10, 3, GREY); poly(p, [(6, 1), (10, 1), (10, 3)], DARK, False)
    else:
        raise SystemExit('no picture for %d' % ident)
    return p


IDS = [300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 321, 322, 323, 331, 332, 341, 342, 344, 346,
       347, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 371, 372, 373, 374, 375, 376, 384, 401,
       402, 403, 404, 406, 407, 410, 411, 412]

if __name__ == '__main__':
    for ident in IDS:
        save(ident, picture(ident))
