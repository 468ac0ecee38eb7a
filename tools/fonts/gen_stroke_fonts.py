#!/usr/bin/env python3
"""Builds the three built-in stroke fonts of the engine from Hershey stroke
data (.jhf files) and writes them as KTFONT02 images into one C++ source.

  gen_stroke_fonts.py <output.cpp> <simplex.jhf> <complex.jhf>
  gen_stroke_fonts.py --files <folder> <name>=<face.jhf>[:duplex] ...

The first form writes the built-in fonts into a C++ source; the second
writes each named font as a KTFONT02 file <folder>/<name>.drf, the form the
engine's fonts folder holds (":duplex" doubles the composed accent strokes,
for faces drawn with double lines; a name with an extension of its own,
such as the 3D view's TXT.SHX, is the file name as it stands). Their glyph
127 is seldom a ring, so their degree sign and ring accent are a drawn ring.

The images are looked up by resource id: 101 "simplex", 102 "complex",
103 "monotxt" (the simplex glyphs with one fixed advance, ink centred).
Glyph i of a .jhf file is character 32 + i; the characters 32-126 are taken.
One text height is the Hershey cap height (21 units, from the cap line at -12
to the base line at 9) and stands for 10000 font units.

Beyond ASCII each font gets the signs texts ask for with %%d, %%p and %%c
and the Latin-1 letters, composed from the same font's strokes: the degree
sign is the ring of glyph 127, plus-minus the font's "+" over its "-", the
diameter sign and O-slash the "O" with a slash, accented letters the base
letter with its mark (dots from ".", tilde from "~", ring from the degree
sign, cedilla from ","; acute, grave and circumflex as short strokes, doubled
in the duplex font) and sharp s the "B" opened at the middle and the foot.
"""
import math
import struct
import sys

UNITS = 10000
HERSHEY_CAP = 21.0
HERSHEY_BASE = 9
LAST_CHAR = 126
MONO_ADVANCE = 20  # Hershey units, a little wider than the widest simplex ink


def parse_jhf(path):
    glyphs = []
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip():
                continue
            count = int(line[5:8])
            data = line[8:8 + 2 * count]
            if len(data) != 2 * count:
                raise SystemExit(f"{path}: short record {line[:5].strip()}")
            left = ord(data[0]) - ord("R")
            right = ord(data[1]) - ord("R")
            strokes, current = [], []
            for i in range(2, len(data), 2):
                pair = data[i:i + 2]
                if pair == " R":
                    if current:
                        strokes.append(current)
                    current = []
                    continue
                current.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
            if current:
                strokes.append(current)
            glyphs.append((left, right, strokes))
    if len(glyphs) < 96:
        raise SystemExit(f"{path}: {len(glyphs)} glyphs, 96 expected")
    return glyphs[:96]


# ---- Composed glyphs (Hershey units: x to the right, y downward) ----

def moved(strokes, dx, dy, scale=1.0, about=(0.0, 0.0)):
    ax, ay = about
    return [[(ax + (x - ax) * scale + dx, ay + (y - ay) * scale + dy) for x, y in s] for s in strokes]


def bounds(strokes):
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    return min(xs), min(ys), max(xs), max(ys)


def centred_at(strokes, cx, cy, scale=1.0):
    x0, y0, x1, y1 = bounds(strokes)
    mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    return moved(strokes, cx - mx, cy - my, scale, (mx, my))


CAP_TOP = -12
# The band a mark sits in above lower-case letters and above capitals.
LOWER_BAND = (-8, 4)   # bottom, height
UPPER_BAND = (-14, 3)
# Short strokes as (dx, rise) pairs: rise 0 is the band's bottom, 1 its top.
STROKE_MARKS = {
    "acute": [[(-1, 0), (2, 1)]],
    "grave": [[(-2, 1), (1, 0)]],
    "circumflex": [[(-3, 0), (0, 1), (3, 0)]],
}


def mark_strokes(font, mark, cx, capital, duplex):
    bottom, height = UPPER_BAND if capital else LOWER_BAND
    middle = bottom - height / 2.0
    if mark in STROKE_MARKS:
        out = []
        for shape in STROKE_MARKS[mark]:
            line = [(cx + dx, bottom - rise * height) for dx, rise in shape]
            out.append(line)
            if duplex:
                out.append([(x + 1, y) for x, y in line])
        return out
    if mark == "dieresis":
        dot = font[ord(".") - 32][2]
        gap = 4 if capital else 3
        return centred_at(dot, cx - gap, middle) + centred_at(dot, cx + gap, middle)
    if mark == "tilde":
        wave = font[ord("~") - 32][2]
        x0, _, x1, _ = bounds(wave)
        return centred_at(wave, cx, middle, 8.0 / (x1 - x0))
    if mark == "ring":
        ring = font[127 - 32][2]
        _, y0, _, y1 = bounds(ring)
        return centred_at(ring, cx, middle, (height + 1.0) / (y1 - y0))
    if mark == "cedilla":
        tail = font[ord(",") - 32][2]
        x0, y0, x1, _ = bounds(tail)
        return moved(tail, cx - (x0 + x1) / 2.0, 9 - y0)
    raise SystemExit(f"unknown mark {mark}")


def without_dot(strokes):
    """The strokes of i or j without the dot above."""
    return [s for s in strokes if max(y for _, y in s) > CAP_TOP + 3]


def accented(font, base, mark, duplex):
    left, right, strokes = font[ord(base) - 32]
    if base in "ij":
        strokes = without_dot(strokes)
    x0, _, x1, _ = bounds(strokes)
    capital = base.isupper()
    return left, right, strokes + mark_strokes(font, mark, (x0 + x1) / 2.0, capital, duplex)


def slashed(font, base, duplex):
    left, right, strokes = font[ord(base) - 32]
    x0, y0, x1, y1 = bounds(strokes)
    line = [(x0 - 1, y1 + 1), (x1 + 1, y0 - 1)]
    extra = [line] + ([[(x + 1, y) for x, y in line]] if duplex else [])
    return left, right, strokes + extra


def plus_minus(font):
    left, right, plus = font[ord("+") - 32]
    minus = font[ord("-") - 32][2]
    scale = 0.8
    top = centred_at(plus, 0, 0, scale)
    _, _, _, top_bottom = bounds(top)
    top = moved(top, 0, 4 - top_bottom)
    bar = centred_at(minus, 0, 0, scale)
    _, by0, _, by1 = bounds(bar)
    bar = moved(bar, 0, 9 - (by0 + by1) / 2.0)
    return left, right, top + bar


def sharp_s(font):
    """The "B" with a rounded shoulder, without the middle bar's start and
    the foot's end."""
    left, right, strokes = font[ord("B") - 32]
    stem = min(x for s in strokes for x, _ in s)
    round_off = 3

    def at_stem(p):
        return p[0] <= stem + 1 and p[1] >= -3

    out = []
    for s in strokes:
        if all(x <= stem + 1 for x, _ in s):
            # A stem: it ends below the top, where the shoulder bends.
            top = min(y for _, y in s)
            out.append([(x, y + round_off if y == top else y) for x, y in s])
            continue
        s = list(s)
        while s and at_stem(s[0]):
            s.pop(0)
        while s and at_stem(s[-1]):
            s.pop()
        if s and s[0][0] <= stem + 1:
            x, y = s[0]
            s[0:1] = [(x, y + round_off), (x + 1, y + 1), (x + round_off, y)]
        if len(s) > 1:
            out.append(s)
    return left, right, out


# Latin-1 letters as (code, base letter, mark).
LATIN1 = [
    (0xC0, "A", "grave"), (0xC1, "A", "acute"), (0xC2, "A", "circumflex"), (0xC3, "A", "tilde"),
    (0xC4, "A", "dieresis"), (0xC5, "A", "ring"), (0xC7, "C", "cedilla"),
    (0xC8, "E", "grave"), (0xC9, "E", "acute"), (0xCA, "E", "circumflex"), (0xCB, "E", "dieresis"),
    (0xCC, "I", "grave"), (0xCD, "I", "acute"), (0xCE, "I", "circumflex"), (0xCF, "I", "dieresis"),
    (0xD1, "N", "tilde"),
    (0xD2, "O", "grave"), (0xD3, "O", "acute"), (0xD4, "O", "circumflex"), (0xD5, "O", "tilde"),
    (0xD6, "O", "dieresis"),
    (0xD9, "U", "grave"), (0xDA, "U", "acute"), (0xDB, "U", "circumflex"), (0xDC, "U", "dieresis"),
    (0xDD, "Y", "acute"),
    (0xE0, "a", "grave"), (0xE1, "a", "acute"), (0xE2, "a", "circumflex"), (0xE3, "a", "tilde"),
    (0xE4, "a", "dieresis"), (0xE5, "a", "ring"), (0xE7, "c", "cedilla"),
    (0xE8, "e", "grave"), (0xE9, "e", "acute"), (0xEA, "e", "circumflex"), (0xEB, "e", "dieresis"),
    (0xEC, "i", "grave"), (0xED, "i", "acute"), (0xEE, "i", "circumflex"), (0xEF, "i", "dieresis"),
    (0xF1, "n", "tilde"),
    (0xF2, "o", "grave"), (0xF3, "o", "acute"), (0xF4, "o", "circumflex"), (0xF5, "o", "tilde"),
    (0xF6, "o", "dieresis"),
    (0xF9, "u", "grave"), (0xFA, "u", "acute"), (0xFB, "u", "circumflex"), (0xFC, "u", "dieresis"),
    (0xFD, "y", "acute"), (0xFF, "y", "dieresis"),
]


def font_glyphs(font, duplex):
    """(code, glyph) pairs in code order: ASCII, then the composed ones."""
    out = [(32 + i, font[i]) for i in range(LAST_CHAR - 32 + 1)]
    extra = {
        0xB0: font[127 - 32],
        0xB1: plus_minus(font),
        0xD8: slashed(font, "O", duplex),
        0xDF: sharp_s(font),
        0xF8: slashed(font, "o", duplex),
        0x2205: slashed(font, "O", duplex),
    }
    for code, base, mark in LATIN1:
        extra[code] = accented(font, base, mark, duplex)
    return out + sorted(extra.items())


def to_units(v):
    return int(round(v * UNITS / HERSHEY_CAP))


def glyph_record(left, right, strokes, fixed_advance=None):
    shift = -left
    advance = right - left
    if fixed_advance is not None:
        xs = [x for s in strokes for x, _ in s]
        if xs:
            shift = (fixed_advance - (max(xs) - min(xs))) / 2.0 - min(xs)
        else:
            shift = 0
        advance = fixed_advance
    contours = []
    for s in strokes:
        pts = [(to_units(x + shift), to_units(HERSHEY_BASE - y)) for x, y in s]
        # A contour size is one byte: split longer strokes, sharing the joint.
        while len(pts) > 255:
            contours.append(pts[:255])
            pts = pts[254:]
        contours.append(pts)
    if len(contours) > 255:
        raise SystemExit("glyph with more than 255 contours")
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    ink = max(0, max(xs)) if xs else 0
    top = max(0, max(ys)) if ys else 0
    rec = struct.pack("<HHHBB", ink, to_units(advance), top, len(contours), 0)
    rec += bytes(len(c) for c in contours)
    for c in contours:
        for x, y in c:
            rec += struct.pack("<hh", x, y)
    return rec


def ktfont_image(name, glyphs, fixed_advance=None):
    n = len(glyphs)
    data_offset = 100 + 6 * n
    header = b"KTFONT02"
    header += name.encode("ascii").ljust(48, b"\0")
    header += struct.pack("<HHII", n, UNITS, 0, data_offset)
    header += bytes([1])  # 4-byte points, no on-curve flags
    header += bytes(31)
    assert len(header) == 100
    index, data = b"", b""
    for code, (left, right, strokes) in glyphs:
        index += struct.pack("<HI", code, len(data))
        data += glyph_record(left, right, strokes, fixed_advance)
    return header + index + data


def c_array(symbol, image):
    lines = [f"const uint8_t {symbol}[{len(image)}] = {{"]
    for i in range(0, len(image), 16):
        lines.append("    " + ",".join(str(b) for b in image[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def drawn_ring():
    """A ring the size of simplex's degree sign, for faces whose glyph 127
    is no ring."""
    points = [(round(3 * math.cos(i * math.pi / 8), 2), round(-9 + 3 * math.sin(i * math.pi / 8), 2))
              for i in range(17)]
    return -5, 5, [points]


def write_font_files(folder, specs):
    for font_entry in specs:
        name, _, source = font_entry.partition("=")
        path, _, flag = source.partition(":")
        if not name or not path or flag not in ("", "duplex"):
            raise SystemExit(__doc__)
        face = parse_jhf(path)
        face[127 - 32] = drawn_ring()
        glyphs = font_glyphs(face, flag == "duplex")
        file_name = name if "." in name else f"{name}.drf"
        with open(f"{folder}/{file_name}", "wb") as f:
            f.write(ktfont_image(name, glyphs))


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--files":
        write_font_files(sys.argv[2], sys.argv[3:])
        return
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    out, simplex_path, complex_path = sys.argv[1:]
    simplex = font_glyphs(parse_jhf(simplex_path), False)
    complex_ = font_glyphs(parse_jhf(complex_path), True)
    images = [
        (101, "simplex", ktfont_image("simplex", simplex)),
        (102, "complex", ktfont_image("complex", complex_)),
        (103, "monotxt", ktfont_image("monotxt", simplex, MONO_ADVANCE)),
    ]
    parts = [
        "// Generated by tools/fonts/gen_stroke_fonts.py from Hershey stroke data. Do not edit.",
        "#include \"entities/fonts/FontResources.h\"",
        "",
        "namespace {",
    ]
    for rid, name, image in images:
        parts.append(c_array(f"k_{name}", image))
    parts.append("}  // namespace")
    parts.append("")
    parts.append("std::span<const uint8_t> GetFontResource(int resourceId) {")
    parts.append("    switch (resourceId) {")
    for rid, name, image in images:
        parts.append(f"    case {rid}: return std::span<const uint8_t>(k_{name}, sizeof k_{name});")
    parts.append("    default: return {};")
    parts.append("    }")
    parts.append("}")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
