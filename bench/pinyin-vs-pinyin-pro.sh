#!/usr/bin/env bash
# Times lumo-pinyin against its two peers, pinyin-pro (npm, default options) and @napi-rs/pinyin (npm, a
# native addon, with its phrase segmentation), on the same 200,000 dictionary words of 2-4 characters,
# each run a whole process reading the words on standard input and printing one reading a line. Runs the
# three in turn (A B C A B C ...) so that a busy machine slows all alike, and prints each one's median
# wall time and CPU time (user + system), its peak memory, the ratio of the medians, and the median of the
# ratios taken within each round.
#   bench/pinyin-vs-pinyin-pro.sh [build folder] [runs]
# Needs node and npm, and /usr/bin/time (Debian package 'time'); the pinned npm packages are installed here
# when missing: pinyin-pro with the data sets (data/package.json), @napi-rs/pinyin in bench/peers. The
# latter's lock holds only the native parts that could be fetched where it was made (Linux), which npm ci
# refuses; npm install takes the same pinned versions and checks the same checksums. The word list is made by
# bench/pinyin-words.mjs with a fixed seed, so every run of this script times the same words.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${2:-7}
tool="$build/app/lumo-pinyin"
[ -x "$tool" ] || { echo "no $tool: build the lumo-pinyin target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }
command -v node > /dev/null && command -v npm > /dev/null || { echo "needs node and npm" >&2; exit 1; }
[ -d "$here/../data/node_modules/pinyin-pro" ] || (cd "$here/../data" && npm ci --ignore-scripts --no-audit --no-fund)
[ -d "$here/peers/node_modules/@napi-rs/pinyin" ] ||
    (cd "$here/peers" && npm install --ignore-scripts --no-audit --no-fund)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
words="$work/words.txt"
node "$here/pinyin-words.mjs" > "$words"
echo "words: $(wc -l < "$words") lines, $(wc -c < "$words") bytes"

# One run: wall seconds and CPU seconds (user + system), appended to FILE; the readings go to OUT. Timed
# by bash to the millisecond: a run of lumo-pinyin takes less than a tenth of a second, which the
# hundredths of /usr/bin/time cut too coarsely.
TIMEFORMAT='%3R %3U %3S'
measure() {
    local file=$1 out=$2
    shift 2
    { time "$@" < "$words" > "$out" 2>&3; } 3>&2 2> "$work/one"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/one" >> "$file"
}
# Peak memory (kilobytes) of one run, appended to FILE.
peak() {
    local file=$1
    shift
    /usr/bin/time -f '%M' -o "$work/one" "$@" < "$words" > /dev/null
    cat "$work/one" >> "$file"
}

# A run of each first, not counted: it reads the programs and the data into the page cache, and gives
# the peak memory.
peak "$work/lumo.peak" "$tool"
peak "$work/pro.peak" node "$here/pinyin-pro-lines.mjs"
peak "$work/napi.peak" node "$here/napi-pinyin-lines.mjs"
for _ in $(seq "$runs"); do
    measure "$work/lumo" "$work/lumo.out" "$tool"
    measure "$work/pro" "$work/pro.out" node "$here/pinyin-pro-lines.mjs"
    measure "$work/napi" "$work/napi.out" node "$here/napi-pinyin-lines.mjs"
done
for out in lumo pro napi; do
    [ "$(wc -l < "$work/$out.out")" = "$(wc -l < "$words")" ] || { echo "$out: wrong line count" >&2; exit 1; }
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
report() {
    printf '%-16s wall %6.3f s   cpu %6.3f s   peak %6.1f MB\n' "$1" "$(column "$2" 1)" "$(column "$2" 2)" \
        "$(column "$2.peak" 1 | awk '{ print $1 / 1024 }')"
}
# The ratio of a peer's time to lumo-pinyin's within each round, column c (1 wall, 2 CPU), median over rounds.
pairRatio() { paste -d ' ' "$1" "$work/lumo" | awk -v c="$2" '{ print $c / $(c + 2) }' | median; }
echo "medians of $runs runs each, in turn:"
report lumo-pinyin "$work/lumo"
report pinyin-pro "$work/pro"
report @napi-rs/pinyin "$work/napi"
for peer in pro napi; do
    name=$([ "$peer" = pro ] && echo pinyin-pro || echo @napi-rs/pinyin)
    awk -v name="$name" -v lw="$(column "$work/lumo" 1)" -v pw="$(column "$work/$peer" 1)" \
        -v lc="$(column "$work/lumo" 2)" -v pc="$(column "$work/$peer" 2)" \
        -v rw="$(pairRatio "$work/$peer" 1)" -v rc="$(pairRatio "$work/$peer" 2)" \
        'BEGIN { printf "lumo-pinyin against %s: %.1fx by wall time, %.1fx by CPU time (medians); per round %.1fx by wall, %.1fx by CPU\n", name, pw / lw, pc / lc, rw, rc }'
done
