#!/usr/bin/env bash
# Start-up from outside: runs `kaperon6 --first-frame` N times under one X
# server (xvfb-run) and, interleaved with it, the same number of starts of
# two minimal Qt Widgets windows (bare, and with one line of Japanese text in
# the program's font), and prints min / median / max of
#   first frame  - from just before the process starts to its "first-frame"
#                  line (the first screen painted in its window)
#   main-thread CPU to the first frame - the processor time of the main
#                  thread up to that line, as the program reports it (steady
#                  under load, where wall-clock time is not)
#   peak RSS at the first frame - the records screen, before any synth
#   unit open / first right answer - the peak resident set size the program
#                  reports with the speed unit open and its chime ready, and
#                  after it answered its first question right and the chime
#                  played ("unit-ready", "first-right" lines)
#   chime ready  - to its "chime-ready" line (the speed unit opened after the
#                  first frame, its chime's samples and sound output loaded), when
#                  the program prints one
#   exit         - to the end of the process (kaperon6 waits for its synth
#                  before it ends)
#   CPU time     - processor time the whole process used (all threads)
#   peak RSS     - the kernel's high-water mark of the process's memory
# and the ratios of kaperon6's medians to the minimal windows'.
#
# usage: bench/startup.sh [BUILD_DIR] [N]       (defaults: ./build 20)
# Builds nothing: build the `bench` target first. Needs xvfb-run.
# STARTUP_PROGRAM=path measures another build of kaperon6 instead.
# STARTUP_SUMMARY=file also writes the figures there as key=value lines.
set -euo pipefail

build=${1:-./build}
n=${2:-20}
bin=$(cd "$build/bin" && pwd)
program=${STARTUP_PROGRAM:-$bin/kaperon6}
for exe in "$program" "$bin/minimal_window" "$bin/startup_probe"; do
    if [ ! -x "$exe" ]; then
        echo "startup.sh: $exe is missing; build the 'bench' target first" >&2
        exit 1
    fi
done
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is missing" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"

# Everything runs inside one X server, so its start-up is counted nowhere.
# One start of each first (not counted): the working folder is seeded and
# the files are in the page cache, as on every start but the very first.
cat >"$tmp/inner.sh" <<'EOF'
set -u
probe=$1 program=$2 minimal=$3 n=$4 out=$5
export XDG_RUNTIME_DIR=$out/runtime
run_kaperon() { "$probe" "$program" --workdir "$out/work" --first-frame 2>>"$out/stderr.txt"; }
run_minimal() { "$probe" "$minimal" 2>>"$out/stderr.txt"; }
run_japanese() { "$probe" "$minimal" --japanese 2>>"$out/stderr.txt"; }
run_kaperon >/dev/null || exit 1
run_minimal >/dev/null || exit 1
run_japanese >/dev/null || exit 1
for i in $(seq 1 "$n"); do
    # rotate the order so no program always follows the same other one
    case $((i % 3)) in
    0) order="kaperon minimal japanese" ;;
    1) order="minimal japanese kaperon" ;;
    *) order="japanese kaperon minimal" ;;
    esac
    for p in $order; do
        case $p in
        kaperon) run_kaperon >>"$out/kaperon6.txt" || exit 1 ;;
        minimal) run_minimal >>"$out/minimal.txt" || exit 1 ;;
        japanese) run_japanese >>"$out/japanese.txt" || exit 1 ;;
        esac
    done
done
EOF
if ! xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        bash "$tmp/inner.sh" "$bin/startup_probe" "$program" "$bin/minimal_window" "$n" "$tmp"; then
    echo "startup.sh: a start failed; its messages:" >&2
    cat "$tmp/stderr.txt" >&2 || true
    exit 1
fi

# field -> "min median max" over the runs of one program (awk; no Python)
stats() { # file field scale
    sed -n "s/.*\\b$2=\\([-0-9.]*\\).*/\\1/p" "$1" | sort -g |
        awk -v s="$3" '{ v[NR] = $1 * s } END {
            if (NR == 0 || v[1] < 0) { print "- - -"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f %.1f %.1f\n", v[1], m, v[NR] }'
}
read -r kff_min kff_med kff_max < <(stats "$tmp/kaperon6.txt" first_frame_ms 1)
read -r ksy_min ksy_med ksy_max < <(stats "$tmp/kaperon6.txt" synth_ms 1)
read -r kex_min kex_med kex_max < <(stats "$tmp/kaperon6.txt" exit_ms 1)
read -r kcpu_min kcpu_med kcpu_max < <(stats "$tmp/kaperon6.txt" cpu_ms 1)
read -r mcpu_min mcpu_med mcpu_max < <(stats "$tmp/minimal.txt" cpu_ms 1)
read -r krss_min krss_med krss_max < <(stats "$tmp/kaperon6.txt" maxrss_kb 0.0009765625)
read -r mff_min mff_med mff_max < <(stats "$tmp/minimal.txt" first_frame_ms 1)
read -r mex_min mex_med mex_max < <(stats "$tmp/minimal.txt" exit_ms 1)
read -r mrss_min mrss_med mrss_max < <(stats "$tmp/minimal.txt" maxrss_kb 0.0009765625)
read -r kmc_min kmc_med kmc_max < <(stats "$tmp/kaperon6.txt" main_cpu_ms 1)
read -r mmc_min mmc_med mmc_max < <(stats "$tmp/minimal.txt" main_cpu_ms 1)
read -r jmc_min jmc_med jmc_max < <(stats "$tmp/japanese.txt" main_cpu_ms 1)
read -r jff_min jff_med jff_max < <(stats "$tmp/japanese.txt" first_frame_ms 1)
read -r jex_min jex_med jex_max < <(stats "$tmp/japanese.txt" exit_ms 1)
read -r jcpu_min jcpu_med jcpu_max < <(stats "$tmp/japanese.txt" cpu_ms 1)
read -r jrss_min jrss_med jrss_max < <(stats "$tmp/japanese.txt" maxrss_kb 0.0009765625)
read -r kfh_min kfh_med kfh_max < <(stats "$tmp/kaperon6.txt" ff_hwm_kb 0.0009765625)
read -r kuh_min kuh_med kuh_max < <(stats "$tmp/kaperon6.txt" unit_hwm_kb 0.0009765625)
read -r krh_min krh_med krh_max < <(stats "$tmp/kaperon6.txt" right_hwm_kb 0.0009765625)
read -r mfh_min mfh_med mfh_max < <(stats "$tmp/minimal.txt" ff_hwm_kb 0.0009765625)
read -r jfh_min jfh_med jfh_max < <(stats "$tmp/japanese.txt" ff_hwm_kb 0.0009765625)
div() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
ratio=$(div "$kff_med" "$mff_med")
ratio_ja=$(div "$kff_med" "$jff_med")
cpu_ratio=$(div "$kmc_med" "$mmc_med")
cpu_ratio_ja=$(div "$kmc_med" "$jmc_med")
rss_ratio=$(div "$kuh_med" "$mrss_med")
rss_ratio_ja=$(div "$kuh_med" "$jrss_med")

echo "Start-up, $n starts each under xvfb-run ($(nproc) cores); min / median / max"
echo
echo "| | kaperon6 --first-frame | minimal window, Japanese line | bare minimal window | ratio to Japanese / bare (medians) |"
echo "|---|---|---|---|---|"
echo "| main-thread CPU to the first frame (ms) | $kmc_min / **$kmc_med** / $kmc_max | $jmc_min / **$jmc_med** / $jmc_max | $mmc_min / **$mmc_med** / $mmc_max | **$cpu_ratio_ja** / $cpu_ratio |"
echo "| first frame, wall-clock (ms) | $kff_min / **$kff_med** / $kff_max | $jff_min / **$jff_med** / $jff_max | $mff_min / **$mff_med** / $mff_max | **$ratio_ja** / $ratio |"
echo "| chime ready (ms) | $ksy_min / $ksy_med / $ksy_max | | | |"
echo "| process end (ms) | $kex_min / $kex_med / $kex_max | $jex_min / $jex_med / $jex_max | $mex_min / $mex_med / $mex_max | |"
echo "| CPU time, all threads (ms) | $kcpu_min / $kcpu_med / $kcpu_max | $jcpu_min / $jcpu_med / $jcpu_max | $mcpu_min / $mcpu_med / $mcpu_max | |"
echo "| peak RSS at the first frame: records screen (MB) | $kfh_min / **$kfh_med** / $kfh_max | $jfh_min / $jfh_med / $jfh_max | $mfh_min / $mfh_med / $mfh_max | |"
echo "| peak RSS: speed unit open, chime ready (MB) | $kuh_min / **$kuh_med** / $kuh_max | $jrss_min / $jrss_med / $jrss_max | $mrss_min / $mrss_med / $mrss_max | $rss_ratio_ja / $rss_ratio |"
echo "| peak RSS: its first question answered right, chime played (MB) | $krh_min / **$krh_med** / $krh_max | | | |"
echo "| peak RSS, whole run, as the kernel counted it (MB) | $krss_min / $krss_med / $krss_max | $jrss_min / $jrss_med / $jrss_max | $mrss_min / $mrss_med / $mrss_max | |"

if [ -n "${STARTUP_SUMMARY:-}" ]; then
    cat >"$STARTUP_SUMMARY" <<EOF
runs=$n
first_frame_ms=$kff_min $kff_med $kff_max
synth_ms=$ksy_min $ksy_med $ksy_max
exit_ms=$kex_min $kex_med $kex_max
maxrss_mb=$krss_min $krss_med $krss_max
unit_hwm_mb=$kuh_min $kuh_med $kuh_max
first_right_hwm_mb=$krh_min $krh_med $krh_max
minimal_first_frame_ms=$mff_min $mff_med $mff_max
minimal_exit_ms=$mex_min $mex_med $mex_max
cpu_ms=$kcpu_min $kcpu_med $kcpu_max
minimal_cpu_ms=$mcpu_min $mcpu_med $mcpu_max
minimal_maxrss_mb=$mrss_min $mrss_med $mrss_max
main_cpu_ms=$kmc_min $kmc_med $kmc_max
japanese_main_cpu_ms=$jmc_min $jmc_med $jmc_max
first_frame_hwm_mb=$kfh_min $kfh_med $kfh_max
ratio=$ratio
ratio_japanese=$ratio_ja
cpu_ratio=$cpu_ratio
cpu_ratio_japanese=$cpu_ratio_ja
EOF
fi
