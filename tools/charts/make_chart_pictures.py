#!/usr/bin/env python3
"""Writes the pictures the result charts read, all drawn here:

  make_chart_pictures.py <folder>

into <folder>/Image_Resource/ChartDirector and <folder>/Image_Resource/Quorvant:

tile.png: a 48 x 48 wallpaper tile, a pale blue weave of diagonal threads.
doc.png: a 16 x 16 icon of a page with a folded corner and four text lines.
molecule.png: a 32 x 32 icon of three atoms (red, blue, green) joined by bonds.
VLine_Fill.png, VLine_Fill_Red.png: 6 x 6 fill patterns, an opaque vertical
  line in the first column over a faint tint of the same colour (blue, red).
Logo_Name_QV_V0TS_120x50.png: a 120 x 50 logo, the letters QV and an
  I-section on a maroon badge with rounded corners.

Every picture is RGBA; pixels outside an icon's shape are fully transparent,
the tile, the patterns' lines and the logo's badge fully opaque.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples"))
from make_demo_pictures import png  # noqa: E402

SUPER = 4  # samples a side for the shapes' edges


def render(width, height, shade):
    """Rows of RGBA pixels; shade(x, y) gives (r, g, b, a) at a point of the
    picture (pixel centres at half units), averaged over SUPER x SUPER samples."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    r, g, b, a = shade(x + (sx + 0.5) / SUPER, y + (sy + 0.5) / SUPER)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SUPER * SUPER
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha)),))
        rows.append(row)
    return rows


def tile(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = (x + y) % 12 < 2
            b = (x - y) % 12 < 2
            if a and b:
                row.append((200, 208, 240, 255))
            elif a or b:
                row.append((218, 224, 248, 255))
            else:
                row.append((236, 238, 255, 255))
        rows.append(row)
    return rows


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def doc_icon(x, y):
    page = 2 <= x <= 14 and 1 <= y <= 15 and not (x > 10 and y < 5 and (x - 10) > (y - 1))
    if not page:
        return (0, 0, 0, 0)
    edge = x < 3 or x > 13 or y < 2 or y > 14 or (x > 9.5 and y < 5.5 and abs((x - 10) - (y - 1)) < 1)
    if edge:
        return (70, 100, 150, 255)
    if 4 <= x <= 12 and int(y) in (7, 9, 11, 13) and not (x > 9 and y < 8):
        return (110, 140, 190, 255)
    return (250, 250, 255, 255)


ATOMS = ((9.0, 22.0, 6.0, (210, 40, 40)), (23.0, 23.0, 5.0, (40, 90, 210)), (16.0, 9.0, 5.5, (40, 160, 60)))


def molecule_icon(x, y):
    for ax, ay, r, (cr, cg, cb) in ATOMS:
        d = math.hypot(x - ax, y - ay)
        if d <= r:
            light = 1.0 + 0.45 * max(0.0, 1 - math.hypot(x - ax + r / 3, y - ay + r / 3) / r)
            return (min(255, int(cr * light)), min(255, int(cg * light)), min(255, int(cb * light)), 255)
    for i in range(3):
        ax, ay = ATOMS[i][:2]
        bx, by = ATOMS[(i + 1) % 3][:2]
        if segment_distance(x, y, ax, ay, bx, by) <= 1.3:
            return (120, 120, 120, 255)
    return (0, 0, 0, 0)


def vline_fill(r, g, b):
    return [[(r, g, b, 255) if x == 0 else (r, g, b, 48) for x in range(6)] for _ in range(6)]


def logo(x, y):
    if not inside_round_rect(x, y, 0, 0, 120, 50, 9):
        return (0, 0, 0, 0)
    white = (255, 248, 240, 255)
    # Q: a ring with a tail; V: two strokes.
    ring = abs(math.hypot(x - 21, y - 25) - 11) <= 2.6
    tail = segment_distance(x, y, 25, 30, 33, 39) <= 2.4
    vee = segment_distance(x, y, 39, 14, 48, 37) <= 2.6 or segment_distance(x, y, 48, 37, 57, 14) <= 2.6
    if ring or tail or vee:
        return white
    # An I-section: two flanges and a web.
    if (70 <= x <= 106 and (10 <= y <= 15 or 35 <= y <= 40)) or (85 <= x <= 91 and 15 <= y <= 35):
        return (235, 200, 170, 255)
    t = y / 50
    return (int(140 - 40 * t), int(70 - 25 * t), int(70 - 25 * t), 255)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    chart_folder = os.path.join(sys.argv[1], "Image_Resource", "ChartDirector")
    logo_folder = os.path.join(sys.argv[1], "Image_Resource", "Quorvant")
    os.makedirs(chart_folder, exist_ok=True)
    os.makedirs(logo_folder, exist_ok=True)
    pictures = {
        os.path.join(chart_folder, "tile.png"): tile(48),
        os.path.join(chart_folder, "doc.png"): render(16, 16, doc_icon),
        os.path.join(chart_folder, "molecule.png"): render(32, 32, molecule_icon),
        os.path.join(chart_folder, "VLine_Fill.png"): vline_fill(32, 80, 208),
        os.path.join(chart_folder, "VLine_Fill_Red.png"): vline_fill(208, 32, 48),
        os.path.join(logo_folder, "Logo_Name_QV_V0TS_120x50.png"): render(120, 50, logo),
    }
    for path, rows in pictures.items():
        with open(path, "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
