#!/usr/bin/env bash
# Feeds the same texts to two normq-cli programs, the build machine's own and another build's (a
# cross build's under qemu-user), and checks that they print the same bytes on both streams and
# end with the same status, in a point and in a comma locale.
#
# --cases: every text of the given tables of cases (tests/data/*_cases.tsv, the text in the second
# column), each in both locales, so that the refusals are compared too. --million: the first COUNT
# of the million texts that guard the answers (uniform in (0, 1), 2 to 17 decimals, seed 1), written
# with each locale's separator.
#
# Usage: compare_answers.sh --cases NATIVE_CLI OTHER_CLI CASES_TSV...
#        compare_answers.sh --million COUNT NATIVE_CLI OTHER_CLI
set -euo pipefail

fail() {
    echo "compare_answers: $*" >&2
    exit 1
}

usage="usage: compare_answers.sh --cases NATIVE OTHER TSV... | --million COUNT NATIVE OTHER"
[ $# -ge 3 ] || fail "$usage"
mode=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $mode in
--cases)
    [ $# -ge 3 ] || fail "$usage"
    native=$1 other=$2
    shift 2
    cat "$@" | grep -v '^#' | cut -f2 >"$work/texts"
    ;;
--million)
    [ $# -eq 3 ] || fail "$usage"
    count=$1 native=$2 other=$3
    [[ $count =~ ^[1-9][0-9]*$ && $count -le 1000000 ]] || fail "COUNT $count: 1 to 1000000"
    # The generator of the million texts' guard, kept identical to it.
    python3 -c '
import random, sys
r = random.Random(1)
for i in range(int(sys.argv[1])): print(f"{r.random():.{r.randint(2, 17)}f}")' "$count" \
        >"$work/texts"
    ;;
*) fail "$usage" ;;
esac

# Runs PROGRAM on TEXTS in LOCALE into PREFIX.out, PREFIX.err and PREFIX.status; prints seconds.
run() {
    local program=$1 texts=$2 locale=$3 prefix=$4 start status=0
    start=$(date +%s.%N)
    env -i PATH="$PATH" LC_ALL="$locale" "$program" <"$texts" >"$prefix.out" 2>"$prefix.err" ||
        status=$?
    echo "$status" >"$prefix.status"
    awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $start }"
}

differ=0
texts=$(wc -l <"$work/texts")
for locale_separator in 'C.UTF-8:.' 'de_DE.UTF-8:,'; do
    locale=${locale_separator%:*} separator=${locale_separator#*:}
    in_locale=$work/texts
    if [ "$mode" = --million ]; then
        in_locale=$work/texts-$locale
        tr . "$separator" <"$work/texts" >"$in_locale"
    fi
    native_time=$(run "$native" "$in_locale" "$locale" "$work/native")
    other_time=$(run "$other" "$in_locale" "$locale" "$work/other")
    echo "$texts texts under $locale: status $(cat "$work/native.status")," \
        "output sha256 $(sha256sum <"$work/native.out" | cut -c1-16)…;" \
        "native ${native_time}s, other ${other_time}s"
    for part in status err; do
        cmp -s "$work/native.$part" "$work/other.$part" ||
            { echo "  standard error or status differ: native $(cat "$work/native.status")" \
                "'$(head -c 200 "$work/native.err")', other $(cat "$work/other.status")" \
                "'$(head -c 200 "$work/other.err")'"; differ=1; break; }
    done
    if ! cmp -s "$work/native.out" "$work/other.out"; then
        differ=1
        echo "  $(diff "$work/native.out" "$work/other.out" | grep -c '^<' || true) lines differ;" \
            "the first:"
        paste -d '\t' "$in_locale" "$work/native.out" "$work/other.out" |
            awk -F '\t' '$2 != $3 { printf "  %.80s: native %s, other %s\n", $1, $2, $3 }' |
            head -n 10
    fi
done
[ "$differ" -eq 0 ] || fail "the answers differ"
echo "the same answers, byte for byte"
