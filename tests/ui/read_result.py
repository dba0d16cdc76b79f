# Reads the window's result line over AT-SPI: the label whose name starts with "     z = ".
"""Usage: /usr/bin/python3 read_result.py APP_NAME TIMEOUT_SECONDS [EXPECTED]

Prints the result line of the named application once it appears, and checks on the way that the
entry is exposed under its accessible name "p". With EXPECTED it waits until the line reads that,
since a later calculation replaces an earlier line, and prints the last line seen. Exits 1 when
nothing appears in time.
"""
import sys
import time

import pyatspi

PREFIX = "     z = "


def walk(accessible, depth=0):
    """Yields the accessible and everything below it (the window is small: no depth limit)."""
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_result(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != app_name:
            continue
        nodes = list(walk(app))
        entries = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == "p"]
        labels = [n for n in nodes
                  if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(PREFIX)]
        if entries and labels:
            return labels[0].name
    return None


def main():
    app_name, timeout = sys.argv[1], float(sys.argv[2])
    expected = sys.argv[3] if len(sys.argv) > 3 else None
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        try:
            result = find_result(app_name)
        except Exception:  # the tree changes while it is read; read it again
            result = None
        seen = result if result is not None else seen
        if result is not None and expected in (None, result):
            break
        time.sleep(0.2)
    if seen is None:
        print("no result line from %s over AT-SPI" % app_name, file=sys.stderr)
        return 1
    print(seen)
    return 0


if __name__ == "__main__":
    sys.exit(main())
