#!/usr/bin/env python3
"""Fails when a source includes a header of a layer above its own.

The layers come from scripts/layers.txt (lowest first): a source of engine/,
platform/, bridge/ or app/, tests included, may include headers of its own
layer and of those listed before it, and every source must lie in one of
the listed folders (the longest that holds it). Each quoted include
is resolved the way the build finds it: beside the file or in one of its
parent folders, else in the include roots below; includes found nowhere in
the tree (system and outside libraries) are not layered.

A "headers" line orders the sub-folders of one library for its headers only:
a header of a sub-folder includes headers of its own sub-folder and of those
before it on the line; the library's sources and tests include any of them.

The program (app/, tests included) reaches the engine through its C API
alone: of engine/ it includes only the API's public headers
(engine/api/include), and no CMakeLists.txt of app/ links one of the
engine's static libraries (those made by ferro_engine_library).

An engine library's LIBS list (its ferro_engine_library call) names only
engine libraries of its own layer and those below, and reaches every engine library
whose headers its sources include; the build gives each library the include
folders of those it links alone, so such an include would not compile.

The known exceptions are the "allow <file> <include>" lines of layers.txt.
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TOPS = ("platform", "bridge", "engine", "app")
ROOTS = ("engine", "engine/api", "engine/api/include", "platform", "app", "app/shell",
         "app/shell/propgrid", "app/plugins/dxf", "bridge")
SOURCES = (".h", ".hpp", ".c", ".cpp", ".inc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
PUBLIC_API = "engine/api/include/"
ENGINE_LIBRARY = re.compile(r"ferro_engine_library\(\s*(\w+)")


def read_layers(path):
    ranks, allowed, orders = {}, [], {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "allow":
                if len(words) != 3:
                    sys.exit(f"{path}:{number}: allow takes a file and an include")
                allowed.append((words[1], words[2]))
                continue
            if words[0] == "headers":
                if len(words) < 3 or not words[1].endswith(":"):
                    sys.exit(f"{path}:{number}: headers takes a folder, a colon and its sub-folders")
                orders[words[1][:-1]] = {sub: rank for rank, sub in enumerate(words[2:])}
                continue
            rank = len(set(ranks.values()))
            for folder in words:
                if folder in ranks:
                    sys.exit(f"{path}:{number}: {folder} is listed twice")
                ranks[folder] = rank
    return ranks, allowed, orders


def header_faults(source, text, orders):
    """Includes of a header that run against its library's sub-folder order."""
    if not source.endswith((".h", ".hpp")):
        return []
    for library, order in orders.items():
        if not source.startswith(library + "/"):
            continue
        parts = os.path.relpath(source, library).split("/")
        if len(parts) < 2 or parts[0] in ("tests", "fuzz"):
            return []
        if parts[0] not in order:
            return [f"{source}: sub-folder {parts[0]} is not on the headers line of {library}"]
        faults = []
        for match in INCLUDE.finditer(text):
            target = resolve(source, match.group(1))
            if target is None or not target.startswith(library + "/"):
                continue
            theirs = os.path.relpath(target, library).split("/")[0]
            if theirs in order and order[theirs] > order[parts[0]]:
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{source}:{line}: includes {match.group(1)} of {library}/{theirs}, "
                              f"which comes after {parts[0]} on the headers line")
        return faults
    return []


def layer_of(path, ranks):
    folder = os.path.dirname(path)
    while folder:
        if folder in ranks:
            return folder
        folder = os.path.dirname(folder)
    return None


def resolve(source, name):
    folder = os.path.dirname(source)
    while folder:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
        folder = os.path.dirname(folder)
    for root in ROOTS:
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def engine_libraries():
    """The names of the engine's static libraries."""
    names = set()
    for folder, dirs, files in os.walk(os.path.join(ROOT, "engine")):
        if "CMakeLists.txt" in files:
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
                names.update(ENGINE_LIBRARY.findall(f.read()))
    return names


def engine_library_links():
    """Each engine library: its folder and the engine libraries its LIBS list
    names (a variable, as the start-up's list of every layer, names none)."""
    libraries = {}
    call = re.compile(r"ferro_engine_library\(\s*(\w+)([^)]*(?:\)[^)]*)*?)\)\s*(?:\n|$)", re.S)
    for folder, dirs, files in os.walk(os.path.join(ROOT, "engine")):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for match in call.finditer(text):
            args = match.group(2)
            libs = args.split("LIBS", 1)[1] if "LIBS" in args.split() else ""
            names = re.findall(r"\$<TARGET_NAME_IF_EXISTS:(\w+)>|(?<![\w$:{])(\w+)(?![\w}])", libs)
            libraries[match.group(1)] = (os.path.relpath(folder, ROOT),
                                         [a or b for a, b in names])
    return libraries


def library_link_faults(ranks):
    """LIBS lists against the layer order: an engine library links only
    libraries of layers below its own, and each engine library whose headers its
    sources include is among those it links (directly or through them)."""
    libraries = engine_library_links()
    faults = []
    for name, (folder, libs) in sorted(libraries.items()):
        own = layer_of(folder + "/", ranks)
        for lib in libs:
            if lib not in libraries:
                continue
            theirs = layer_of(libraries[lib][0] + "/", ranks)
            if own and theirs and ranks[theirs] > ranks[own]:
                faults.append(f"{folder}/CMakeLists.txt: {name} links {lib} of {theirs}, "
                              f"which is above {own} in scripts/layers.txt")

    def reached(name):
        seen, todo = set(), [name]
        while todo:
            for lib in libraries.get(todo.pop(), ("", []))[1]:
                if lib in libraries and lib not in seen:
                    seen.add(lib)
                    todo.append(lib)
        return seen

    def library_of(path):
        best = None
        for name, (folder, _) in libraries.items():
            if path.startswith(folder + "/") and (best is None or len(folder) > len(libraries[best][0])):
                best = name
        return best

    for name, (folder, libs) in sorted(libraries.items()):
        if not libs or any(lib not in libraries for lib in libs if lib.startswith("Dr")):
            continue
        linked = reached(name) | {name}
        missing = {}
        for top, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs[:] = sorted(d for d in dirs if d not in ("tests", "fuzz"))
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                source = os.path.relpath(os.path.join(top, file), ROOT)
                if library_of(source) != name:
                    continue
                with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = resolve(source, match.group(1))
                    lib = library_of(target) if target else None
                    if lib and lib not in linked:
                        missing.setdefault(lib, f"{source}:{text.count(chr(10), 0, match.start()) + 1}")
        for lib, where in sorted(missing.items()):
            faults.append(f"{where}: {name} includes a header of {lib}, which its LIBS do not reach")
    return faults


def program_link_faults():
    """CMakeLists.txt files of app/ that name an engine static library."""
    names = engine_libraries()
    if not names:
        return []
    word = re.compile(r"\b(" + "|".join(sorted(names)) + r")\b")
    faults = []
    for folder, dirs, files in os.walk(os.path.join(ROOT, "app")):
        dirs.sort()
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(folder, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = word.search(line.split("#", 1)[0])
                if match:
                    faults.append(f"{os.path.relpath(path, ROOT)}:{number}: names the engine library "
                                  f"{match.group(1)}; the program uses the engine through DraftelCore alone")
    return faults


def main():
    ranks, allowed, orders = read_layers(os.path.join(ROOT, "scripts", "layers.txt"))
    faults = program_link_faults() + library_link_faults(ranks)
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                source = os.path.relpath(os.path.join(folder, name), ROOT)
                own = layer_of(source, ranks)
                if own is None:
                    faults.append(f"{source}: in no layer of scripts/layers.txt")
                    continue
                with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                faults.extend(header_faults(source, text, orders))
                for match in INCLUDE.finditer(text):
                    target = resolve(source, match.group(1))
                    if target is None:
                        continue
                    if any(fnmatch.fnmatch(source, f) and match.group(1) == i for f, i in allowed):
                        continue
                    line = text.count("\n", 0, match.start()) + 1
                    if (source.startswith("app/") and target.startswith("engine/")
                            and not target.startswith(PUBLIC_API)):
                        faults.append(f"{source}:{line}: includes {match.group(1)}, an engine internal "
                                      f"({target}); the program includes of the engine only {PUBLIC_API}*")
                        continue
                    theirs = layer_of(target, ranks)
                    if theirs is None or ranks[theirs] <= ranks[own]:
                        continue
                    faults.append(f"{source}:{line}: includes {match.group(1)} of {theirs}, above {own}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layer order of scripts/layers.txt or the engine's C API")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
