#!/usr/bin/env python3
"""The decimal conversion's cost per shape of text, on Linux and under Wine.

For each shape, a file of such texts and a file of as many bytes per line whose texts convert
trivially ("0.5" and spaces). normq_conversion_bench reads each file into memory and times, inside
the process, in the thread's processor time, one scanner reading every line as normq-cli does (best
of RUNS runs); the conversion's
cost is the first file's time less the second's, on Linux and with the Windows build under Wine,
and their ratio. Then the same two files through the whole normq-cli and normq-cli.exe (best of
three, wall time, so only as steady as the machine is quiet), and both on an empty input: what
reading, answering and starting cost on each.

    python3 bench/conversion.py BUILD_DIR WINDOWS_DIR [RUNS]

WINDOWS_DIR is the Windows build; its Wine prefix must be started (wine_run.sh PREFIX --start,
as bench/run.sh does).
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

rng = random.Random(20261215)


def digits(n):
    return "".join(rng.choice("0123456789") for _ in range(n))


# name, lines, one text per line (made afresh for each line), passes per timed run
SHAPES = [
    ("short (1-12 digits)", 300_000, lambda: "0." + digits(rng.randint(1, 12)), 10),
    ("25 digits", 300_000, lambda: "0." + digits(25), 10),
    ("3,000 digits", 20_000, lambda: "0." + digits(3000), 30),
    ("0. + 4,950 nines", 10_000, lambda: "0." + "9" * 4950, 30),
    ("12,000 digits", 5_000, lambda: "0." + digits(12000), 30),
]


def in_process(command, path, runs, repeats):
    out = subprocess.run(command + [path, str(runs), str(repeats)], capture_output=True, text=True,
                         check=True)
    return float(out.stdout.split()[0])


def whole(command, path, runs=3):
    best = None
    for _ in range(runs):
        with open(path, "rb") as texts:
            start = time.monotonic()
            subprocess.run(command, stdin=texts, stdout=subprocess.DEVNULL,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
            seconds = time.monotonic() - start
        best = seconds if best is None else min(best, seconds)
    return best


def main():
    build, windows = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    cache = open(os.path.join(windows, "CMakeCache.txt")).read()
    prefix = re.search(r"^NORMQ_WINEPREFIX:PATH=(.*)$", cache, re.M)[1]
    here = os.path.dirname(os.path.abspath(__file__))
    wine = [os.path.join(here, "..", "tests", "windows", "wine_run.sh"), prefix]
    bench = {"Linux": [os.path.join(build, "bin", "normq_conversion_bench")],
             "Wine": wine + [os.path.join(windows, "bin", "normq_conversion_bench.exe")]}
    cli = {"Linux": [os.path.join(build, "bin", "normq-cli")],
           "Wine": wine + [os.path.join(windows, "bin", "normq-cli.exe")]}

    print("The conversion alone, timed in the process: texts less trivial texts of as many bytes")
    print(f"{'shape':<22}{'lines':>9}{'Linux s':>10}{'Wine s':>10}{'Wine/Linux':>12}")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name, count, text, repeats in SHAPES:
            lines = [text() for _ in range(count)]
            shaped = os.path.join(folder, "shaped-%d.txt" % len(rows))
            trivial = os.path.join(folder, "trivial-%d.txt" % len(rows))
            with open(shaped, "w") as out:
                out.write("\n".join(lines) + "\n")
            with open(trivial, "w") as out:
                out.write("\n".join("0.5".ljust(len(line)) for line in lines) + "\n")
            cost = {system: in_process(command, shaped, runs, repeats) -
                    in_process(command, trivial, runs, repeats)
                    for system, command in bench.items()}
            print(f"{name:<22}{count:>9,}{cost['Linux']:>10.3f}{cost['Wine']:>10.3f}"
                  f"{cost['Wine'] / cost['Linux']:>11.2f}x", flush=True)
            rows.append((name, count, shaped, trivial))

        print()
        print("The whole program, best of three: the texts, the trivial texts (reading and answering)")
        print(f"{'shape':<22}{'Linux s':>10}{'Wine s':>10}{'trivial: Linux s':>18}{'Wine s':>10}")
        for name, count, shaped, trivial in rows:
            t = {system: (whole(command, shaped), whole(command, trivial))
                 for system, command in cli.items()}
            print(f"{name:<22}{t['Linux'][0]:>10.2f}{t['Wine'][0]:>10.2f}"
                  f"{t['Linux'][1]:>18.2f}{t['Wine'][1]:>10.2f}", flush=True)
        empty = os.path.join(folder, "empty.txt")
        open(empty, "w").close()
        print(f"{'an empty input':<22}{whole(cli['Linux'], empty):>10.2f}"
              f"{whole(cli['Wine'], empty):>10.2f}")


if __name__ == "__main__":
    main()
