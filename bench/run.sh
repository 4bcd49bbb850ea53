#!/usr/bin/env bash
# Prints the whole performance table as Markdown: the in-process benchmark
# (screens opened, the speed unit's question cycle, its generator), the
# start-up from outside (bench/startup.sh) and the presses from outside
# (bench/outside.sh), each against its bound.
#
# usage: bench/run.sh [BUILD_DIR] [STARTS]     (defaults: ./build 20)
#   BENCH_REPETITIONS=9  repetitions of each in-process figure (median shown)
#   OUTSIDE_PRESSES=15   presses of each kind per unit from outside (0: none)
#   OUTSIDE_QUESTIONS=2000  questions answered for the memory's growth
# Builds nothing: cmake --build BUILD_DIR --target bench
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-./build}
starts=${2:-20}
reps=${BENCH_REPETITIONS:-9}
presses=${OUTSIDE_PRESSES:-15}
questions=${OUTSIDE_QUESTIONS:-2000}
bin=$(cd "$build/bin" && pwd)
if [ ! -x "$bin/kaperon_bench" ]; then
    echo "run.sh: $bin/kaperon_bench is missing; build the 'bench' target first" >&2
    exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "Running the in-process benchmark ($reps repetitions)..." >&2
# The CSV output wants the same counters in every run: the class table's
# read (which counts records, not paints) runs on its own.
QT_QPA_PLATFORM=offscreen "$bin/kaperon_bench" --benchmark_repetitions="$reps" \
    --benchmark_filter='-^class/read/' \
    --benchmark_out="$tmp/bench.csv" --benchmark_out_format=csv >"$tmp/bench.txt" 2>&1 || {
    cat "$tmp/bench.txt" >&2
    exit 1
}
QT_QPA_PLATFORM=offscreen "$bin/kaperon_bench" --benchmark_repetitions="$reps" \
    --benchmark_filter='^class/read/' \
    --benchmark_out="$tmp/class.csv" --benchmark_out_format=csv >"$tmp/class.txt" 2>&1 || {
    cat "$tmp/class.txt" >&2
    exit 1
}
echo "Measuring the start-up ($starts starts each)..." >&2
STARTUP_SUMMARY="$tmp/startup.txt" "$here/startup.sh" "$build" "$starts" >"$tmp/startup.md"
if [ "$presses" -gt 0 ] && [ ! -x "$bin/outside_press" ]; then
    echo "run.sh: $bin/outside_press is missing (Xlib and XTest headers: scripts/deps.sh test); no presses from outside" >&2
elif [ "$presses" -gt 0 ]; then
    echo "Measuring the presses from outside ($presses each, $questions questions; about 20 minutes)..." >&2
    "$here/outside.sh" "$build" "$presses" "$questions" >"$tmp/outside.md"
fi

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "## Figures on this machine"
echo
echo "$(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); load average at the end: $load."
echo
echo "In-process, offscreen platform: median of $reps repetitions (lowest – highest), wall-clock time."
echo

# One figure per benchmark: median, min and max over the repetitions, in ms
# (or questions per second for the generator), and the processor time.
awk -F, '
    FNR == 1 { cpucol = 0 }
    /^name,/ { for (i = 1; i <= NF; i++) if ($i == "\"cpu_us\"") cpucol = i; next }
    /^"/ {
        name = $1; gsub(/"/, "", name)
        if (name ~ /_(mean|median|stddev|cv)$/) next
        sub(/\/manual_time$/, "", name)
        if ($9 == "true") { err[name] = 1; next }
        unit = $5; t = $3 + 0
        if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
        # processor time: our own counter where the benchmark keeps one
        # (with the painting threads), else the library figure
        cpu = $4 + 0
        if (unit == "ns") cpu /= 1e6; else if (unit == "us") cpu /= 1e3; else if (unit == "s") cpu *= 1e3
        if (cpucol) cpu = $cpucol / 1e3
        n[name]++; v[name, n[name]] = t; c[name, n[name]] = cpu; q[name, n[name]] = $7 + 0
    }
    function sortk(name, arr, out,    i, j, k, x) {
        k = n[name]
        for (i = 1; i <= k; i++) out[i] = arr[name, i]
        for (i = 2; i <= k; i++) { x = out[i]; for (j = i - 1; j >= 1 && out[j] > x; j--) out[j + 1] = out[j]; out[j + 1] = x }
    }
    function med(out, k) { return (k % 2) ? out[(k + 1) / 2] : (out[k / 2] + out[k / 2 + 1]) / 2 }
    END {
        for (name in n) {
            k = n[name]
            sortk(name, v, s); printf "%s %.3f %.3f %.3f", name, med(s, k), s[1], s[k]
            sortk(name, c, s); printf " %.3f", med(s, k)
            sortk(name, q, s); printf " %.0f\n", med(s, k)
        }
        for (name in err) printf "%s error\n", name
    }' "$tmp/bench.csv" "$tmp/class.csv" >"$tmp/figures.txt"

fig() { # name field(2 median, 3 min, 4 max, 5 cpu, 6 per second)
    awk -v n="$1" -v f="$2" '$1 == n { print $f; found = 1 } END { if (!found) print "" }' "$tmp/figures.txt"
}
cell() { # name -> "1.23 ms (1.20 – 1.31)"
    local m lo hi
    m=$(fig "$1" 2)
    [ -z "$m" ] && { echo "n/a"; return; }
    [ "$m" = error ] && { echo "error"; return; }
    lo=$(fig "$1" 3); hi=$(fig "$1" 4)
    awk -v m="$m" -v lo="$lo" -v hi="$hi" 'BEGIN { d = (m < 1) ? 3 : 2; printf "**%.*f ms** (%.*f – %.*f)", d, m, d, lo, d, hi }'
}
verdict() { # bound name... -> yes/no on the worst median
    local bound=$1 worst=0 m
    shift
    for name in "$@"; do
        m=$(fig "$name" 2)
        [ -z "$m" ] || [ "$m" = error ] && { echo "?"; return; }
        worst=$(awk -v a="$worst" -v b="$m" 'BEGIN { print (b > a) ? b : a }')
    done
    awk -v w="$worst" -v b="$bound" 'BEGIN { print (w <= b) ? "yes" : "**no**" }'
}
row() { # label name-800 name-1024 bound-text bound-ms
    local a b ok
    a=$(cell "$2")
    if [ -n "$3" ]; then b=$(cell "$3"); else b="${6:-(not enlarged)}"; fi
    if [ -n "$5" ]; then
        if [ -n "$3" ]; then ok=$(verdict "$5" "$2" "$3"); else ok=$(verdict "$5" "$2"); fi
    else
        ok=""
    fi
    echo "| $1 | $a | $b | $4 | $ok |"
}

echo "| What a pupil waits for | 800×600 | 1024×768 | bound | met |"
echo "|---|---|---|---|---|"
row "records screen opened: built, shown, painted" open/records/800x600 "" "≤ 20 ms" 20
row "menu opened" open/menu/800x600 open/menu/1024x768 "≤ 20 ms" 20
row "usage explanation opened" open/usage/800x600 open/usage/1024x768 "≤ 20 ms" 20
row "speed unit opened" open/speed/800x600 open/speed/1024x768 "≤ 20 ms" 20
row "question cycle: next press + check press (right answer), each until painted" \
    speed/cycle/800x600 speed/cycle/1024x768 "≤ 2 ms" 2
row "· start/next press → new question painted" speed/next/800x600 speed/next/1024x768 "" ""
row "· check press, right answer → verdict, counts, explanation painted" \
    speed/check_right/800x600 speed/check_right/1024x768 "" ""
row "· check press, wrong answer → verdict painted" speed/check_wrong/800x600 speed/check_wrong/1024x768 "" ""
row "· one pad press → entry painted" speed/pad/800x600 speed/pad/1024x768 "" ""
row "a full repaint of the speed screen (for comparison)" speed/repaint/800x600 speed/repaint/1024x768 "" ""
row "class table read: 40 records" class/read/40 "" "≤ 20 ms" 20 "(no window)"
row "class table read: 1,000 records" class/read/1000 "" "≤ 200 ms" 200 "(no window)"
row "class table of a term from the history: 40 records, a year of history each" class/read/history_40_term "" "≤ 20 ms" 20 "(no window)"
row "class table of a school year from the history: 1,000 records, a year of history each" class/read/history_1000_year "" "≤ 200 ms" 200 "(no window)"
row "class screen opened from the records screen, 40 records" open/class_40/800x600 open/class_40/1024x768 "" ""
row "class screen opened from the records screen, 1,000 records" open/class_1000/800x600 open/class_1000/1024x768 "" ""
gen=$(fig generator/speed/random 6)
echo "| speed questions generated (random mode) | $(awk -v q="$gen" 'BEGIN { printf "**%.2f million/s**", q / 1e6 }') | | | |"
echo
echo "Processor time of the same steps (this thread only; less disturbed by other load), medians:"
echo
echo "| step | 800×600 | 1024×768 |"
echo "|---|---|---|"
for s in open/records open/menu open/usage open/speed speed/cycle speed/next speed/check_right speed/check_wrong speed/pad; do
    a=$(fig "$s/800x600" 5); b=$(fig "$s/1024x768" 5)
    printf "| %s | %s | %s |\n" "$s" "${a:+$a ms}" "${b:+$b ms}"
done
echo

# every unit screen: opened and its question cycle, wall-clock with the
# processor time in brackets, both layouts
unit_cell() { # name -> "1.23 ms (1.05)" with a mark when over the bound
    local m c
    local b=${2:-} bc=${3:-}
    m=$(fig "$1" 2); c=$(fig "$1" 5)
    [ -z "$m" ] && { echo "n/a"; return; }
    [ "$m" = error ] && { echo "error"; return; }
    awk -v m="$m" -v c="$c" -v b="$b" -v bc="$bc" 'BEGIN {
        mark = (b != "" && (m > b || (bc != "" && c > bc))) ? " ✗" : ""
        printf "%.2f ms (%.2f)%s", m, c, mark }'
}
echo "Every unit screen, in-process as above: opened (wall-clock, processor time in brackets) and"
echo "its question cycle (next press + check press with the right answer). ✗: over 1.5 ms"
echo "wall-clock or 1.0 ms processor time for a cycle."
echo
echo "| unit | screen | opened 800×600 | opened 1024×768 | cycle 800×600 | cycle 1024×768 |"
echo "|---|---|---|---|---|---|"
while read -r name form title; do
    echo "| $title | \`Form$form\` | $(unit_cell "open/$name/800x600") | $(unit_cell "open/$name/1024x768") |" \
         "$(unit_cell "$name/cycle/800x600" 1.5 1.0) | $(unit_cell "$name/cycle/1024x768" 1.5 1.0) |"
done <<'UNITS'
volume 3 体積
nets 4 展開図の平行・垂直
cube 5 立方体
prism 6 角柱・円柱
multiples 7 倍数・約数
reduce 8 約分・通分・逆数
fractions 9 分数のたし算・ひき算
ratio 10 比
fraction_mul_div 11 分数のかけ算・わり算
speed 12 速さ
whole_as_one 14 全体を１と考える
average 15 平均
table_of_change 16 変わり方の表
proportion 17 比例
per_unit 18 単位量あたりの大小
estimate 19 商と積の見積もり
UNITS
echo

# start-up, with its bounds
ff_ratio=$(sed -n 's/^ratio=//p' "$tmp/startup.txt")
cpu_ratio_ja=$(sed -n 's/^cpu_ratio_japanese=//p' "$tmp/startup.txt")
rss_med=$(sed -n 's/^maxrss_mb=[^ ]* \([^ ]*\) .*/\1/p' "$tmp/startup.txt")
ff_rss_med=$(sed -n 's/^first_frame_hwm_mb=[^ ]* \([^ ]*\) .*/\1/p' "$tmp/startup.txt")
unit_rss_med=$(sed -n 's/^unit_hwm_mb=[^ ]* \([^ ]*\) .*/\1/p' "$tmp/startup.txt")
sed -n '1,2p' "$tmp/startup.md"
sed -n '3,$p' "$tmp/startup.md"
echo
met() { awk -v a="$1" -v b="$2" 'BEGIN { print (a != "-" && a <= b) ? "yes" : "**no**" }'; }
echo "| bound | figure | met |"
echo "|---|---|---|"
echo "| first frame ≤ 1.5 × the bare minimal window (wall-clock) | $ff_ratio × | $(met "$ff_ratio" 1.5) |"
echo "| peak RSS ≤ 60 MB | $rss_med MB | $(met "$rss_med" 60) |"
echo "| aimed at: main-thread CPU to the first frame ≤ 1.3 × the minimal window with Japanese text | $cpu_ratio_ja × | $(met "$cpu_ratio_ja" 1.3) |"
echo "| aimed at: peak RSS ≤ 38 MB with a unit open and its chime ready | $unit_rss_med MB | $(met "$unit_rss_med" 38) |"
echo "| aimed at: peak RSS ≤ 34 MB on the records screen (first frame) | $ff_rss_med MB | $(met "$ff_rss_med" 34) |"
if [ -s "$tmp/outside.md" ]; then
    echo
    cat "$tmp/outside.md"
fi
