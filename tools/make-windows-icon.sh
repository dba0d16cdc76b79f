#!/usr/bin/env bash
# Renders desktop/io.github.normq.Normq.svg at the sizes Windows asks an executable's icon for
# (16 to 48 in lists and title bars, 64 and 256 in Explorer's larger views) and packs them into
# windows/normq.ico, which both programs and the installer show. Run it after changing the SVG
# and commit the result; the build only reads the .ico, so it needs neither tool.
# Needs: rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
svg=$here/../desktop/io.github.normq.Normq.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

small=()
for size in 16 24 32 48 64; do
    rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$svg"
    small+=("$work/$size.png")
done
rsvg-convert -w 256 -h 256 -o "$work/256.png" "$svg"
# The 256-pixel image stays PNG inside the .ico, as Windows Vista and later read it; the smaller
# ones become 32-bit bitmaps, which every Windows reads.
icotool --create --output="$here/../windows/normq.ico" "${small[@]}" --raw="$work/256.png"
