#!/usr/bin/env python3
"""Checks the C and C++ lines a change adds against clang-format.

Only added and changed lines are checked (clang-format --lines), so existing
code keeps its layout. The change is the difference between a base revision
and the working tree; the base is, in this order:
  - --base REV or the FERRO_FORMAT_BASE environment variable;
  - the merge-base of HEAD with the revision recorded in
    scripts/format-base.txt.
Without git, without a checkout or when the base is not in the clone (a
shallow clone), the check says so and passes.

Each file is checked against one of two style files: files indented by two
spaces (most of the platform layer's core, platform/grid) against
platform/.clang-format, every other file against the root .clang-format, by
the file's indent as it stands. A new file takes the indentation of the
files beside it (its own, alone in its folder).

--fix applies the formatting to those lines instead of failing.
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD = os.path.join(ROOT, "scripts", "format-base.txt")
FOUR_SPACE_STYLE = os.path.join(ROOT, ".clang-format")
TWO_SPACE_STYLE = os.path.join(ROOT, "platform", ".clang-format")
FOLDERS = ("engine/", "platform/", "app/", "bridge/", "bench/", "scripts/", "tools/")
SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def git(*args, check=True):
    try:
        result = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
    except OSError as error:  # no git on this machine: the same as no checkout
        result = subprocess.CompletedProcess(["git", *args], 127, "", str(error))
    if check and result.returncode != 0:
        raise RuntimeError(result.stderr.strip() or f"git {' '.join(args)} failed")
    return result


def recorded_base():
    try:
        with open(RECORD, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    return line
    except OSError:
        pass
    return None


def find_base(requested):
    """The base revision, or (None, reason) when the check cannot run."""
    if git("rev-parse", "--is-inside-work-tree", check=False).returncode != 0:
        return None, "not a git checkout"
    if requested:
        if git("rev-parse", "--verify", "--quiet", requested + "^{commit}", check=False).returncode != 0:
            return None, f"base {requested} is not in this clone"
        return requested, None
    recorded = recorded_base()
    if not recorded:
        return None, "no base revision recorded in scripts/format-base.txt"
    if git("rev-parse", "--verify", "--quiet", recorded + "^{commit}", check=False).returncode != 0:
        return None, f"the recorded base {recorded[:12]} is not in this clone (shallow?)"
    merge = git("merge-base", "HEAD", recorded, check=False)
    if merge.returncode != 0:
        return None, f"HEAD has no common history with the recorded base {recorded[:12]}"
    return merge.stdout.strip(), None


def added_ranges(base):
    """{path: [(first, last), ...]} of the lines the working tree adds to base."""
    diff = git("diff", "-U0", "--no-color", "--no-ext-diff", "--diff-filter=AM", base, "--",
               *FOLDERS).stdout
    ranges = {}
    path = None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            path = name[2:] if name.startswith("b/") else None
            if path and not path.endswith(SUFFIXES):
                path = None
        elif path and line.startswith("@@"):
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            first, count = int(m.group(1)), int(m.group(2) or "1")
            if count:
                ranges.setdefault(path, []).append((first, first + count - 1))
    # Untracked new sources count as wholly added.
    untracked = git("ls-files", "--others", "--exclude-standard", "--", *FOLDERS).stdout.split()
    for path in untracked:
        if path.endswith(SUFFIXES):
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                count = len(f.read().splitlines())
            if count:
                ranges[path] = [(1, count)]
    return ranges


def indent_counts(text):
    two = len(re.findall(r"^  [^ *]", text, re.M))
    four = len(re.findall(r"^    [^ *]", text, re.M))
    return two, four


def is_two_space(path, base):
    """Whether the file keeps a two-space indent: a file that was there at
    base by its text as it stands (a file laid out anew whole takes its new
    indent), a new file by the text of the sources beside it, or by its own
    when it stands alone."""
    texts = []
    old = git("show", f"{base}:{path}", check=False)
    if old.returncode == 0:
        texts = [old.stdout]
        full = os.path.join(ROOT, path)
        if os.path.exists(full):
            with open(full, encoding="utf-8", errors="replace") as f:
                own = f.read()
            if indent_counts(own) != (0, 0):
                texts = [own]
    if not texts:
        folder = os.path.join(ROOT, os.path.dirname(path))
        for name in sorted(os.listdir(folder)):
            if name.endswith(SUFFIXES) and name != os.path.basename(path):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    texts.append(f.read())
    if not any(indent_counts(text) != (0, 0) for text in texts) and os.path.exists(os.path.join(ROOT, path)):
        # Alone in its folder: the new file's own indent.
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            texts = [f.read()]
    two = four = 0
    for text in texts:
        a, b = indent_counts(text)
        two, four = two + a, four + b
    if two == 0 and four == 0:
        return path.startswith("platform/") and os.path.exists(TWO_SPACE_STYLE)
    # A four-space file has few lines at two spaces (continuations); a
    # two-space file has its second level at four.
    return two > 3 and two * 3 > four


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", default=os.environ.get("FERRO_FORMAT_BASE"))
    parser.add_argument("--fix", action="store_true", help="format the added lines in place")
    args = parser.parse_args()

    clang_format = shutil.which("clang-format")
    if not clang_format:
        print("check_format: clang-format is not installed (scripts/deps.sh installs it)")
        return 2
    try:
        base, reason = find_base(args.base)
    except (OSError, RuntimeError) as error:
        base, reason = None, str(error)
    if not base:
        print(f"check_format: skipped: {reason}")
        return 0

    faults = 0
    for path, ranges in sorted(added_ranges(base).items()):
        full = os.path.join(ROOT, path)
        with open(full, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        style = TWO_SPACE_STYLE if is_two_space(path, base) else FOUR_SPACE_STYLE
        command = [clang_format, f"--style=file:{style}", "--sort-includes=false", f"--assume-filename={full}"]
        command += [f"--lines={a}:{b}" for a, b in ranges]
        result = subprocess.run(command, input=text, capture_output=True, text=True,
                                errors="surrogateescape")
        if result.returncode != 0:
            print(f"check_format: clang-format failed on {path}: {result.stderr.strip()}")
            faults += 1
            continue
        if result.stdout == text:
            continue
        if args.fix:
            with open(full, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(result.stdout)
            print(f"check_format: formatted the added lines of {path}")
            continue
        faults += 1
        diff = difflib.unified_diff(text.splitlines(), result.stdout.splitlines(), f"a/{path}", f"b/{path}",
                                    lineterm="", n=1)
        print("\n".join(diff))
    if faults and not args.fix:
        print(f"check_format: {faults} file(s) add lines that clang-format would change (base {base[:12]}); "
              "scripts/check_format.py --fix formats them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
