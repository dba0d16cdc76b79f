#!/usr/bin/env bash
# Renders each compressed manual page as man(1) and groff do, with every warning on, and fails on
# any message: the way lintian reads them, plus the NAME line that apropos and whatis index.
#
# Usage: check_pages.sh PAGE.1.gz...
set -euo pipefail

fail() {
    echo "check_pages: $*" >&2
    exit 1
}

export LC_ALL=C.UTF-8 MANWIDTH=80
for page in "$@"; do
    name=$(basename "$page" .1.gz)
    ! zgrep -n '@[A-Z_]*@' "$page" || fail "$name: a placeholder was left unfilled"
    messages=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$messages" ] || fail "$name: man says: $messages"
    messages=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1)
    [ -z "$messages" ] || fail "$name: groff says: $messages"
    whatis=$(lexgrog "$page") || fail "$name: no NAME line that whatis can read"
    [[ "$whatis" == *"\"$name - "* ]] || fail "$name: NAME line reads $whatis"
    # What a reader sees: the page's own name and its sections, rendered without a font warning.
    text=$(man -l -Tutf8 "$page" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION 'ACCEPTED TEXT' 'DECIMAL SEPARATOR' OUTPUT \
        ACCURACY 'EXIT STATUS' EXAMPLES; do
        grep -qx "$section" <<<"$text" || fail "$name: no section $section"
    done
    echo "$name(1): renders cleanly"
done
