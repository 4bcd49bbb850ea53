#!/usr/bin/env bash
# Presses from outside: kaperon6 under one X server (xvfb-run), driven by
# real key events (XTest) by bench/outside_press, which types each question's
# right answer (see outside_press.cpp). Prints, as Markdown, for every unit
# the median over N presses of the main thread's processor time from the
# press until the program is quiet: a digit, the check (right answer), the
# next question, the switch unit → menu and menu → unit; then the resident
# memory while 2,000 questions are answered on the speed unit.
#
# usage: bench/outside.sh [BUILD_DIR] [N] [QUESTIONS]     (defaults: ./build 15 2000)
# Builds nothing: build the `bench` target first. Needs xvfb-run.
# OUTSIDE_SUMMARY=file also writes the driver's key=value lines there.
set -euo pipefail

build=${1:-./build}
n=${2:-15}
questions=${3:-2000}
bin=$(cd "$build/bin" && pwd)
for f in "$bin/kaperon6" "$bin/outside_press" "$bin/fixed_seed.so"; do
    if [ ! -e "$f" ]; then
        echo "outside.sh: $f is missing; build the 'bench' target first (XTest headers: scripts/deps.sh test)" >&2
        exit 1
    fi
done
command -v xvfb-run >/dev/null || { echo "outside.sh: xvfb-run is missing" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime" "$tmp/work" "$tmp/copy"

if ! XDG_RUNTIME_DIR="$tmp/runtime" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$bin/outside_press" "$bin/kaperon6" "$bin/fixed_seed.so" "$tmp/work" "$tmp/copy" "$n" "$questions" \
        >"$tmp/out.txt" 2>"$tmp/err.txt"; then
    echo "outside.sh: the driver failed; its messages:" >&2
    cat "$tmp/err.txt" >&2
    exit 1
fi
[ -n "${OUTSIDE_SUMMARY:-}" ] && cp "$tmp/out.txt" "$OUTSIDE_SUMMARY"

echo "Presses from outside: kaperon6 under xvfb-run, real key events (XTest), main-thread processor"
echo "time per press until quiet, median of $n presses each, in ms; ✗ over its bound. Load average at"
echo "the end: $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| unit | digit ≤ 0.8 | check (right answer) | next question ≤ 1.5 | unit → menu ≤ 5 | menu → unit ≤ 5 | menu → unit with the menu's steps |"
echo "|---|---|---|---|---|---|---|"
awk '
    function field(k,    i, p) { for (i = 1; i <= NF; i++) if (index($i, k "=") == 1) return substr($i, length(k) + 2); return "" }
    function cell(v, bound) { if (v == "" || v < 0) return "–"; return sprintf("%.2f%s", v, (bound != "" && v > bound) ? " ✗" : "") }
    $1 == "unit" {
        title = substr($0, index($0, "title=") + 6)
        d = field("digit"); e = field("entry")
        dc = cell(d, 0.8); if (e == "mark") dc = dc " (Space on a mark)"
        printf "| %s (Form%s) | %s | %s | %s | %s | %s | %s |\n", title, field("form"), dc, cell(field("check"), ""),
            cell(field("next"), 1.5), cell(field("to_menu"), 5), cell(field("to_unit"), 5), cell(field("to_unit_press"), "")
        if (d + 0 > wd) wd = d + 0
        if (field("next") + 0 > wn) wn = field("next") + 0
        if (field("to_menu") + 0 > ws) ws = field("to_menu") + 0
        if (field("to_unit") + 0 > ws) ws = field("to_unit") + 0
        units++
    }
    END {
        printf "\n| bound | worst unit | met |\n|---|---|---|\n"
        printf "| a digit ≤ 0.8 ms on every unit | %.2f ms | %s |\n", wd, wd <= 0.8 ? "yes" : "**no**"
        printf "| a next question ≤ 1.5 ms on every unit | %.2f ms | %s |\n", wn, wn <= 1.5 ? "yes" : "**no**"
        printf "| a screen switch ≤ 5 ms | %.2f ms | %s |\n", ws, ws <= 5 ? "yes" : "**no**"
        if (units != 16) printf "\n(only %d units measured)\n", units
    }' "$tmp/out.txt"
echo
echo "Resident memory while questions are answered on the speed unit (digits, check, next):"
echo
echo "| questions | VmRSS (MB) | Pss (MB) | private (MB) |"
echo "|---|---|---|---|"
awk '
    function field(k,    i) { for (i = 1; i <= NF; i++) if (index($i, k "=") == 1) return substr($i, length(k) + 2); return "" }
    $1 == "growth" {
        q = field("questions"); r = field("vmrss_kb") / 1024; p = field("pss_kb") / 1024; v = field("private_kb") / 1024
        printf "| %s | %.2f | %.2f | %.2f |\n", q, r, p, v
        if (q == 100) { r0 = r; p0 = p; v0 = v }
        last = q; rl = r; pl = p; vl = v
    }
    END {
        if (last > 100 && r0 != "")
            printf "\nFrom 100 to %s questions: VmRSS %+.2f MB, private pages %+.2f MB, Pss %+.2f MB (bound: no growth;\nPss also moves as other programs map and unmap the libraries it shares).\n", last, rl - r0, vl - v0, pl - p0
    }' "$tmp/out.txt"
