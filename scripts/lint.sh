#!/usr/bin/env bash
# Static checks over our own sources: the generated files against their generators, clang-format
# (check mode), clang-tidy, cppcheck, and the CI workflow against GitHub's schema
# (action-validator, through npm). Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t units < <(git ls-files '*.cpp')

echo "== layers"
python3 scripts/check_layers.py

echo "== generated files"
python3 scripts/check_generated.py

echo "== clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
# Only the translation units in the compile database (the fuzz targets are built by clang alone).
printf '%s\n' "${units[@]}" |
    while read -r unit; do
        if grep -q "\"file\": \"$PWD/$unit\"" "$BUILD_DIR/compile_commands.json"; then
            echo "$unit"
        fi
    done |
    xargs -P "$JOBS" -n 4 clang-tidy -p "$BUILD_DIR" --quiet

echo "== cppcheck"
# The Windows build's own files are a program apart: the window there has the Linux window's names
# (TApplication, TForm1), as the system's own did, so each set is checked on its own. Debian 12's
# cppcheck stops with an internal error at a user-defined floating literal (the exact `_x`
# constants): those files are left to clang-tidy and the compilers rather than failing the run.
windows_only='^(windows|tests/windows)/|_windows\.cpp$'
mapfile -t linux_units < <(printf '%s\n' "${units[@]}" | grep -Ev "$windows_only")
mapfile -t windows_units < <(printf '%s\n' "${units[@]}" | grep -E "$windows_only")
cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++17 \
    --library=googletest --library=qt --library=boost --inline-suppr \
    --suppress=missingIncludeSystem --suppress=cppcheckError -I . "${linux_units[@]}"
cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++17 \
    --library=googletest --library=windows --inline-suppr \
    --suppress=missingIncludeSystem --suppress=cppcheckError -I . "${windows_units[@]}"
echo "== workflows"
# A pinned version, fetched by npx from npm's registry at its first run and cached after.
action_validator=@action-validator/cli@0.6.0
command -v npx >/dev/null || bash scripts/install-deps.sh npm
for workflow in .github/workflows/*.yml; do
    npx --yes "$action_validator" "$workflow"
done
echo "lint: clean"
