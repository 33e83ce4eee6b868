#!/usr/bin/env bash
# Runs every load case in its own process and prints its time and the process's peak memory, then the ratio of the
# CPU times of each pair of sizes ten times apart (about 10 for work that grows linearly).
#   bench/load-cases.sh [build folder] [regex of case names]
# Cases: load_worksheet_bench (long lists as worksheets), load_workbench_bench (50,000 entries in the list, 10 MB
# entry texts), bench_settings (a 1 MB settings file). lumo-worksheet as a whole process: bench/worksheet-process.sh.
# Needs /usr/bin/time (Debian package 'time') and python3.
set -euo pipefail
build=${1:-build}
only=${2:-.}
for program in load_worksheet_bench load_workbench_bench bench_settings; do
    [ -x "$build/bench/$program" ] || { echo "no $build/bench/$program: build it first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/results"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

for program in load_worksheet_bench load_workbench_bench bench_settings; do
    "$build/bench/$program" --benchmark_list_tests 2> /dev/null | { grep -E -- "$only" || true; } | while read -r name; do
        status=0
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$build/bench/$program" --benchmark_filter="^${name}\$" \
            --benchmark_out="$work/case.json" --benchmark_out_format=json > "$work/out" 2>&1 || status=$?
        if [ "$status" -ne 0 ] || [ ! -s "$work/case.json" ]; then
            echo "$name: failed (exit $status)" >&2
            tail -5 "$work/out" >&2
            continue
        fi
        python3 - "$work/case.json" "$work/time" "$(cut -d' ' -f1 /proc/loadavg)" >> "$work/results" << 'EOF'
import json, sys
case = json.load(open(sys.argv[1]))["benchmarks"][0]
wall, user, system, rss = open(sys.argv[2]).read().split()[-4:]
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
        "cpu_time", "time_unit", "family_index", "per_family_instance_index", "items_per_second", "bytes_per_second",
        "error_occurred", "error_message", "peak_MB", "aggregate_name", "aggregate_unit"}
counters = " ".join(f"{k}={v:g}" for k, v in case.items() if k not in skip and isinstance(v, (int, float)))
if case.get("error_occurred"):
    counters += " ERROR: " + case.get("error_message", "")
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[case["time_unit"]]
print(json.dumps({"name": case["run_name"], "wall_ms": case["real_time"] * scale, "cpu_ms": case["cpu_time"] * scale,
                  "iterations": case["iterations"], "peak_MB": int(rss) / 1024, "process_s": float(wall),
                  "load": sys.argv[3], "counters": counters}))
EOF
    done
done

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/results" << 'EOF'
import json, re, sys
rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
print()
print(f"{'case':<48} {'wall ms':>9} {'CPU ms':>9} {'peak MB':>8} {'process s':>9} {'load':>5}  counters")
for r in rows:
    print(f"{r['name']:<48} {r['wall_ms']:>9.1f} {r['cpu_ms']:>9.1f} {r['peak_MB']:>8.1f} {r['process_s']:>9.2f} "
          f"{r['load']:>5}  {r['counters']}")

# Pairs ten times apart: the same case name with the size argument n and 10n.
size = re.compile(r"(words:|limit:|MB:|sections:|/)(\d+)(?=/|$)")
by_name = {r["name"]: r for r in rows}
print()
print(f"{'case, small -> large':<64} {'CPU ratio':>9} {'wall ratio':>10}")
for r in rows:
    for m in size.finditer(r["name"]):
        big = r["name"][:m.start(2)] + str(int(m.group(2)) * 10) + r["name"][m.end(2):]
        if big in by_name:
            b = by_name[big]
            print(f"{r['name'] + ' -> x10':<64} {b['cpu_ms'] / r['cpu_ms']:>9.1f} {b['wall_ms'] / r['wall_ms']:>10.1f}")
EOF
