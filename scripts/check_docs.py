#!/usr/bin/env python3
"""Fails when docs/README.md misses a note of docs/ or links to a file that
is not in the repository (links that leave the tree count as missing), or when
a note names in backticks a file path or a code identifier that the tree does
not have (a renamed helper, a moved file, a field that went)."""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOCS = os.path.join(ROOT, "docs")


# Names the notes quote that are not ours and so are not in the tree.
OUTSIDE_NAMES = {
    "FONTCONFIG_FILE",  # fontconfig's environment variable
}

IDENT = re.compile(r"~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*(?:\(\))?")
PATH = re.compile(r"[\w.$-]+(?:/[\w.-]+)+/?|[\w-]+\.(?:cpp|h|hpp|c|py|sh|txt|cmake|in)")
# A path that names no file of the checkout: build output, a placeholder folder, or a
# CTest entry written as <module>/<case>.
NOT_TREE = re.compile(r"(?:build|\.\.|\$\w+|[A-Z]+)/")


def tree_files():
    """The files of the tree, relative to it: git's tracked files in a checkout,
    else every file below the root but git's folder and the build output (a
    source archive, or a machine without git)."""
    try:
        listed = subprocess.run(["git", "-C", ROOT, "ls-files"], capture_output=True, text=True)
        if listed.returncode == 0:
            return [name for name in listed.stdout.split("\n") if name]
    except OSError:
        pass
    files = []
    for folder, subfolders, names in os.walk(ROOT):
        subfolders[:] = sorted(d for d in subfolders if d != ".git" and
                               not (folder == ROOT and d == "build"))
        rel = os.path.relpath(folder, ROOT)
        files += [name if rel == "." else f"{rel}/{name}" for name in sorted(names)]
    return files


class Tree:
    """The files of the tree: every tail of their paths (with and without the
    file's ending), the words of every non-note file, their text, and the
    words of each file by the tails of its path (folders by theirs)."""

    def __init__(self):
        self.tails, self.words, texts = set(), set(), []
        self.by_tail = {}  # a path's tail -> the words of the files it names
        for name in tree_files():
            parts = name.split("/")
            stem = os.path.splitext(name)[0].split("/")
            for i in range(len(parts)):
                self.tails.add("/".join(parts[i:]))
                self.tails.add("/".join(stem[i:]))
                self.tails.add("/".join(parts[i:-1]))
            if name.endswith(".md"):
                continue
            try:
                with open(os.path.join(ROOT, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            found = set(re.findall(r"[A-Za-z_]\w*", text))
            self.words |= found
            texts.append(text)
            for i in range(len(parts)):
                self.by_tail.setdefault("/".join(parts[i:]), set()).update(found)
                for j in range(i + 1, len(parts)):  # the folders holding it
                    self.by_tail.setdefault("/".join(parts[i:j]), set()).update(found)
        self.tails.discard("")
        self.text = "\n".join(texts)
        # The build's targets, which a row names beside the sources they are made of.
        self.targets = set(re.findall(
            r"(?:add_library|add_executable|ferro_engine_library|ferro_add_tests|ferro_add_benchmark)\(\s*(\w+)",
            self.text))

    def row_words(self, row):
        """The words of the files and folders a table row names (backticked or
        not; "Name.h/.cpp" names both), or None when it names none."""
        words, named = set(), False
        for token in re.findall(r"[\w.$-]+(?:/[\w.-]+)*(?:/\.\w+)?/?", row):
            token = token.strip(".")
            if token.endswith("/"):  # a folder, as in `cipher/`
                token = token.rstrip("/") + "/"
            names = [token]
            alt = re.fullmatch(r"(.+)\.(\w+)/\.(\w+)", token)
            if alt:
                names = [f"{alt.group(1)}.{alt.group(2)}", f"{alt.group(1)}.{alt.group(3)}"]
            for name in names:
                if ("/" in name or PATH.fullmatch(name)) and name.rstrip("/") in self.by_tail:
                    words |= self.by_tail[name.rstrip("/")]
                    named = True
        return words if named else None


def looks_like_code(name):
    """A name that can only be an identifier: a scope, an underscore, or a capital
    inside it (plain words and commands are left alone)."""
    return "::" in name or "_" in name or re.search(r"[a-z0-9][A-Z]", name)


def known_identifier(name, words):
    name = name.removesuffix("()")
    if name in OUTSIDE_NAMES or re.match(r"Q[A-Z]", name):
        return True
    for part in name.split("::"):
        part = part.lstrip("~")
        if part.endswith("_"):  # a prefix, as in DR_PROP_WND_
            if not any(w.startswith(part) for w in words):
                return False
        elif part not in words:
            return False
    return True


def stale_names():
    """Backticked paths and identifiers in the notes that the tree does not have;
    in a table row that names files, an identifier none of them holds."""
    tree = Tree()
    tails, words, text = tree.tails, tree.words, tree.text
    faults = []
    for note in sorted(os.listdir(DOCS)):
        if not note.endswith(".md"):
            continue
        with open(os.path.join(DOCS, note), encoding="utf-8") as f:
            body = f.read()
        for m in re.finditer(r"`([^`\n]+)`", body):
            name = m.group(1).strip()
            line = body.count("\n", 0, m.start()) + 1
            if PATH.fullmatch(name):
                if NOT_TREE.match(name) or name.rstrip("/") in tails or name in text:
                    continue
                first = name.split("/")[0]
                # "Name/Other/Third" names alternatives: the first must exist.
                if "." not in name and IDENT.fullmatch(first) and first in words:
                    continue
                faults.append(f"docs/{note}:{line}: `{name}` is not a file of the tree")
            elif IDENT.fullmatch(name) and looks_like_code(name) and not known_identifier(name, words):
                faults.append(f"docs/{note}:{line}: `{name}` is not in the code")
        for line, row in enumerate(body.splitlines(), 1):
            if not row.startswith("|"):
                continue
            own = tree.row_words(row)
            if own is None:
                continue
            for name in re.findall(r"`([^`\n]+)`", row):
                name = name.strip()
                if (IDENT.fullmatch(name) and looks_like_code(name) and name not in tree.targets
                        and known_identifier(name, words) and not known_identifier(name, own)):
                    faults.append(f"docs/{note}:{line}: `{name}` is in none of the files its row names")
    return faults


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
    faults += stale_names()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
