#!/usr/bin/env python3
"""Fails when code of the system converts numbers by the process's locale.

The C library's strtod, atof, sscanf and printf family read and write numbers
as LC_NUMERIC says, so under a locale with a decimal comma they read "0.5" as
0 and write "0,5". The engine, the platform layer, the bridge and the program
(app/, its plug-ins included) convert numbers through support/CNumbers.h (or
std::from_chars / std::to_chars), which never look at the locale. Refused
outside tests (folders named tests, testing or fuzz) and outside
platform/support/CNumbers.cpp, where the one conversion under a "C" locale
object lives:

- strtod, strtof, strtold, atof, wcstod and their kin, std::stod and std::stof;
- the scanf family (sscanf, fscanf, ...);
- a printf-family call (printf, fprintf, snprintf, vsnprintf, ...) whose
  format has a floating-point conversion (%f %e %g %a, any case), or whose
  format is no string literal the check can read;
- setlocale and std::locale::global outside app/main.cpp, the one place
  that sets the C library's LC_NUMERIC (docs/support.md).

Each finding is printed as file:line: what.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TOPS = ("platform", "bridge", "engine", "app")
SOURCES = (".h", ".hpp", ".c", ".cpp", ".inc")
EXEMPT_FOLDERS = {"tests", "testing", "fuzz"}
HELPER = "platform/support/CNumbers.cpp"
LOCALE_SETTER = "app/main.cpp"

PARSE = re.compile(r"(?<![\w.>])(?:std::)?(strto[dfl]|strtold|atof|wcsto[dfl]|wcstold|stod|stof|stold|"
                   r"(?:s|f|v|vs|vf|sw|vsw|fw)?scanf)\s*\(")
PRINT = re.compile(r"(?<![\w.>])(?:std::)?((?:s|sn|f|v|vs|vsn|vf|sw|vsw|fw|w|d|vd|as|vas)?printf)\s*\(")
LOCALE = re.compile(r"(?<![\w.>])(?:std::)?(setlocale|locale::global)\s*\(")
# A printf conversion with a floating-point letter; "%%" is no conversion.
FLOAT_CONVERSION = re.compile(r"%[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*)?)?(?:hh|h|ll|l|L|q|j|z|t)?[fFeEgGaA]")


def blank_comments(text):
    """The text with comments blanked (lines kept), string literals as they are."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_literals(text, start):
    """The string literals among the arguments of the call whose '(' is at start."""
    depth, i, literals = 0, start, []
    while i < len(text):
        c = text[i]
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                break
        elif c == "'":
            j = i + 1
            while j < len(text) and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j
        elif c == '"':
            j = i + 1
            while j < len(text) and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            literals.append(text[i + 1:j].replace("%%", ""))
            i = j
        i += 1
    return literals


def check_text(relative, text):
    text = blank_comments(text)
    found = []

    def line_of(pos):
        return text.count("\n", 0, pos) + 1

    # Literals hide no calls: a match inside a string is skipped.
    def in_string(pos):
        start = text.rfind("\n", 0, pos) + 1
        return text[start:pos].count('"') % 2 == 1

    for m in PARSE.finditer(text):
        if not in_string(m.start()):
            found.append((line_of(m.start()), f"{m.group(1)} reads numbers by the locale: use support/CNumbers.h"))
    for m in PRINT.finditer(text):
        if in_string(m.start()):
            continue
        literals = call_literals(text, m.end() - 1)
        if not literals:
            found.append((line_of(m.start()), f"{m.group(1)} with a format the check cannot read: use CFormat"))
        elif any(FLOAT_CONVERSION.search(s) for s in literals):
            found.append((line_of(m.start()), f"{m.group(1)} writes numbers by the locale: use CFormat"))
    if relative != LOCALE_SETTER:
        for m in LOCALE.finditer(text):
            if not in_string(m.start()):
                found.append((line_of(m.start()), f"{m.group(1)} outside {LOCALE_SETTER}"))
    return sorted(found)


def sources():
    for top in TOPS:
        for folder, subfolders, files in os.walk(os.path.join(ROOT, top)):
            subfolders[:] = sorted(d for d in subfolders if d not in EXEMPT_FOLDERS and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(folder, name)
                    relative = os.path.relpath(path, ROOT).replace(os.sep, "/")
                    if relative != HELPER:
                        yield path, relative


def main():
    failures = 0
    for path, relative in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line, what in check_text(relative, text):
            print(f"{relative}:{line}: {what}")
            failures += 1
    if failures:
        print(f"{failures} locale-dependent number call(s): see scripts/check_numbers.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
