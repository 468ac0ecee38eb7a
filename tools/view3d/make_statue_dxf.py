#!/usr/bin/env python3
"""Writes the 3D view's sample DXF file (sgCore_In_Out/statue.dxf in the
program folder): a figure (yellow) on a pedestal (grey) as 3DFACE entities, the figure a
profile turned about the Z axis in 32 steps, the pedestal a box, with the
pedestal's top outline as LINE entities.

  make_statue_dxf.py <statue.dxf>
"""
import math
import sys

STEPS = 32
# The figure's profile: (radius, height) from the foot to the crown.
PROFILE = [(0.0, 2.0), (1.6, 2.0), (1.6, 2.3), (1.1, 2.6), (0.9, 3.6), (1.3, 4.8), (1.5, 5.6), (1.2, 6.3),
           (0.6, 6.7), (0.5, 7.0), (0.9, 7.5), (1.0, 8.1), (0.8, 8.7), (0.4, 9.0), (0.0, 9.1)]


def group(out, code, value):
    out.append(f"{code}\n{value}\n")


def face(out, corners, colour):
    group(out, 0, "3DFACE")
    group(out, 8, "STATUE")
    group(out, 62, colour)
    if len(corners) == 3:
        corners = corners + [corners[2]]
    for i, (x, y, z) in enumerate(corners):
        group(out, 10 + i, f"{x:.6f}")
        group(out, 20 + i, f"{y:.6f}")
        group(out, 30 + i, f"{z:.6f}")


def line(out, a, b, colour):
    group(out, 0, "LINE")
    group(out, 8, "OUTLINE")
    group(out, 62, colour)
    for i, (x, y, z) in enumerate((a, b)):
        group(out, 10 + i, f"{x:.6f}")
        group(out, 20 + i, f"{y:.6f}")
        group(out, 30 + i, f"{z:.6f}")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = []
    group(out, 0, "SECTION")
    group(out, 2, "ENTITIES")
    # The figure: quads between neighbouring profile points, each turned
    # from step k to step k + 1, facing out.
    for k in range(STEPS):
        a0, a1 = 2 * math.pi * k / STEPS, 2 * math.pi * (k + 1) / STEPS
        for (r0, z0), (r1, z1) in zip(PROFILE, PROFILE[1:]):
            p = [(r0 * math.cos(a0), r0 * math.sin(a0), z0), (r0 * math.cos(a1), r0 * math.sin(a1), z0),
                 (r1 * math.cos(a1), r1 * math.sin(a1), z1), (r1 * math.cos(a0), r1 * math.sin(a0), z1)]
            # On the axis two corners meet: a triangle.
            if r0 == 0:
                p = [p[0], p[2], p[3]]
            elif r1 == 0:
                p = p[:3]
            face(out, p, 2)
    # The pedestal: a 5 x 5 x 2 box under the figure.
    h, z = 2.5, 2.0
    box = [(-h, -h), (h, -h), (h, h), (-h, h)]
    for i in range(4):
        (x0, y0), (x1, y1) = box[i], box[(i + 1) % 4]
        face(out, [(x0, y0, 0), (x1, y1, 0), (x1, y1, z), (x0, y0, z)], 8)
    face(out, [(x, y, z) for x, y in box], 8)
    face(out, [(x, y, 0) for x, y in reversed(box)], 8)
    for i in range(4):
        (x0, y0), (x1, y1) = box[i], box[(i + 1) % 4]
        line(out, (x0, y0, z + 0.01), (x1, y1, z + 0.01), 1)
    group(out, 0, "ENDSEC")
    group(out, 0, "EOF")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
