#!/usr/bin/env bash
# Builds the Debian package twice with `make package`, from two checkouts of the tree's commit at
# different paths whose files were checked out a day apart, and checks that the two packages are
# the same byte for byte; names the members that differ when they are not. The checkouts hold the
# tree's files as they stand, committed or not; the Makefile takes SOURCE_DATE_EPOCH from their
# last commit. The tests are not built: they are not in the package.
#
# Usage: reproducible.sh SOURCE_DIR VERSION
set -euo pipefail

fail() {
    echo "reproducible: $*" >&2
    exit 1
}

[ $# -eq 2 ] || fail "usage: reproducible.sh SOURCE_DIR VERSION"
src=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now=$(date +%s)
head=$(git -C "$src" rev-parse HEAD) || fail "$src is not a git checkout"
copies=("$work/a/normq" "$work/another-place/src/normq-$version")
for i in 0 1; do
    copy=${copies[$i]}
    # A checkout of the same commit, so that the Makefile takes the same SOURCE_DATE_EPOCH from
    # it, with every file git knows or would add laid over it, none that it ignores (builds).
    git clone --quiet --shared --no-checkout "$src" "$copy"
    git -C "$copy" checkout --quiet --detach "$head"
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        (cd "$src" && xargs -0 cp --parents --no-dereference -t "$copy")
    find "$copy" -path "$copy/.git" -prune -o -exec touch -h -d "@$((now - 86400 * i))" {} +
    # A make of its own: not the options of a make that runs this test (make test BUILD_DIR=...)
    # nor the SOURCE_DATE_EPOCH that it exported.
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u SOURCE_DATE_EPOCH make -C "$copy" package \
        BUILD_DIR=build JOBS=2 CMAKE_FLAGS=-DBUILD_TESTING=OFF >"$work/make-$i.log" 2>&1 ||
        { tail -n 30 "$work/make-$i.log" >&2; fail "make package failed in $copy"; }
done

deb=normq_${version}_$(dpkg --print-architecture).deb
debs=("${copies[0]}/build/$deb" "${copies[1]}/build/$deb")
if cmp -s "${debs[0]}" "${debs[1]}"; then
    echo "$deb: the same bytes from ${copies[0]} and" \
        "${copies[1]}"
    exit 0
fi

# Which parts differ: the ar members, then the files inside the control and data archives.
for i in 0 1; do
    mkdir -p "$work/x$i/control" "$work/x$i/data"
    (cd "$work/x$i" && ar x "${debs[$i]}")
    ar tvO "${debs[$i]}" >"$work/x$i/members"
    dpkg-deb --ctrl-tarfile "${debs[$i]}" | tar -tv --full-time >"$work/x$i/control.list"
    dpkg-deb --fsys-tarfile "${debs[$i]}" | tar -tv --full-time >"$work/x$i/data.list"
    dpkg-deb -e "${debs[$i]}" "$work/x$i/control"
    dpkg-deb -x "${debs[$i]}" "$work/x$i/data"
done
for list in members control.list data.list; do
    diff "$work/x0/$list" "$work/x1/$list" >&2 || true
done
diff -rq "$work/x0/control" "$work/x1/control" >&2 || true
diff -rq "$work/x0/data" "$work/x1/data" >&2 || true
fail "the two packages differ"
