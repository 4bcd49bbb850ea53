#!/bin/sh
# Runs one fuzz target over its seed corpus and what it finds:
#   run_fuzz.sh libfuzzer|standalone TARGET CORPUS WORKDIR SECONDS RUNS
# libFuzzer runs SECONDS, keeping new inputs in WORKDIR/corpus; the
# standalone driver runs the corpus and RUNS seeded mutations. A failing
# input lands in WORKDIR/artifacts.
set -e
mode=$1 target=$2 corpus=$3 work=$4 seconds=$5 runs=$6
mkdir -p "$work/corpus" "$work/artifacts"
if [ "$mode" = libfuzzer ]; then
    exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$corpus"
else
    exec "$target" -runs="$runs" -seed=1 -artifact_prefix="$work/artifacts/" "$corpus"
fi
