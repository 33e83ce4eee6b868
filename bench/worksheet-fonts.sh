#!/usr/bin/env bash
# The size and the cost of the faces a writing grid carries: 生字描红 (words, kind 4) of COUNT distinct characters
# (the first COUNT of GB2312's level 1, the common characters), written by lumo-worksheet as a whole process, RUNS
# times under /usr/bin/time -v; then the .docx's size and its embedded font parts.
#   bench/worksheet-fonts.sh [build folder] [COUNT]
set -euo pipefail
build=${1:-build}
count=${2:-1000}
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet and lumo-worksheet-pages targets first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/common-characters.py" "$count" > "$work/input.txt"

runs=${RUNS:-5}
: > "$work/runs"
for ((r = 1; r <= runs; r++)); do
    /usr/bin/time -v "$tool" --model words --kind 4 --input "$work/input.txt" --output "$work/sheet.docx" \
        2> "$work/time" > /dev/null
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = t[n] + (n > 1 ? t[n-1] * 60 : 0) }
                /User time/ { cpu += $2 } /System time/ { cpu += $2 }
                /Maximum resident set size/ { rss = $2 }
                END { printf "%.2f %.2f %d\n", wall, cpu, rss }' "$work/time" >> "$work/runs"
done
sort -n "$work/runs" | awk -v runs="$runs" -v count="$count" '
    { wall[NR] = $1; cpu[NR] = $2; rss[NR] = $3 }
    END { m = int((runs + 1) / 2)
          printf "生字描红, %d distinct characters, %d runs: median wall %.2f s, CPU %.2f s, peak RSS %.1f MB\n",
                 count, runs, wall[m], cpu[m], rss[m] / 1024 }'
echo ".docx: $(stat -c %s "$work/sheet.docx") bytes"
unzip -lv "$work/sheet.docx" | awk '/word\/fonts\// { printf "  %s: %d bytes, %d in the zip\n", $8, $1, $3 }'
