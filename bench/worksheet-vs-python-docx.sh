#!/usr/bin/env bash
# The 词语复习资料 sheet of COUNT words as whole processes, side by side and alternated: lumo-worksheet against the
# same document written by python-docx (bench/python-docx-review.py; Debian package python3-docx). The pinyin that
# python-docx is given is made beforehand, untimed. Prints each run's wall and CPU time and the median ratio.
#   bench/worksheet-vs-python-docx.sh [build folder] [COUNT] [RUNS]
set -euo pipefail
TIMEFORMAT="%3R %3U %3S"
build=${1:-build}
count=${2:-1000}
runs=${3:-9}
# Debian's python, where the Debian package python3-docx installs.
python=${PYTHON:-/usr/bin/python3}
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet target first" >&2; exit 1; }
"$python" -c 'import docx' 2>/dev/null || { echo "needs python-docx (Debian package python3-docx)" >&2; exit 1; }
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/worksheet-input.sh"
make_input words "$count" > "$work/words.txt"
tr ',' '\n' < "$work/words.txt" | "$build/app/lumo-pinyin" > "$work/pinyin.txt"
: > "$work/ratios"
for ((r = 1; r <= runs; r++)); do
    # bash's own timing, to the millisecond (lumo-worksheet takes a few tens of them).
    { time LUMO_NO_OPEN=1 "$tool" --model words --kind 2 --input "$work/words.txt" --output "$work/lumo.docx"; } \
        2> "$work/lumo"
    { time "$python" "$here/python-docx-review.py" "$work/words.txt" "$work/pinyin.txt" "$work/py.docx"; } 2> "$work/py"
    read -r lw lu ls < "$work/lumo"
    read -r pw pu ps < "$work/py"
    echo "run $r: lumo-worksheet wall $lw s, CPU $(echo "$lu + $ls" | bc) s; python-docx wall $pw s, CPU $(echo "$pu + $ps" | bc) s"
    echo "$(echo "scale=3; ($pu + $ps) / ($lu + $ls + 0.001)" | bc) $(echo "scale=3; $pw / ($lw + 0.001)" | bc)" >> "$work/ratios"
done
echo "median ratio python-docx / lumo-worksheet: CPU $(cut -d' ' -f1 "$work/ratios" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")," \
     "wall $(cut -d' ' -f2 "$work/ratios" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")"
