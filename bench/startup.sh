#!/usr/bin/env bash
# One call's cost: CALLS calls of `PROGRAM 0.975` in a shell loop for each program, side by side
# in ROUNDS rounds, in each locale; the median round per call and its ratio to the bare C program.
# Usage: startup.sh BARE_C BARE_CXX NORMQ_CLI [CALLS] [ROUNDS]
set -euo pipefail
bare_c=$1 bare_cxx=$2 cli=$3 calls=${4:-200} rounds=${5:-7}

# Microseconds per call over `calls` calls of the program, in `locale` (the variable is given to
# the calls alone: the shell itself would warn where the C library lacks the locale).
per_call() {
    local start end
    start=$(date +%s%N)
    if [ "$locale" = unset ]; then
        for ((i = 0; i < calls; ++i)); do "$1" 0.975 > /dev/null; done
    else
        for ((i = 0; i < calls; ++i)); do LC_ALL=$locale "$1" 0.975 > /dev/null; done
    fi
    end=$(date +%s%N)
    echo $(((end - start) / calls / 1000))
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

unset LC_ALL LC_NUMERIC LANG
for locale in unset C en_US.UTF-8 ja_JP.UTF-8; do
    c=() cxx=() normq=()
    for ((round = 0; round < rounds; ++round)); do
        c+=("$(per_call "$bare_c")")
        cxx+=("$(per_call "$bare_cxx")")
        normq+=("$(per_call "$cli")")
    done
    python3 - "$locale" "$(median "${c[@]}")" "$(median "${cxx[@]}")" "$(median "${normq[@]}")" <<'PY'
import sys
locale, c, cxx, normq = sys.argv[1], *map(int, sys.argv[2:])
print(f"{locale:12} bare C {c} µs, bare C++ {cxx} µs ({cxx / c:.2f}×), "
      f"normq-cli {normq} µs ({normq / c:.2f}×)")
PY
done
