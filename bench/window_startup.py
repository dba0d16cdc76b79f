#!/usr/bin/env python3
"""Time from launch to a mapped window, and VmRSS once mapped, for the window against a bare
Qt Widgets window with the same widgets, alternating the two on one Xvfb; medians of N runs.

Usage: window_startup.py WINDOW_BINARY BARE_BINARY [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

POLL_SECONDS = 0.002
TIMEOUT_SECONDS = 20


def mapped(display, pid):
    # xdotool prints the ids of viewable windows that belong to the process; none yet: exit 1.
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env={**os.environ, "DISPLAY": display}, capture_output=True)
    return found.returncode == 0 and found.stdout.strip() != b""


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def launch_once(display, binary):
    env = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "LANG": "ja_JP.UTF-8"}
    start = time.perf_counter()
    process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while not mapped(display, process.pid):
            if process.poll() is not None or time.perf_counter() - start > TIMEOUT_SECONDS:
                raise RuntimeError(f"{binary} never mapped a window")
            time.sleep(POLL_SECONDS)
        elapsed = time.perf_counter() - start
        time.sleep(0.2)  # let the first paint settle before reading the memory
        return elapsed, vm_rss_kib(process.pid)
    finally:
        process.terminate()
        process.wait()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    window, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    if not os.path.exists(window):
        print(f"window benchmark skipped: {window} does not exist (the window is not built yet)")
        return
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"window benchmark needs {tool} (make deps installs it)")
    display = ":57"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The server is ready once a client can ask it for the screen's size.
        deadline = time.perf_counter() + TIMEOUT_SECONDS
        while subprocess.run(["xdotool", "getdisplaygeometry"], env={**os.environ, "DISPLAY": display},
                             capture_output=True).returncode != 0:
            if time.perf_counter() > deadline:
                sys.exit("Xvfb did not start")
            time.sleep(0.05)
        results = {window: [], bare: []}
        launch_once(display, bare)  # warm the caches of the files both load
        for _ in range(runs):
            for binary in (window, bare):
                results[binary].append(launch_once(display, binary))
    finally:
        xvfb.terminate()
        xvfb.wait()
    t_window = statistics.median(r[0] for r in results[window])
    t_bare = statistics.median(r[0] for r in results[bare])
    m_window = statistics.median(r[1] for r in results[window])
    m_bare = statistics.median(r[1] for r in results[bare])
    print(f"medians of {runs} runs (mapped window, VmRSS once mapped)")
    print(f"  window: {t_window * 1000:7.1f} ms  {m_window / 1024:6.1f} MiB")
    print(f"  bare:   {t_bare * 1000:7.1f} ms  {m_bare / 1024:6.1f} MiB")
    print(f"  ratio:  {t_window / t_bare:7.2f} x   {m_window / m_bare:6.2f} x   (targets 1.2 x)")


if __name__ == "__main__":
    main()
