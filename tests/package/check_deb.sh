#!/usr/bin/env bash
# Builds the Debian package with CPack into a directory of its own and checks it as a user and a
# packager would meet it: its files and control fields, lintian, the programs unpacked from it and
# their hardening, and apt resolving its dependencies. Nothing is installed on the machine.
# PACKAGE is normq, or normq-cli for a build without the window; ARCHITECTURE Debian's name of the
# build's (this machine's, since the programs are run).
#
# Usage: check_deb.sh BUILD_DIR VERSION PACKAGE ARCHITECTURE
set -euo pipefail

fail() {
    echo "check_deb: $*" >&2
    exit 1
}

[ $# -eq 4 ] || fail "usage: check_deb.sh BUILD_DIR VERSION PACKAGE ARCHITECTURE"
build=$(realpath "$1")
version=$2
package=$3
architecture=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/${package}_${version}_${architecture}.deb
[ -f "$deb" ] || fail "no $(basename "$deb") (cpack made: $(ls "$work"))"

# Exactly these files, none left out and none of the build's own.
expected=(
    ./usr/bin/normq-cli
    "./usr/share/doc/$package/changelog.gz"
    "./usr/share/doc/$package/copyright"
    ./usr/share/man/man1/normq-cli.1.gz
)
programs=(normq-cli)
if [ "$package" = normq ]; then
    expected+=(
        ./usr/bin/normq
        ./usr/share/applications/io.github.normq.Normq.desktop
        ./usr/share/icons/hicolor/scalable/apps/io.github.normq.Normq.svg
        ./usr/share/man/man1/normq.1.gz
        ./usr/share/metainfo/io.github.normq.Normq.metainfo.xml
    )
    programs+=(normq)
fi
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[ "$files" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
    fail "the package holds:"$'\n'"$files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
if [ "$package" = normq ]; then
    for dependency in libqt6widgets6 'fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk'; do
        [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
    done
else
    [[ "$depends" != *qt6* ]] || fail "normq-cli alone depends on Qt: $depends"
    [ "$(field Conflicts)" = normq ] || fail "Conflicts: $(field Conflicts)"
fi

# No error and no warning.
report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian says:"$'\n'"$report"

dpkg-deb -x "$deb" "$work/root"
cli=$work/root/usr/bin/normq-cli
answer=$(LC_ALL=C.UTF-8 "$cli" 0.975) || fail "the unpacked normq-cli failed"
[ "$answer" = 1.95996398 ] || fail "the unpacked normq-cli 0.975 says '$answer'"
[ "$("$cli" --version | head -n 1)" = "normq-cli (normq) $version" ] ||
    fail "the unpacked normq-cli --version says '$("$cli" --version | head -n 1)'"

# Debian's hardening in both programs. The control-flow property reaches a program only where the
# C library's start files carry it as well, and Debian 12's do not: there hardening-check leaves
# that line out, and the build's own unstripped programs must begin main with endbr64 instead,
# which shows that their code was compiled with -fcf-protection.
skip=()
if ! readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
    skip=(--nocfprotection)
    for program in "${programs[@]}"; do
        objdump -d --no-show-raw-insn --disassemble=main "$build/bin/$program" |
            grep -A1 '<main>:' | grep -q endbr64 ||
            fail "$program was not compiled with -fcf-protection: main does not begin with endbr64"
    done
fi
# Fortify: hardening-check judges it by the fortified calls a program makes, and a program whose
# every call the compiler could prove safe makes none. The build's own compile lines must carry the
# flag instead, every one of the product's sources.
unfortified=$(python3 -c '
import json, sys
for c in json.load(open(sys.argv[1])):
    if "/tests/" not in c["file"] and "_FORTIFY_SOURCE" not in c["command"]:
        print(c["file"])' "$build/compile_commands.json")
[ -z "$unfortified" ] || fail "compiled without _FORTIFY_SOURCE:"$'\n'"$unfortified"
skip+=(--nofortify)
report=$(hardening-check "${skip[@]}" "${programs[@]/#/$work/root/usr/bin/}" 2>&1) ||
    fail "hardening-check says:"$'\n'"$report"

# apt resolves the dependencies against its package lists and what is installed; without lists it
# can only use the installed packages.
if ! simulation=$(apt-get install --simulate "$deb" 2>&1); then
    echo "$simulation" >&2
    if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        fail "apt has no package lists to resolve the dependencies from: run apt-get update"
    fi
    fail "apt cannot install the package"
fi
grep -q "^Inst $package (${version//./\\.} " <<<"$simulation" ||
    fail "apt would not install $package $version:"$'\n'"$simulation"
echo "$(basename "$deb"): files, fields, lintian, the unpacked programs, their hardening" \
    "and apt all hold"
