#!/usr/bin/env python3
"""Runs normq-cli over the reference cases and compares every line.

The cases (tests/data/quantile_cases.tsv) were computed independently with mpmath by
tests/reference/make_quantile_cases.py, which also says what each tolerance means; those near a
rounding cut (tests/data/near_cut_cases.tsv) by tests/reference/make_near_cut_cases.py. Each
separator's cases run in a locale that has it.
Usage: compare_cases.py NORMQ_CLI CASES_TSV
"""
import os
import subprocess
import sys

LOCALES = {".": "C.UTF-8", ",": "de_DE.UTF-8"}
SHOWN_FAILURES = 30

def agrees(actual, expected, tolerance):
    if tolerance == "exact":
        return actual == expected
    raise ValueError(f"unknown tolerance {tolerance!r}")


def shorten(text):
    return text if len(text) <= 80 else f"{text[:40]}…{text[-30:]} ({len(text)} characters)"


def main():
    cli, cases_path = sys.argv[1], sys.argv[2]
    cases = {}
    with open(cases_path, encoding="utf-8", newline="\n") as cases_file:
        for line in cases_file:
            if line.startswith("#"):
                continue
            sep, text, expected, tolerance = line.rstrip("\n").split("\t")
            cases.setdefault(sep, []).append((text, expected, tolerance))

    failures = 0
    total = 0
    for sep, group in cases.items():
        env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": LOCALES[sep]}
        stdin = "".join(text + "\n" for text, _, _ in group)
        run = subprocess.run([cli], input=stdin.encode("utf-8"), capture_output=True, env=env)
        got = run.stdout.decode("utf-8").split("\n")[:-1]
        if len(got) != len(group):
            print(f"separator {sep!r}: {len(got)} lines for {len(group)} texts")
            return 1
        for (text, expected, tolerance), actual in zip(group, got):
            total += 1
            if agrees(actual, expected, tolerance):
                continue
            failures += 1
            if failures <= SHOWN_FAILURES:
                print(f"sep {sep!r} text {shorten(text)!r}: got {actual!r}, "
                      f"expected {expected!r} ({tolerance})")
    if failures > SHOWN_FAILURES:
        print(f"… and {failures - SHOWN_FAILURES} more failures")
    print(f"reference cases: {total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
