#!/usr/bin/env python3
"""Times normq-cli on one line of digits, "0." and then N ones (default 200,000,000), streamed
through a pipe (whose reads bring at most 64 KiB) and, for comparison, read from a file; prints
the wall time and peak resident memory of each.

    python3 bench/long_line.py build/bin/normq-cli [N]
"""
import os
import subprocess
import sys
import tempfile
import time

BLOCK = 1 << 20


def run(cli, stdin, feed=None):
    start = time.monotonic()
    child = subprocess.Popen([cli], stdin=stdin, stdout=subprocess.DEVNULL)
    if feed is not None:
        feed(child.stdin)
        child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    return seconds, usage.ru_maxrss / 1024, os.waitstatus_to_exitcode(status)


def main():
    cli = sys.argv[1]
    ones = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000_000
    block = b"1" * BLOCK

    def feed(pipe):
        pipe.write(b"0.")
        for _ in range(ones // BLOCK):
            pipe.write(block)
        pipe.write(b"1" * (ones % BLOCK) + b"\n")

    megabytes = (ones + 3) / 1e6
    seconds, peak, status = run(cli, subprocess.PIPE, feed)
    print(f"{megabytes:.0f} MB line through a pipe: {seconds:.2f} s, peak {peak:.1f} MiB, "
          f"status {status}")
    with tempfile.TemporaryFile() as line:
        feed(line)
        line.seek(0)
        seconds, peak, status = run(cli, line)
    print(f"{megabytes:.0f} MB line from a file:    {seconds:.2f} s, peak {peak:.1f} MiB, "
          f"status {status}")


if __name__ == "__main__":
    main()
