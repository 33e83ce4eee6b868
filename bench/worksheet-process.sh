#!/usr/bin/env bash
# Measures lumo-worksheet as a whole process: the word review sheet (kind 2) for 1,000 words, several runs,
# with /usr/bin/time -v for wall time and peak memory. Usage: bench/worksheet-process.sh [build folder]
set -euo pipefail
build=${1:-build}
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
words=(春天 花朵 美丽 读书 快乐 朋友 学校 老师 长大 音乐 银行 重要 太阳 月亮 星星 天空 白云 小鸟 树叶 草地)
for ((i = 0; i < 1000; i++)); do
    printf '%s,' "${words[i % ${#words[@]}]}"
done > "$work/words.txt"

runs=${RUNS:-10}
for ((r = 1; r <= runs; r++)); do
    LUMO_NO_OPEN=1 /usr/bin/time -v "$tool" --model words --kind 2 --input "$work/words.txt" \
        --output "$work/out.docx" 2> "$work/time.txt"
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
    sys=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "run $r: wall $wall, user $user s, system $sys s, peak RSS $((rss / 1024)) MB ($rss kB)"
    echo "${wall#0:}" >> "$work/walls"
done
echo "median wall: $(sort -n "$work/walls" | sed -n "$(( (runs + 1) / 2 ))p") s over $runs runs"
