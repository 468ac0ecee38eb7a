#!/usr/bin/env python3
"""Fails when docs/README.md misses a note of docs/ or links to a file that
is not in the repository (links that leave the tree count as missing)."""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOCS = os.path.join(ROOT, "docs")


def main():
    index = os.path.join(DOCS, "README.md")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    faults = []
    linked = set()
    for number, line in enumerate(text.splitlines(), 1):
        for target in re.findall(r"\]\(([^)#\s]+)", line):
            if re.match(r"[a-z]+:", target):
                continue
            path = os.path.normpath(os.path.join(DOCS, target))
            if not path.startswith(ROOT + os.sep) or not os.path.exists(path):
                faults.append(f"docs/README.md:{number}: {target} is not a file of the repository")
            linked.add(path)
        for path in re.findall(r"(?<![\w.])/(?:work|home|tmp|usr)/\S+", line):
            faults.append(f"docs/README.md:{number}: {path} points outside the repository")
    for name in sorted(os.listdir(DOCS)):
        path = os.path.join(DOCS, name)
        if name.endswith(".md") and name != "README.md" and path not in linked:
            faults.append(f"docs/README.md: does not list {name}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
