#!/usr/bin/env python3
"""Runs the generator of each generated file in the tree and compares its output with the file.

Each file names its generator in its first lines ("written by tools/NAME.py"); the output goes
through clang-format with the repository's style, as the file did when it was written. A file
that is absent is skipped (numeric/exact_constants.h exists only once the exact constants do).
The separator table is generated at build time from the build's ICU and has no copy in the tree.

Usage: check_generated.py [ROOT]
"""
import difflib
import re
import subprocess
import sys
from pathlib import Path

GENERATED = ["numeric/upper_tail_table.h", "text/decimal_powers.h", "numeric/exact_constants.h"]


def generator_of(path):
    head = "".join(path.read_text(encoding="utf-8").splitlines(keepends=True)[:3])
    found = re.search(r"written by (tools/\S+\.py)", head)
    if not found:
        raise ValueError("%s: no 'written by tools/....py' in its first lines" % path)
    return found.group(1)


def regenerated(root, name, generator):
    output = subprocess.run([sys.executable, str(root / generator)], cwd=root, check=True,
                            capture_output=True).stdout
    return subprocess.run(["clang-format", "--style=file", "--assume-filename=" + name],
                          cwd=root, input=output, check=True, capture_output=True).stdout


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    failures = 0
    for name in GENERATED:
        path = root / name
        if not path.exists():
            print("skipped %s: not in the tree" % name)
            continue
        generator = generator_of(path)
        fresh = regenerated(root, name, generator)
        kept = path.read_bytes()
        if fresh == kept:
            print("same     %s (%s)" % (name, generator))
            continue
        failures += 1
        print("DIFFERS  %s from what %s writes:" % (name, generator))
        diff = difflib.unified_diff(kept.decode().splitlines(), fresh.decode().splitlines(),
                                    name, generator, lineterm="", n=1)
        for line in list(diff)[:20]:
            print("  " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
