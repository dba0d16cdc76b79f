#!/usr/bin/env python3
"""Runs the Linux normq-cli and normq-cli.exe over the same texts and compares what they print,
byte for byte, and their exit statuses, in a point and in a comma locale.

The texts: --cases, every text of the reference cases (tests/data/quantile_cases.tsv), each in
both locales, so that the refusals are compared too; --million, the million texts that guard the
answers (uniform in (0, 1), 2 to 17 decimals, seed 1), written with each locale's separator.
Usage: same_as_linux.py LINUX_CLI WINDOWS_CLI (--cases | --million) CASES_TSV
WINDOWS_CLI is one program path: a script that runs normq-cli.exe under Wine.
"""
import hashlib
import os
import random
import subprocess
import sys

LOCALES = {".": "C.UTF-8", ",": "de_DE.UTF-8"}
SHOWN_DIFFERENCES = 10


def case_texts(path):
    with open(path, encoding="utf-8", newline="\n") as cases:
        return [line.split("\t")[1] for line in cases if not line.startswith("#")]


def million_texts():
    # The generator of the million texts' guard, kept identical to it.
    r = random.Random(1)
    return [f"{r.random():.{r.randint(2, 17)}f}" for _ in range(1000000)]


def run(program, texts, locale):
    env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": locale}
    stdin = "".join(text + "\n" for text in texts).encode("utf-8")
    done = subprocess.run([program], input=stdin, capture_output=True, env=env, check=False)
    return done.returncode, done.stdout, done.stderr


def shorten(text):
    return text if len(text) <= 80 else f"{text[:40]}…{text[-30:]} ({len(text)} characters)"


def compare(name, linux, windows, texts, locale):
    """Prints what differs; True when both printed the same bytes and ended alike."""
    linux_status, linux_out, linux_err = run(linux, texts, locale)
    windows_status, windows_out, windows_err = run(windows, texts, locale)
    digest = hashlib.sha256(linux_out).hexdigest()[:16]
    print(f"{name} under {locale}: {len(texts)} texts, Linux status {linux_status} "
          f"(output sha256 {digest}…), Windows status {windows_status}")
    same = True
    if (windows_status, windows_err) != (linux_status, linux_err):
        print(f"  standard error: Linux {linux_err!r}, Windows {windows_err!r}")
        same = False
    if windows_out != linux_out:
        same = False
        linux_lines = linux_out.decode("utf-8", "replace").split("\n")
        windows_lines = windows_out.decode("utf-8", "replace").split("\n")
        if len(linux_lines) != len(windows_lines):
            print(f"  {len(linux_lines)} lines from Linux, {len(windows_lines)} from Windows")
        differences = [(t, a, b) for t, a, b in zip(texts, linux_lines, windows_lines) if a != b]
        for text, a, b in differences[:SHOWN_DIFFERENCES]:
            print(f"  {shorten(text)!r}: Linux {a!r}, Windows {b!r}")
        print(f"  {len(differences)} lines differ")
    return same


def main():
    if len(sys.argv) != 5 or sys.argv[3] not in ("--cases", "--million"):
        print(__doc__)
        return 2
    linux, windows = sys.argv[1], sys.argv[2]
    texts = case_texts(sys.argv[4]) if sys.argv[3] == "--cases" else million_texts()
    same = True
    for sep, locale in LOCALES.items():
        if sys.argv[3] == "--million":
            in_locale = [text.replace(".", sep) for text in texts]
        else:
            in_locale = texts
        same = compare(sys.argv[3][2:], linux, windows, in_locale, locale) and same
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
