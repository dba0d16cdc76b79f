#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for FUZZ_SECONDS, starting from the
# seed corpora in fuzz/corpus/. New inputs go to the build tree, never into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}

cmake -S . -B "$FUZZ_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DNORMQ_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DNORMQ_WERROR=ON
cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_calculate fuzz_format fuzz_soft_extended

export ASAN_OPTIONS=abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in fuzz_calculate fuzz_format fuzz_soft_extended; do
    work="$FUZZ_DIR/corpus/$target"
    artifacts="$FUZZ_DIR/artifacts/$target/"
    mkdir -p "$work" "$artifacts"
    # Texts within 1e-4932 of 1/2 or 1e-4940 of 1 need some 4,950 digits.
    max_len=4096
    [ "$target" = fuzz_calculate ] && max_len=5200
    echo "== $target for ${FUZZ_SECONDS}s"
    "$FUZZ_DIR/bin/$target" -max_total_time="$FUZZ_SECONDS" -max_len="$max_len" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "fuzz/corpus/$target"
done
