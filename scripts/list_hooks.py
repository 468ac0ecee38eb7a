#!/usr/bin/env python3
"""Lists the slots of the layers' hooks tables and who fills each, from the
tables' headers: a slot's own "Filled by:" comment, else that of the struct
it belongs to. Writes the list into docs/engine-startup.md between its two
marker lines (--write) or, by default, fails when the list there is stale,
when a slot says nothing of who fills it, or when a filler is not a source of
the tree."""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
NOTE = os.path.join(ROOT, "docs", "engine-startup.md")
BEGIN = "<!-- The hooks tables' slots: written by scripts/list_hooks.py --write. -->"
END = "<!-- End of the hooks tables' slots. -->"

# Each layer's table: the layer, its header under engine/ and the struct.
TABLES = [
    ("database", "database/DrDatabaseHooks.h", "DrDatabaseHooks"),
    ("entities", "entities/DrEntitiesHooks.h", "DrEntitiesHooks"),
    ("view", "view/DrWindowHooks.h", "DrViewHooks"),
    ("commands", "commands/framework/DrCommandsHooks.h", "DrCommandsHooks"),
    ("environment", "environment/DrEnvironmentHooks.h", "DrEnvironmentHooks"),
    ("dialogs", "dialogs/frame/DrDialogsHooks.h", "DrDialogsHooks"),
    ("tin", "tin/TinWindowOps.h", "TinWindowOps"),
    ("api", "api/DrApiHooks.h", "DrApiHooks"),
]

MEMBER = re.compile(r"\(\s*\*\s*(\w+)\s*\)|(\w+)\s*(?:=[^;]*)?;\s*$")


def structs(text):
    """The structs of a header: name -> (the comment before it, its body's lines)."""
    found = {}
    lines = text.splitlines()
    for i, line in enumerate(lines):
        m = re.match(r"struct (\w+) \{$", line)
        if not m:
            continue
        comment = []
        j = i - 1
        while j >= 0 and lines[j].startswith("//"):
            comment.insert(0, lines[j][2:].strip())
            j -= 1
        body = []
        for line in lines[i + 1:]:
            if line.startswith("};"):
                break
            body.append(line)
        found[m.group(1)] = (" ".join(comment), body)
    return found


def filler(comment):
    m = re.search(r"Filled by: (.*)", comment)
    return m.group(1).strip() if m else None


def slots(header, name):
    """(slot, filled by) of the struct name, nested tables of the same header
    spelt out as table.slot."""
    with open(os.path.join(ROOT, "engine", header), encoding="utf-8") as f:
        found = structs(f.read())

    def walk(struct, prefix, inherited):
        comment, body = found[struct]
        inherited = filler(comment) or inherited
        rows, pending, statement = [], [], ""
        for line in body:
            text = line.strip()
            if text.startswith("//"):
                pending.append(text[2:].strip())
                continue
            if not text:
                pending = []
                continue
            statement += " " + text
            if not statement.rstrip().endswith(";"):
                continue
            m = MEMBER.search(statement)
            words = statement.split()
            by = filler(" ".join(pending)) or inherited
            if words and words[0] in found:
                rows += walk(words[0], prefix + words[1].rstrip(";") + ".", by)
            elif m:
                rows.append((prefix + (m.group(1) or m.group(2)), by))
            pending, statement = [], ""
        return rows

    return walk(name, "", None)


def table():
    rows, faults = [], []
    for layer, header, name in TABLES:
        for slot, by in slots(header, name):
            if not by:
                faults.append(f"engine/{header}: {name} slot {slot} says nothing of who fills it")
                by = "?"
            for source in re.findall(r"[\w/]+\.cpp", by):
                if not os.path.exists(os.path.join(ROOT, "engine", source)):
                    faults.append(f"engine/{header}: {name} slot {slot}: engine/{source} is not a source")
            rows.append(f"| {layer} | `{slot.split('.')[-1]}`{' (' + slot.rsplit('.', 1)[0] + ')' if '.' in slot else ''} | {by} |")
    return ["| layer | slot | filled by |", "|---|---|---|"] + rows, faults


def main():
    lines, faults = table()
    with open(NOTE, encoding="utf-8") as f:
        note = f.read()
    if BEGIN not in note or END not in note:
        faults.append(f"docs/engine-startup.md: the marker lines of the hooks list are missing")
    else:
        head, rest = note.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        wanted = head + BEGIN + "\n" + "\n".join(lines) + "\n" + END + tail
        if wanted != note:
            if "--write" in sys.argv[1:]:
                with open(NOTE, "w", encoding="utf-8") as f:
                    f.write(wanted)
            else:
                faults.append("docs/engine-startup.md: the hooks list is stale (scripts/list_hooks.py --write)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
