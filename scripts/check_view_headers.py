#!/usr/bin/env python3
"""Measures how much of the view's headers the commands and the C API see.

For each source of engine/commands and engine/api (tests included) it walks
the quoted includes the way the build resolves them (scripts/check_layers.py)
and adds up the lines of the engine/view/ headers reached. It fails when a
command source, tests aside, sees more than LIMIT lines: a command reaches
the window through its command context and the headers of the parts and
groups it uses, never through all of them. The commands layer's own window
machinery (MACHINERY: the layer's message handler, the input dispatch, keys,
picking, snaps and grips, the command base, line and run, the context menus)
works with most of the window's groups; its figures are reported, not held
to the limit. Run with --all to
list every source's figure, with --why FILE to list the view headers one
source sees. A source outside engine/view that includes PRIVATE, the block
the window holds its groups and parts in, fails too, and so does a command
source that includes WINDOW: a command works through its command context
(engine/commands/framework/DrCommandContext.h).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import INCLUDE, ROOT, resolve  # noqa: E402

LIMIT = 1000
MEASURED = ("engine/commands", "engine/api")
CHECKED = "engine/commands/"
MACHINERY = ("engine/commands/input/", "engine/commands/framework/", "engine/commands/tools/DrContextMenus.",
             "engine/commands/DrCommandLayer.")
VIEW = "engine/view/"
SOURCES = (".h", ".cpp")
PRIVATE = "engine/view/DrWindowParts.h"
WINDOW = "engine/view/DrWindow.h"
TOPS = ("engine", "bench", "app")

_includes = {}
_lines = {}


def includes_of(path):
    """The tree's files a file includes directly, resolved as the build does."""
    if path not in _includes:
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        _lines[path] = text.count("\n")
        found = (resolve(path, m.group(1)) for m in INCLUDE.finditer(text))
        _includes[path] = [name for name in found if name]
    return _includes[path]


def view_headers(source):
    """The engine/view/ headers a source reaches through its includes."""
    seen, stack = set(), [source]
    while stack:
        for name in includes_of(stack.pop()):
            if name not in seen:
                seen.add(name)
                stack.append(name)
    return sorted(name for name in seen if name.startswith(VIEW))


def view_lines(source):
    headers = view_headers(source)
    for name in headers:
        includes_of(name)
    return sum(_lines[name] for name in headers)


def sources():
    for top in MEASURED:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def private_faults():
    """Sources outside the view that include its private header."""
    faults = []
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(files):
                source = os.path.relpath(os.path.join(folder, name), ROOT)
                if name.endswith(SOURCES) and not source.startswith(VIEW) and PRIVATE in includes_of(source):
                    faults.append(f"{source}: includes {PRIVATE}, which is private to the view")
    return faults


def checked(source):
    return source.startswith(CHECKED) and "/tests/" not in source and not source.startswith(MACHINERY)


def main(args):
    if args[:1] == ["--why"] and len(args) == 2:
        for name in view_headers(args[1]):
            print(f"{_lines[name]:6} {name}")
        print(f"{view_lines(args[1]):6} lines of {VIEW} headers in all")
        return 0
    figures = [(view_lines(source), source) for source in sources()]
    if "--all" in args:
        for lines, source in figures:
            print(f"{lines:6} {source}")
    faults = [(lines, source) for lines, source in figures
              if checked(source) and lines > LIMIT]
    private = private_faults()
    private += [f"{source}: includes {WINDOW}; a command reaches its window through its command context"
                for _, source in figures if checked(source) and WINDOW in includes_of(source)]
    for fault in private:
        print(fault)
    for lines, source in faults:
        print(f"{source}: sees {lines} lines of {VIEW} headers, more than {LIMIT}; "
              f"include the part and group headers it uses instead of those it does not")
    kinds = (("command sources", checked),
             ("sources of the machinery", lambda source: source.startswith(MACHINERY)),
             ("C API sources", lambda source: source.startswith("engine/api/") and "/tests/" not in source),
             ("tests", lambda source: "/tests/" in source))
    for kind, test in kinds:
        mine = [figure for figure in figures if test(figure[1])]
        if mine:
            most = max(mine)
            print(f"{len(mine)} {kind} see at most {most[0]} lines of {VIEW} headers ({most[1]})")
    return 1 if faults or private else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
