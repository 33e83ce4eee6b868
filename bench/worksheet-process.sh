#!/usr/bin/env bash
# Measures lumo-worksheet as a whole process, several runs a case, with /usr/bin/time -v for wall time, CPU time and
# peak memory.
#   bench/worksheet-process.sh [build folder] [MODEL:KIND:COUNT ...]
# MODEL is words (COUNT words, comma-separated on one line) or polyphonic (COUNT lines of two or three example
# words); the words are common 2-4 character words picked with a fixed seed. Without cases: words:2:1000.
# RUNS (default 10) sets the runs per case. A worksheet takes at most 32,766 words (one table row each, Word's
# limit of 32,767 rows): longer lists are refused with a message and a non-zero exit, and that is measured too.
set -euo pipefail
build=${1:-build}
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(words:2:1000)
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/worksheet-input.sh"

runs=${RUNS:-10}
for item in "${cases[@]}"; do
    IFS=: read -r model kind count <<< "$item"
    make_input "$model" "$count" > "$work/input.txt"
    echo "== $model, kind $kind, $count $([ "$model" = words ] && echo words || echo lines)," \
         "input $(( $(stat -c %s "$work/input.txt") / 1024 )) KB"
    : > "$work/walls"
    for ((r = 1; r <= runs; r++)); do
        rm -f "$work/out.docx"
        status=0
        LUMO_NO_OPEN=1 /usr/bin/time -v "$tool" --model "$model" --kind "$kind" --input "$work/input.txt" \
            --output "$work/out.docx" 2> "$work/time.txt" || status=$?
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
        user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
        sys=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
        rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        if [ "$status" -eq 0 ]; then
            outcome="docx $(( $(stat -c %s "$work/out.docx") / 1024 )) KB"
        else
            outcome="exit $status: $(grep -m1 '^lumo-worksheet' "$work/time.txt" || true)"
        fi
        echo "run $r: wall $wall, user $user s, system $sys s, peak RSS $((rss / 1024)) MB ($rss kB), $outcome"
        echo "${wall#0:}" >> "$work/walls"
    done
    echo "median wall: $(sort -n "$work/walls" | sed -n "$(( (runs + 1) / 2 ))p") s over $runs runs"
done
