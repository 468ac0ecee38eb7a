#!/usr/bin/env python3
"""Writes app/tools/NamedColourTable.cpp, the program's table of 1109 named
colours in ascending order of their values.

The names, in table order, are in colour_names.txt beside this script; a
name may end in a tag in parentheses naming the colour lists it belongs to
(Safe, 16, SVG, Hex3). The values come from:
  - the SVG 1.1 colour keywords for every entry tagged SVG (svg_keywords.py);
  - the grey ramp: grayN has every component N * 255 / 100 rounded half up,
    except gray33 (#555555), gray50 (#7F7F7F) and gray90 (#E5E5E5);
  - the entries fixed below by index;
  - for all other entries, values generated between their fixed neighbours:
    a blend of the neighbours' colours (or, where the blend leaves the room
    that is left, an even share of that room), moved as little as needed so that the
    values ascend strictly and an entry tagged Safe is a web-safe colour (every
    component 00, 33, 66, 99, CC or FF), one tagged Hex3 (only) has equal
    digits in every component but is not web-safe, and an untagged one is
    neither.
Values stay strictly ascending except for the pairs in EQUAL_PAIRS, which
share one value. The script checks every rule and fails when one breaks.

Usage: gen_named_colours.py [output path]
"""

import bisect
import pathlib
import re
import sys

from svg_keywords import SVG_KEYWORDS

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_OUTPUT = HERE.parent.parent / "app" / "tools" / "NamedColourTable.cpp"

FIXED = {
    6: 0x0000EE, 67: 0x0D4F8B, 81: 0x174038, 193: 0x3E766D, 194: 0x3E766D,
    71: 0x0FDDAF, 640: 0xADEAEA, 257: 0x4E78A0, 389: 0x70DB93, 259: 0x4F2F4F,
    542: 0x8F5E99, 282: 0x551011, 479: 0x8A360F, 401: 0x74BBFB, 839: 0xDAF4F0,
    414: 0x78AB46, 415: 0x79973F, 422: 0x7AA9DD, 701: 0xBEE554, 445: 0x802A2A,
    617: 0xA62A2A, 547: 0x8FD8D8, 708: 0xC0D9D9, 740: 0xCC3232, 1049: 0xFF8000,
    741: 0xCC3299, 807: 0xD02090, 896: 0xEAADEA, 935: 0xEEAEEE, 1015: 0xFF007F,
    1023: 0xFF2400,
}
GREY_EXCEPTIONS = {33: 0x55, 50: 0x7F, 90: 0xE5}
EQUAL_PAIRS = [(49, 50), (128, 129), (193, 194), (364, 365), (386, 387), (409, 410),
               (448, 449), (625, 626), (819, 820), (1018, 1019)]

SAFE_COMPONENTS = (0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF)


def components(v):
    return (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF


def is_safe(v):
    return all(c in SAFE_COMPONENTS for c in components(v))


def is_hex3(v):
    return all(c >> 4 == c & 0xF for c in components(v))


def tag_of(name):
    m = re.search(r" \(([^)]*)\)$", name)
    return m.group(1).split() if m else []


def kind_of(name):
    tag = tag_of(name)
    if "Safe" in tag:
        return "safe"
    if "Hex3" in tag:
        return "hex3"
    return "plain"


def fits(kind, v):
    if kind == "safe":
        return is_safe(v)
    if kind == "hex3":
        return is_hex3(v) and not is_safe(v)
    return not is_hex3(v)


SAFE_VALUES = sorted(r << 16 | g << 8 | b for r in SAFE_COMPONENTS
                     for g in SAFE_COMPONENTS for b in SAFE_COMPONENTS)
HEX3_VALUES = sorted(v for v in (r * 17 << 16 | g * 17 << 8 | b * 17
                                 for r in range(16) for g in range(16) for b in range(16))
                     if not is_safe(v))


def nearest(kind, target, low, high):
    """The value of that kind in [low, high] nearest to target, or None."""
    target = min(max(target, low), high)
    if kind == "plain":
        for step in range(0, high - low + 1):
            for v in (target - step, target + step):
                if low <= v <= high and fits(kind, v):
                    return v
        return None
    values = SAFE_VALUES if kind == "safe" else HEX3_VALUES
    lo = bisect.bisect_left(values, low)
    hi = bisect.bisect_right(values, high)
    if lo >= hi:
        return None
    i = bisect.bisect_left(values, target, lo, hi)
    best = [values[j] for j in (i - 1, i) if lo <= j < hi]
    return min(best, key=lambda v: abs(v - target))


def blend(a, b, t):
    ca, cb = components(a), components(b)
    r, g, bl = (round(x + (y - x) * t) for x, y in zip(ca, cb))
    return r << 16 | g << 8 | bl


def fixed_values(names):
    fixed = dict(FIXED)
    for i, name in enumerate(names):
        tag = tag_of(name)
        base = re.sub(r" \([^)]*\)$", "", name)
        if "SVG" in tag:
            fixed[i] = int("%02X%02X%02X" % SVG_KEYWORDS[base.replace(" ", "")], 16)
        m = re.fullmatch(r"gray(\d+)", base)
        if m:
            n = int(m.group(1))
            c = GREY_EXCEPTIONS.get(n, (n * 255 * 2 + 100) // 200)
            fixed[i] = c << 16 | c << 8 | c
    return fixed


def generate(names):
    fixed = fixed_values(names)
    values = [None] * len(names)
    for i, v in fixed.items():
        values[i] = v
    i = 0
    while i < len(names):
        if values[i] is not None:
            i += 1
            continue
        start, end = i, i
        while values[end] is None:
            end += 1
        low, high = values[start - 1], values[end]
        kinds = [kind_of(names[k]) for k in range(start, end)]
        # The latest value each entry may take so that the rest still fit.
        latest = [0] * len(kinds)
        bound = high - 1
        for k in range(len(kinds) - 1, -1, -1):
            v = nearest(kinds[k], bound, low + 1, bound)
            if v is None:
                sys.exit("no room for %r before index %d" % (names[start + k], end))
            latest[k] = v
            bound = v - 1
        previous = low
        for k, kind in enumerate(kinds):
            target = blend(low, high, (k + 1) / (len(kinds) + 1))
            if not previous < target <= latest[k]:
                # The blend falls outside the room left: spread the rest evenly.
                target = previous + (high - previous) // (len(kinds) - k + 1)
            v = nearest(kind, target, previous + 1, latest[k])
            values[start + k] = v
            previous = v
        i = end
    return values


def check(names, values):
    equal = {b for _, b in EQUAL_PAIRS}
    for i in range(1, len(values)):
        if i in equal:
            assert values[i] == values[i - 1], names[i]
        else:
            assert values[i] > values[i - 1], (i, names[i])
    for name, v in zip(names, values):
        tag = tag_of(name)
        assert ("Safe" in tag) == is_safe(v), name
        assert ("Hex3" in tag) == is_hex3(v), name


HEADER = """\
// Generated by tools/colours/gen_named_colours.py; do not edit.
//
// The named colours in ascending order of value: the name of entry i at 2i,
// its value "#RRGGBB" at 2i + 1.
#include "tools/NamedColourTable.h"

const char* const NamedColourTable[2 * kNamedColourCount] = {
"""


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    names = (HERE / "colour_names.txt").read_text(encoding="utf-8").splitlines()
    assert len(names) == 1109
    values = generate(names)
    check(names, values)
    lines = [HEADER]
    for name, v in zip(names, values):
        lines.append("    %s, \"#%06X\",\n" % (c_string(name), v))
    lines.append("};\n")
    output.write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
