# make_input MODEL COUNT: the benchmark inputs, shared by the worksheet benchmarks (sourced, not run).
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
