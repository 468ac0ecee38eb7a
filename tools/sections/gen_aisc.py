#!/usr/bin/env python3
"""Generate the AISC section tables of FerroSections.

Reads the AISC Shapes Database as CSV, one file per unit system
(Shapes-US.csv and Shapes-SI.csv of the edition's folder, by default
../shared/data/aisc-v15.0 and ../shared/data/aisc-v14.1 beside the
repository), and writes the committed C++ table sources:

  v15.0 -> app/sections/aisc15/tables/  (Aisc15UsCatalogue, Aisc15MetricCatalogue)
  v14.1 -> app/sections/aisc14/tables/  (Aisc141UsCatalogue, Aisc141MetricCatalogue)

The build never reads the CSV files and they are never committed.

Each catalogue has 14 families in a fixed order; a family's shapes are the
CSV rows of its Type (HSS rows with an outside diameter form the round
family) in file order. Every family has the text columns designation, AISC
label and T/F flag, then the numeric columns listed below under their
catalogue keys; KEY_TO_CSV maps a key back to its CSV column. An empty cell
is allowed, and becomes 0, only where ZERO_PLACES says the catalogue holds a
zero; a value that rounds to 0 elsewhere, a negative value or a missing
shape stops the generator.

Values are written as decimal float literals, so the compiler stores the
single-precision number nearest to the decimal. Precision:
  - v15.0 US customary: the database values as they stand (detailing
    sixteenths such as 0.4375 included);
  - v15.0 metric, and both v14.1 unit systems: rounded half up to three
    decimals (the v14.1 export carries the exact sixteenths of fractional
    inch cells, which the catalogue holds to three decimals: 7/16 -> 0.438).

Corrections of the exports, each checked against what it replaces:
  - V14_US_FIXES, V14_METRIC_FIXES: cells where the v14.1 export kept the
    displayed rounding of the spreadsheet, with the published figures;
  - V15_METRIC_RENAMES, V14_US_RENAMES, V14_METRIC_RENAMES: designations
    with a typing slip.
Known faults of the published v14.1 data are kept as published (see
KEPT_AS_PUBLISHED).

Python 3 standard library only; the output is deterministic.
Usage:
  tools/sections/gen_aisc.py [--edition 15.0|14.1|all] [--data DIR] [--out DIR] [--check]
"""

import argparse
import csv
import decimal
import pathlib
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
DATA_ROOT = REPO.parent / "shared" / "data"
TOOL = "tools/sections/gen_aisc.py"

# Families in catalogue order: identifier stem, table-name stem, CSV type.
FAMILIES = [
    ("W", "W", "W"),
    ("M", "M", "M"),
    ("S", "S", "S"),
    ("HP", "HP", "HP"),
    ("C", "C", "C"),
    ("MC", "MC", "MC"),
    ("L", "L", "L"),
    ("WT", "WT", "WT"),
    ("MT", "MT", "MT"),
    ("ST", "ST", "ST"),
    ("DblL", "DblL", "2L"),
    ("HssRect", "HSS", "HSS-rect"),
    ("HssRound", "HSS", "HSS-round"),
    ("Pipe", "PIPE", "PIPE"),
]

# Catalogue keys that differ from their CSV column (after any power-of-ten
# suffix "_in_10N" is dropped).
KEY_TO_CSV = {
    "twdet*0.5": "twdet/2",
    "bf*0.5tf": "bf/2tf",
    "bf_by_2tf": "bf/2tf",
    "h_by_tw": "h/tw",
    "b_small": "b",
    "b_by_t": "b/t",
    "b_by_tdes": "b/tdes",
    "h_by_tdes": "h/tdes",
    "D_by_t": "D/t",
}


def split(text):
    return text.split()


# ---------------------------------------------------------------- v15.0 keys
_V15_W = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet k1 bf*0.5tf h_by_tw "
               "Ix Zx Sx rx Iy Zy Sy ry J Cw Wno Sw1 Qf Qw rts ho PA PB PC PD T WGi")
_V15_C = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet x eo xp b_by_t h_by_tw "
               "Ix Zx Sx rx Iy Zy Sy ry J Cw Wno Sw1 Sw2 Sw3 Qf Qw ro H rts ho PA PB PC PD T WGi")
_V15_L = split("W A d b_small t kdes kdet x y xp yp b_by_t Ix Zx Sx rx Iy Zy Sy ry Iz rz Sz J Cw "
               "ro H tan(a) Iw zA zB zC wA wB wC SwA SwC SzA SzB SzC PA PA2 PB")
_V15_WT = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet y yp bf*0.5tf D_by_t "
                "Ix Zx Sx rx Iy Zy Sy ry J Cw ro H PA PB PC PD WGi")
_V15_MT = _V15_WT[:_V15_WT.index("H") + 1]
_V15_2L = split("W A d b_small t y yp b_by_t Ix Zx Sx rx Iy Zy Sy ry ro H")
_HSS_RECT = split("W A Ht h B b_small tnom tdes b_by_tdes h_by_tdes Ix Zx Sx rx Iy Zy Sy ry J C")
_V15_HSS_ROUND = split("W A OD tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J C")
_V15_PIPE = split("W A OD ID tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J")

V15_KEYS = [
    _V15_W,
    [k for k in _V15_W if k != "WGi"],
    [k for k in _V15_W if k != "k1"],
    _V15_W,
    _V15_C,
    _V15_C,
    _V15_L,
    _V15_WT,
    _V15_MT,
    _V15_MT + ["WGi"],
    _V15_2L,
    _HSS_RECT,
    _V15_HSS_ROUND,
    _V15_PIPE,
]

# ---------------------------------------------------------------- v14.1 keys
_V14_W = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet k1 bf_by_2tf h_by_tw "
               "Ix Zx Sx rx Iy Zy Sy ry J Cw Wno Sw1 Qf Qw rts ho PA PB")
_V14_M = _V14_W[:-2]
_V14_C = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet x eo xp b_by_t h_by_tw "
               "Ix Zx Sx rx Iy Zy Sy ry J Cw Wno Sw1 Sw2 Sw3 Qf Qw ro H rts ho")
_V14_L = split("W A d b_small t kdes kdet x y xp yp b_by_t Ix Zx Sx rx Iy Zy Sy ry Iz rz Sz J Cw "
               "ro H tan(a) Qs Iw zA zB zC wA wB wC SwA SwC SzA SzB SzC")
_V14_TEE = split("W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet y yp bf_by_2tf D_by_t "
                 "Ix Zx Sx rx Iy Zy Sy ry J Cw ro H Qs")
_V14_2L = split("W A d b_small t y yp b_by_t Ix Zx Sx rx Iy Zy Sy ry ro H Qs")
_V14_HSS_ROUND = split("W A h OD B tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J C")
_V14_PIPE = split("W A h OD B ID tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J")

V14_US_KEYS = [
    _V14_W,
    _V14_M,
    [k for k in _V14_M if k != "k1"],
    _V14_M,
    _V14_C,
    _V14_C,
    _V14_L,
    _V14_TEE,
    _V14_TEE,
    _V14_TEE,
    _V14_2L,
    _HSS_RECT,
    _V14_HSS_ROUND,
    _V14_PIPE,
]

# Metric keys of v14.1 carry the power of ten of their unit.
_V14_METRIC_SUFFIX = {}
for _key in split("Ix Iy Iz Iw Sw1 Sw2 Sw3"):
    _V14_METRIC_SUFFIX[_key] = "_in_106"
for _key in split("Zx Sx Zy Sy Sz J Qf Qw SwA SwC SzA SzB SzC C"):
    _V14_METRIC_SUFFIX[_key] = "_in_103"
_V14_METRIC_SUFFIX["Cw"] = "_in_109"


def v14_metric_keys(family, keys):
    # The metric round HSS and pipe tables have no h and B columns.
    if family in (12, 13):
        keys = [k for k in keys if k not in ("h", "B")]
    return [k + _V14_METRIC_SUFFIX.get(k, "") for k in keys]


V14_METRIC_KEYS = [v14_metric_keys(f, keys) for f, keys in enumerate(V14_US_KEYS)]
V15_METRIC_KEYS = [["bf_by_2tf" if k == "bf*0.5tf" else k for k in keys] for keys in V15_KEYS]


# ---------------------------------------------------------------- zero places
def is_equal_leg(row):
    return row["d"] == row["b"]


_V15_US_WGI_ZERO = set(split(
    "S6X17.25 S6X12.5 S5X10 S4X9.5 S4X7.7 S3X7.5 S3X5.7 "
    "C5X6.7 C4X6.25 C4X5.4 C4X4.5 C3X6 C3X5 C3X4.1 C3X3.5 "
    "MC12X10.6 MC10X8.4 MC10X6.5 MC6X7 MC6X6.5 MC4X13.8 MC3X7.1 "
    "ST3X8.6 ST3X6.25 ST2.5X5 ST2X4.75 ST2X3.85 ST1.5X3.75 ST1.5X2.85"))
_V15_METRIC_WGI_ZERO = set(split(
    "S150X25.7 S150X18.6 S130X15 S100X14.1 S100X11.5 S75X11.2 S75X8.5 "
    "C130X10.4 C100X9.3 C100X8 C100X6.7 C75X8.9 C75X7.4 C75X6.1 C75X5.2 "
    "MC310X15.8 MC250X12.5 MC250X9.7 MC150X10.4 MC150X9.7 MC100X20.5 MC75X10.6 "
    "ST75X12.85 ST75X9.3 ST65X7.5 ST50X7.05 ST50X5.75 ST37.5X5.6 ST37.5X4.25"))
# Metric Cw is given in steps of 0.001 x 10^9 mm^6; these three are smaller.
_METRIC_CW_ZERO = {(6, "L51X51X3.2"), (8, "MT75X3.3"), (8, "MT75X2.75")}


def angle_zero(family, key, row):
    # zB is 0 in every equal-leg angle, H in every unequal-leg angle.
    if family != 6:
        return False
    return key == ("zB" if is_equal_leg(row) else "H")


def zero_v15_us(family, key, row):
    return angle_zero(family, key, row) or (
        key == "WGi" and row["EDI_Std_Nomenclature"] in _V15_US_WGI_ZERO)


def zero_v15_metric(family, key, row):
    return (angle_zero(family, key, row)
            or (key == "WGi" and row["EDI_Std_Nomenclature"] in _V15_METRIC_WGI_ZERO)
            or (key == "Cw" and (family, row["EDI_Std_Nomenclature"]) in _METRIC_CW_ZERO))


def zero_v14_us(family, key, row):
    # The US round HSS and pipe tables carry h and B, 0 in every row.
    return angle_zero(family, key, row) or (family in (12, 13) and key in ("h", "B"))


def zero_v14_metric(family, key, row):
    return angle_zero(family, key, row) or (
        key == "Cw_in_109" and (family, row["EDI_Std_Nomenclature"]) in _METRIC_CW_ZERO)


# ---------------------------------------------------------------- cell fixes
# (family, designation, key, value in the export, published value): cells
# where the v14.1 export kept the displayed rounding of the spreadsheet.
V14_US_FIXES = [
    (10, "2L2-1/2X1-1/2X3/16X3/4SLBB", "ro", "1.53", "1.534"),
]
V14_METRIC_FIXES = [
    (3, "HP460X304", "kdes", "58.7", "58.674"),
    (3, "HP460X304", "kdet", "58.7", "58.737"),
    (3, "HP460X234", "d", "451", "450.596"),
    (11, "HSS88.9X63.5X9.5", "tnom", "9.53", "9.525"),
    (11, "HSS88.9X63.5X9.5", "tdes", "8.86", "8.865"),
    (11, "HSS88.9X63.5X7.9", "tnom", "7.94", "7.938"),
    (11, "HSS88.9X63.5X7.9", "tdes", "7.39", "7.391"),
    (11, "HSS88.9X63.5X6.4", "tnom", "6.35", "6.35"),
    (11, "HSS88.9X63.5X6.4", "tdes", "5.92", "5.918"),
    (11, "HSS88.9X63.5X4.8", "tnom", "4.76", "4.763"),
    (11, "HSS88.9X63.5X4.8", "tdes", "4.42", "4.42"),
    (11, "HSS88.9X63.5X3.2", "tnom", "3.18", "3.175"),
    (11, "HSS88.9X63.5X3.2", "tdes", "2.95", "2.946"),
]

# (family, designation in the export, published designation): rows whose
# designation (and a label equal to it) carries a slip in the export.
V15_METRIC_RENAMES = [
    (7, "WT180X694.5", "WT180X649.5"),  # the tee of W360X1299
    (11, "HSS228.6X228.6X74.8", "HSS228.6X228.6X4.8"),  # the 3/16 in wall
]
V14_US_RENAMES = [
    # Every other v14.1 wall is written with its point; v15.0 keeps "188" as published.
    (11, "HSS3-1/2X3-1/2X188", "HSS3-1/2X3-1/2X.188"),
]
V14_METRIC_RENAMES = [
    (11, "HSS228.6X228.6X74.8", "HSS228.6X228.6X4.8"),
]

# KEPT_AS_PUBLISHED: faults of the published v14.1 metric data that the
# catalogue keeps, because it carries the database as published:
#  - the double-angle Zy_in_103 values are the metric edition's own figures,
#    7 to 58 per cent above the converted US values (v15.0 holds the
#    converted ones, e.g. 2L203X203X28.6: 1320 against 1610 here);
#  - MC75X10.6 holds Sw3_in_106 = 0.195 where its US twin converts to 0.027;
#  - the first metric MT row is named MT159X9.70 with W = 9.7, although
#    half its parent M318X18.5 is 9.25 kg/m;
#  - HSS168.3X11 holds tnom = 11.1 although its US row is 0.432 in (10.97 mm).
# The generator checks that these cells still hold the published figures.
V14_METRIC_KEPT = [
    (5, "MC75X10.6", "Sw3_in_106", "0.195"),
    (8, "MT159X9.70", "W", "9.7"),
    (10, "2L203X203X28.6", "Zy_in_103", "1610"),
    (12, "HSS168.3X11", "tnom", "11.1"),
]


# ---------------------------------------------------------------- editions
class UnitSystem:
    def __init__(self, name, csv_name, prefix, text_keys, table_tag, keys, zero, exact, fixes,
                 kept, source, renames=()):
        self.name = name
        self.csv_name = csv_name
        self.prefix = prefix
        self.text_keys = text_keys
        self.table_tag = table_tag
        self.keys = keys
        self.zero = zero
        self.exact = exact
        self.fixes = fixes
        self.kept = kept
        self.source = source
        self.renames = renames


US_TEXT = ["Std_IDImp", "AISC_IDImp", "T_F"]
METRIC_TEXT = ["Std_IDMt", "AISC_IDMt", "T_F"]

EDITIONS = {
    "15.0": dict(
        folder="aisc-v15.0", out="aisc15", namespace="aisc15_tables", header="Aisc15Catalogue.h",
        shape_counts=[283, 18, 28, 22, 32, 40, 137, 283, 14, 28, 639, 388, 128, 51],
        systems=[
            UnitSystem("Us", "Shapes-US.csv", "Aisc15Us", US_TEXT, "Imp", V15_KEYS, zero_v15_us,
                       True, [], [], "AISC Shapes Database v15.0, US customary"),
            UnitSystem("Metric", "Shapes-SI.csv", "Aisc15Metric", METRIC_TEXT, "Mt",
                       V15_METRIC_KEYS, zero_v15_metric, False, [], [],
                       "AISC Shapes Database v15.0, metric", V15_METRIC_RENAMES),
        ]),
    "14.1": dict(
        folder="aisc-v14.1", out="aisc14", namespace="aisc141_tables", header="Aisc141Catalogue.h",
        shape_counts=[273, 18, 28, 21, 32, 40, 127, 273, 14, 28, 609, 367, 128, 37],
        systems=[
            UnitSystem("Us", "Shapes-US.csv", "Aisc141Us", US_TEXT, "Imp", V14_US_KEYS,
                       zero_v14_us, False, V14_US_FIXES, [],
                       "AISC Shapes Database v14.1, US customary", V14_US_RENAMES),
            UnitSystem("Metric", "Shapes-SI.csv", "Aisc141Metric", METRIC_TEXT, "Mt",
                       V14_METRIC_KEYS, zero_v14_metric, False, V14_METRIC_FIXES,
                       V14_METRIC_KEPT, "AISC Shapes Database v14.1, metric", V14_METRIC_RENAMES),
        ]),
}


class GenError(Exception):
    pass


def csv_column(key):
    base = key.split("_in_10")[0]
    return KEY_TO_CSV.get(base, base)


def family_of(row):
    kind = row["Type"]
    if kind == "HSS":
        return "HSS-round" if row["OD"] else "HSS-rect"
    return kind


def read_rows(path):
    try:
        with open(path, newline="", encoding="utf-8") as f:
            return list(csv.DictReader(f))
    except OSError as error:
        raise GenError(f"cannot read {path} ({error.strerror}); give the folder with --data")


def group_families(rows, expected_counts, where):
    """Splits the rows by family, keeping file order; each family must be one block."""
    kinds = [kind for _, _, kind in FAMILIES]
    groups = {kind: [] for kind in kinds}
    seen = []
    for row in rows:
        kind = family_of(row)
        if kind not in groups:
            raise GenError(f"{where}: unknown shape type {row['Type']!r}")
        if not seen or seen[-1] != kind:
            if kind in seen:
                raise GenError(f"{where}: rows of {kind} are not contiguous")
            seen.append(kind)
        groups[kind].append(row)
    result = [groups[kind] for kind in kinds]
    for f, (family, count) in enumerate(zip(result, expected_counts)):
        if len(family) != count:
            raise GenError(f"{where}: family {f} has {len(family)} shapes, expected {count}")
    return result


def to_number(text, exact):
    value = decimal.Decimal(text)
    if not exact:
        value = value.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP)
    return value


def literal(value):
    """A C++ float literal naming `value` exactly in decimal."""
    if value == 0:
        return "0.0f"
    text = format(value.normalize(), "f")
    if "." not in text:
        text += ".0"
    return text + "f"


def printable(text, where):
    if not text or any(not ("!" <= ch <= "~") or ch in "\"\\" for ch in text):
        raise GenError(f"{where}: designation {text!r} is not printable ASCII without blanks")
    return text


def build_family(system, f, rows, where):
    keys = system.keys[f]
    fixes = {(d, k): (old, new) for ff, d, k, old, new in system.fixes if ff == f}
    kept = {(d, k): v for ff, d, k, v in system.kept if ff == f}
    renames = {old: new for ff, old, new in system.renames if ff == f}
    texts = [[], [], []]
    values = []
    names = set()
    for row in rows:
        name = printable(row["EDI_Std_Nomenclature"], where)
        label = printable(row["AISC_Manual_Label"], where)
        if name in renames:
            # A label equal to the designation carries the same slip.
            new_name = renames.pop(name)
            if label == name:
                label = new_name
            name = new_name
        if name in names:
            raise GenError(f"{where}: designation {name} occurs twice")
        names.add(name)
        texts[0].append(name)
        texts[1].append(label)
        flag = row["T_F"]
        if flag not in ("T", "F"):
            raise GenError(f"{where}: {name} has T_F {flag!r}")
        texts[2].append(flag)
        line = []
        for key in keys:
            cell = row[csv_column(key)].strip()
            if (name, key) in fixes:
                old, new = fixes.pop((name, key))
                if cell != old:
                    raise GenError(f"{where}: {name} {key} is {cell!r}, fix expects {old!r}")
                cell = new
            if (name, key) in kept:
                if cell != kept.pop((name, key)):
                    raise GenError(f"{where}: {name} {key} no longer holds the published {cell!r}")
            number = to_number(cell, system.exact) if cell else decimal.Decimal(0)
            if number < 0:
                raise GenError(f"{where}: {name} {key} is negative ({cell})")
            if number == 0 and not system.zero(f, key, row):
                raise GenError(f"{where}: {name} {key} would be 0 (cell {cell!r})")
            if number != 0 and system.zero(f, key, row):
                raise GenError(f"{where}: {name} {key} should be 0, is {cell!r}")
            line.append(number)
        values.append(line)
    if fixes or kept or renames:
        raise GenError(f"{where}: not found: {sorted(fixes) + sorted(kept) + sorted(renames)}")
    return texts, values


def wrap(items, indent="    ", width=100):
    lines = []
    line = indent
    for item in items:
        piece = item + ","
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + " "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def quoted(text):
    return '"' + text + '"'


def header_line(system):
    return f"// Generated by {TOOL} from the {system.source}; do not edit.\n"


def family_source(edition, system, f, keys, texts, values):
    stem = FAMILIES[f][0]
    ident = f"k{system.name}{stem}"
    n = len(texts[0])
    columns = system.text_keys + keys
    out = [header_line(system)]
    out.append(f"// Family {f} ({FAMILIES[f][2]}): {n} shapes, {len(columns)} columns.\n")
    out.append(f'#include "sections/{edition["out"]}/tables/{edition["parts"]}"\n\n')
    out.append(f"namespace {edition['namespace']} {{\n\n")
    out.append(f"const char* const {ident}Columns[{len(columns)}] = {{\n")
    out.append(wrap(quoted(c) for c in columns) + "\n};\n\n")
    out.append(f"// Designations, then AISC labels, then T/F flags.\n")
    out.append(f"const char* const {ident}Texts[3 * {n}] = {{\n")
    for t in range(3):
        out.append(wrap(quoted(s) for s in texts[t]) + "\n")
    out.append("};\n\n")
    out.append(f"// One line per shape, {len(keys)} values in column order.\n")
    out.append(f"const float {ident}Values[{n} * {len(keys)}] = {{\n")
    for name, line in zip(texts[0], values):
        out.append(f"    // {name}\n")
        out.append(wrap(literal(v) for v in line) + "\n")
    out.append("};\n\n")
    out.append(f"}}  // namespace {edition['namespace']}\n")
    return "".join(out)


def parts_header(edition):
    systems = edition["systems"]
    out = [f"// Generated by {TOOL} from the AISC Shapes Database v{edition['version']}; "
           "do not edit.\n"]
    out.append("// The per-family tables behind the catalogues of "
               + " and ".join(s.prefix + "Catalogue()" for s in systems) + ".\n")
    out.append("#pragma once\n\n")
    out.append(f"namespace {edition['namespace']} {{\n\n")
    for system in systems:
        for f, (stem, _, _) in enumerate(FAMILIES):
            ident = f"k{system.name}{stem}"
            n = edition["shape_counts"][f]
            c = len(system.keys[f])
            out.append(f"extern const char* const {ident}Columns[{c + 3}];\n")
            out.append(f"extern const char* const {ident}Texts[3 * {n}];\n")
            out.append(f"extern const float {ident}Values[{n} * {c}];\n")
    out.append(f"\n}}  // namespace {edition['namespace']}\n")
    return "".join(out)


def catalogue_source(edition):
    systems = edition["systems"]
    ns = edition["namespace"]
    out = [f"// Generated by {TOOL} from the AISC Shapes Database v{edition['version']}; "
           "do not edit.\n"]
    out.append("// Counts, table names and the table sets of the edition's two catalogues.\n")
    out.append(f'#include "sections/{edition["out"]}/{edition["header"]}"\n\n')
    out.append(f'#include "sections/{edition["out"]}/tables/{edition["parts"]}"\n\n')
    out.append(f"namespace {ns} {{\nnamespace {{\n\n")
    counts = edition["shape_counts"]
    out.append("constexpr int32_t kShapeCount[kAiscFamilyCount] = {\n"
               + wrap(str(n) for n in counts) + "\n};\n")
    out.append("constexpr int32_t kTextColumnCount[kAiscFamilyCount] = {\n"
               + wrap(["3"] * len(FAMILIES)) + "\n};\n\n")
    for system in systems:
        p = system.name
        out.append(f"constexpr int32_t k{p}ColumnCount[kAiscFamilyCount] = {{\n"
                   + wrap(str(len(k) + 3) for k in system.keys) + "\n};\n")
        names = [f"{table}_{system.table_tag}_{f}" for f, (_, table, _) in enumerate(FAMILIES)]
        out.append(f"const char* const k{p}TableName[kAiscFamilyCount] = {{\n"
                   + wrap(quoted(n) for n in names) + "\n};\n")
        for part, kind in (("Columns", "const char* const*"), ("Texts", "const char* const*"),
                           ("Values", "const float*")):
            out.append(f"{kind} const k{p}{part}[kAiscFamilyCount] = {{\n"
                       + wrap(f"k{p}{stem}{part}" for stem, _, _ in FAMILIES) + "\n};\n")
        out.append("\n")
    for system in systems:
        p = system.name
        out.append(f"constexpr SectionTableSet k{p}Tables = {{\n"
                   f"    kAiscFamilyCount, kShapeCount, k{p}ColumnCount, kTextColumnCount,\n"
                   f"    k{p}TableName, k{p}Columns, k{p}Texts, k{p}Values,\n}};\n")
    out.append(f"\n}}  // namespace\n}}  // namespace {ns}\n")
    for system in systems:
        out.append(f"\nconst SectionTableSet& {system.prefix}Catalogue() {{\n"
                   f"  return {ns}::k{system.name}Tables;\n}}\n")
    return "".join(out)


def generate(version, data_dir, out_dir):
    """Returns {path: text} of every generated file of one edition."""
    edition = dict(EDITIONS[version])
    edition["version"] = version
    edition["parts"] = f"{edition['systems'][0].prefix[:-2]}TableParts.h"
    data_dir = data_dir or DATA_ROOT / edition["folder"]
    out_dir = out_dir or REPO / "app" / "sections" / edition["out"] / "tables"
    files = {}
    paired = []
    for system in edition["systems"]:
        where = f"{edition['folder']}/{system.csv_name}"
        rows = read_rows(data_dir / system.csv_name)
        families = group_families(rows, edition["shape_counts"], where)
        built = []
        for f, family_rows in enumerate(families):
            texts, values = build_family(system, f, family_rows, f"{where} family {f}")
            built.append(texts)
            name = f"{system.prefix}{FAMILIES[f][0]}.cpp"
            files[out_dir / name] = family_source(edition, system, f, system.keys[f], texts,
                                                  values)
        paired.append(built)
    for f in range(len(FAMILIES)):
        if paired[0][f][2] != paired[1][f][2]:
            raise GenError(f"family {f}: T/F flags differ between the unit systems")
    files[out_dir / edition["parts"]] = parts_header(edition)
    files[out_dir / f"{edition['systems'][0].prefix[:-2]}Catalogues.cpp"] = \
        catalogue_source(edition)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--edition", choices=["15.0", "14.1", "all"], default="all")
    parser.add_argument("--data", type=pathlib.Path, help="folder of the edition's CSV files")
    parser.add_argument("--out", type=pathlib.Path, help="folder for the generated sources")
    parser.add_argument("--check", action="store_true",
                        help="only compare with the files on disk; exit 1 when they differ")
    args = parser.parse_args()
    versions = ["15.0", "14.1"] if args.edition == "all" else [args.edition]
    if len(versions) > 1 and (args.data or args.out):
        parser.error("--data and --out need a single --edition")
    stale = []
    try:
        for version in versions:
            for path, text in generate(version, args.data, args.out).items():
                old = path.read_text(encoding="utf-8") if path.exists() else None
                if old == text:
                    continue
                stale.append(path)
                if not args.check:
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text(text, encoding="utf-8")
    except GenError as error:
        print(f"gen_aisc: {error}", file=sys.stderr)
        return 2
    for path in stale:
        print(("stale: " if args.check else "wrote: ") + str(path))
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
