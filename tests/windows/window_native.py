#!/usr/bin/env python3
"""normq.exe on a Windows desktop, driven by window_driver.exe as under Wine, without the
screenshots: the driver's "screenshot" requests are answered at once.

    window_native.py NORMQ.EXE WINDOW_DRIVER.EXE
"""

import subprocess
import sys


def main(normq, driver):
    window = subprocess.Popen([normq])
    driving = subprocess.Popen([driver], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True, encoding="utf-8", errors="replace")
    for line in driving.stdout:
        print(line, end="", flush=True)
        if line.startswith("screenshot"):
            driving.stdin.write("\n")
            driving.stdin.flush()
    driver_status = driving.wait(timeout=120)
    try:
        window_status = window.wait(timeout=60)
    except subprocess.TimeoutExpired:
        window.kill()
        window_status = "still running"
    print(f"driver: {driver_status}, normq.exe: {window_status}")
    return 0 if driver_status == 0 and window_status == 0 else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
