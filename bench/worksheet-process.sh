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

# COUNT items picked with a fixed seed: words joined by commas, or polyphonic lines joined by line breaks.
make_input() {
    local model=$1 count=$2
    awk -v model="$model" -v count="$count" 'BEGIN {
        nw = split("春天 花朵 美丽 读书 快乐 朋友 学校 老师 长大 音乐 银行 重要 太阳 月亮 星星 天空 白云 小鸟 " \
                   "树叶 草地 河水 大海 高山 森林 妈妈 爸爸 同学 课本 铅笔 作业 今天 明天 时间 学习 认真 努力 " \
                   "一个 不是 东西 回家 吃饭 睡觉 游戏 运动 唱歌 故事 问题 回答 图书馆 运动会 星期天 小朋友 " \
                   "一心一意 五颜六色 自言自语 春暖花开", w, " ")
        nl = split("计划,划船 长大,长短,成长 音乐,快乐 重要,重复 银行,行走 睡觉,觉得 教书,教室 好人,爱好 " \
                   "还是,还书 种子,种树 着急,看着,着火 数学,数一数 为了,成为 中间,中奖 背包,背书", l, " ")
        seed = 20240901
        for (i = 0; i < count; i++) {
            seed = (seed * 1103515245 + 12345) % 2147483648
            if (model == "words")
                printf "%s%s", (i ? "," : ""), w[1 + int(seed / 65536) % nw]
            else
                printf "%s%s", (i ? "\n" : ""), l[1 + int(seed / 65536) % nl]
        }
    }'
}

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
