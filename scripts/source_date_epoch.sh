#!/usr/bin/env bash
# Prints the SOURCE_DATE_EPOCH of this tree, the one time that its builds and packages carry: the
# time of the last commit, or outside a git checkout of its own (a release tarball) noon UTC on the
# release date in CMakeLists.txt, the time that the package's changelog gives too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)

if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    git -C "$root" log -1 --format=%ct
    exit 0
fi
date=$(sed -n 's/^set(NORMQ_RELEASE_DATE \([0-9-]*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$date" ] || { echo "source_date_epoch: no NORMQ_RELEASE_DATE in CMakeLists.txt" >&2; exit 1; }
date -u -d "$date 12:00" +%s
