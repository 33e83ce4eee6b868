#!/usr/bin/env bash
# Lumo's own PDF against the office-suite route, each a whole process, with /usr/bin/time -v:
#   1. the 1,000-word review sheet (words, kind 2): `lumo-worksheet --output X.pdf` against
#      `lumo-worksheet --output X.docx` followed by `soffice --headless --convert-to pdf` (goal: at least 50 times
#      faster, by wall time);
#   2. the PDF of 10,000 polyphonic lines (review sheet, kind 1) (goal: within 2 s and 200 MB peak memory).
#   3. the 看拼音写词语 writing-grid PDF of 1,000 words (words, kind 3) (goal: within 0.3 s).
#   bench/worksheet-pdf.sh [build folder]
# RUNS (default 5) runs of each Lumo case, SOFFICE_RUNS (default 3) of the office route; medians are printed.
# The office route needs LibreOffice (libreoffice-writer-nogui); without it only the Lumo figures are given.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/worksheet-input.sh"

# time_run LABEL COMMAND...: runs the command under /usr/bin/time -v, prints one line, appends the wall seconds,
# the peak RSS in kB and the CPU seconds (user + system) to $work/walls.
time_run() {
    local label=$1
    shift
    /usr/bin/time -v "$@" > /dev/null 2> "$work/time.txt"
    local wall user sys rss seconds
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
    sys=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    seconds=$(awk -v w="$wall" 'BEGIN { n = split(w, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }')
    echo "$label: wall ${seconds} s, user $user s, system $sys s, peak RSS $((rss / 1024)) MB"
    echo "$seconds $rss $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" >> "$work/walls"
}

median() { sort -n "$work/walls" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
median_cpu() { sort -n -k3 "$work/walls" | awk '{ v[NR] = $3 } END { print v[int((NR + 1) / 2)] }'; }
peak() { sort -n -k2 "$work/walls" | tail -1 | awk '{ print int($2 / 1024) }'; }

runs=${RUNS:-5}
office_runs=${SOFFICE_RUNS:-3}
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== 1,000-word review sheet"
make_input words 1000 > "$work/words.txt"
: > "$work/walls"
for ((r = 1; r <= runs; r++)); do
    time_run "lumo-worksheet → PDF, run $r" "$tool" --model words --kind 2 --input "$work/words.txt" \
        --output "$work/lumo.pdf"
done
lumo=$(median)
lumo_cpu=$(median_cpu)
echo "Lumo's PDF: median wall $lumo s, median CPU $lumo_cpu s, $(pdfinfo "$work/lumo.pdf" 2>/dev/null | sed -n 's/^Pages: *//p') pages"
if command -v soffice > /dev/null; then
    : > "$work/walls"
    for ((r = 1; r <= office_runs; r++)); do
        rm -rf "$work/office" && mkdir -p "$work/office"
        cat > "$work/office.sh" <<SCRIPT
set -e
LUMO_NO_OPEN=1 "$tool" --model words --kind 2 --input "$work/words.txt" --output "$work/office/sheet.docx"
HOME="$work/office" soffice --headless --convert-to pdf --outdir "$work/office" "$work/office/sheet.docx"
SCRIPT
        time_run "lumo-worksheet → .docx, then soffice → PDF, run $r" bash "$work/office.sh"
    done
    office=$(median)
    office_cpu=$(median_cpu)
    echo "office route: median wall $office s, median CPU $office_cpu s"
    awk -v a="$office" -v b="$lumo" -v c="$office_cpu" -v d="$lumo_cpu" \
        'BEGIN { printf "Lumo'"'"'s PDF is %.0f times faster by wall time, %.0f times by CPU time (goal: 50)\n", a / b, c / d }'
else
    echo "soffice not installed: office route not measured"
fi

# pdf_case MODEL KIND INPUT GOAL: RUNS runs of one PDF from INPUT, then the medians against GOAL.
pdf_case() {
    local model=$1 kind=$2 input=$3 goal=$4
    : > "$work/walls"
    for ((r = 1; r <= runs; r++)); do
        time_run "lumo-worksheet → PDF, run $r" "$tool" --model "$model" --kind "$kind" --input "$input" \
            --output "$work/case.pdf"
    done
    echo "median wall $(median) s ($goal), median CPU $(median_cpu) s, highest peak RSS $(peak) MB," \
         "$(pdfinfo "$work/case.pdf" 2>/dev/null | sed -n 's/^Pages: *//p') pages"
}

echo "== PDF of 10,000 polyphonic lines"
make_input polyphonic 10000 > "$work/lines.txt"
pdf_case polyphonic 1 "$work/lines.txt" "goal: 2 s and 200 MB peak"

echo "== 看拼音写词语 (words, kind 3) PDF of 1,000 words"
pdf_case words 3 "$work/words.txt" "goal: 0.3 s"
