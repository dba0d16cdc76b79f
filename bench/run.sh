#!/usr/bin/env bash
# make bench: the quantile and the command, the command-line program over a million texts, on
# one long line and for one call against bare C and C++ programs, the conversion per shape of
# text on Linux and under Wine (when the Windows build is there), and the window's start-up
# against a bare Qt window.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TEXTS=${TEXTS:-1000000}
RUNS=${RUNS:-15}

echo "== normq_bench"
"$BUILD_DIR/bin/normq_bench" --benchmark_min_time=0.5

echo "== normq-cli over $TEXTS typed texts"
texts="$BUILD_DIR/bench-texts.txt"
python3 bench/make_texts.py "$TEXTS" > "$texts"
start=$(date +%s.%N)
"$BUILD_DIR/bin/normq-cli" < "$texts" > /dev/null || [ $? -eq 1 ]  # 1: some texts refused
end=$(date +%s.%N)
python3 -c "s = $end - $start; print(f'{$TEXTS} lines in {s:.2f} s: {$TEXTS / s:,.0f} lines/s')"

echo "== normq-cli on one 200 MB line"
python3 bench/long_line.py "$BUILD_DIR/bin/normq-cli"

echo "== one call of normq-cli against a bare C program, in four locales"
bash bench/startup.sh "$BUILD_DIR/bin/bare_convert_c" "$BUILD_DIR/bin/bare_convert_cxx" \
    "$BUILD_DIR/bin/normq-cli"

WINDOWS_DIR=${WINDOWS_DIR:-build-windows}
if [ -f "$WINDOWS_DIR/CMakeCache.txt" ]; then
    echo "== the conversion per shape of text, Linux and Wine"
    cmake --build "$WINDOWS_DIR" --target normq_conversion_bench normq-cli
    prefix=$(sed -n 's/^NORMQ_WINEPREFIX:PATH=//p' "$WINDOWS_DIR/CMakeCache.txt")
    tests/windows/wine_run.sh "$prefix" --start
    python3 bench/conversion.py "$BUILD_DIR" "$WINDOWS_DIR"
    tests/windows/wine_run.sh "$prefix" --stop
fi

echo "== window start-up"
python3 bench/window_startup.py "$BUILD_DIR/bin/normq" "$BUILD_DIR/bin/bare_window" "$RUNS"
