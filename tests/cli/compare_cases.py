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
from fractions import Fraction

LOCALES = {".": "C.UTF-8", ",": "de_DE.UTF-8"}
SHOWN_FAILURES = 30

if hasattr(sys, "set_int_max_str_digits"):  # the z of the lowz cases run to 4,966 digits
    sys.set_int_max_str_digits(0)


def parse_general(text, sep):
    """The exact value of a general-format text (raises ValueError for anything else)."""
    return Fraction(text.replace(sep, ".").replace("E", "e"))


def agrees(actual, expected, tolerance, sep):
    if tolerance == "exact":
        return actual == expected
    try:
        a, e = parse_general(actual, sep), parse_general(expected, sep)
    except ValueError:
        return False
    if tolerance == "rel1e-4":  # a subnormal tail: finite and within 1e-4 relative
        return abs(a - e) <= abs(e) / 10**4
    if tolerance.startswith("lowz:"):  # z below the normal range: within a few subnormal steps
        low, high = (parse_general(bound, sep) for bound in tolerance.split(":")[1:])
        return low <= a <= high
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
            if agrees(actual, expected, tolerance, sep):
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
