#!/usr/bin/env bash
# 生字描红 with the stroke order: COUNT distinct characters (the first COUNT of GB2312's level 1) as a .docx by
# lumo-worksheet and as Lumo's PDF by lumo-worksheet-pages, each a whole process RUNS times under /usr/bin/time -v:
# the median wall and CPU time, the peak memory, and the files' sizes (the .docx's document part, unpacked and in
# the zip, beside its fonts).
#   bench/stroke-sheets.sh [build folder] [COUNT] [COPIES]
set -euo pipefail
build=${1:-build}
count=${2:-1000}
copies=${3:-3}
for tool in lumo-worksheet lumo-worksheet-pages; do
    [ -x "$build/app/$tool" ] || { echo "no $build/app/$tool: build the lumo-worksheet and lumo-worksheet-pages targets" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/common-characters.py" "$count" > "$work/input.txt"

runs=${RUNS:-5}
for format in docx pdf; do
    tool="$build/app/lumo-worksheet"
    [ "$format" = pdf ] && tool="$build/app/lumo-worksheet-pages"
    : > "$work/runs"
    for ((r = 1; r <= runs; r++)); do
        /usr/bin/time -v "$tool" --model words --kind 4 --copies "$copies" --input "$work/input.txt" \
            --output "$work/sheet.$format" 2> "$work/time" > /dev/null
        awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = t[n] + (n > 1 ? t[n-1] * 60 : 0) }
                    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
                    /Maximum resident set size/ { rss = $2 }
                    END { printf "%.2f %.2f %d\n", wall, cpu, rss }' "$work/time" >> "$work/runs"
    done
    sort -n "$work/runs" | awk -v runs="$runs" -v count="$count" -v format="$format" -v copies="$copies" '
        { wall[NR] = $1; cpu[NR] = $2; rss[NR] = $3 }
        END { m = int((runs + 1) / 2)
              printf "%s: 生字描红, %d characters, %d copies, %d runs: median wall %.2f s, CPU %.2f s, peak RSS %.1f MB\n",
                     format, count, copies, runs, wall[m], cpu[m], rss[m] / 1024 }'
    echo "  $(stat -c %s "$work/sheet.$format") bytes"
done
echo "PDF pages: $(pdfinfo "$work/sheet.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
unzip -lv "$work/sheet.docx" | awk '/word\/(document\.xml|fonts\/)/ { printf "  %s: %d bytes, %d in the zip\n", $8, $1, $3 }'
