#!/bin/sh
# The sanitizer configuration: builds into ./build-san with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang with libFuzzer when installed, GCC
# otherwise) and runs the fuzz targets and the counting monkey there.
#   scripts/sanitize.sh            build and run those
#   scripts/sanitize.sh --all      build every test program and run every test
#   scripts/sanitize.sh -R NAME    only the tests whose name matches (ctest -R)
# Fuzz time per target: -DKAPERON_FUZZ_SECONDS (libFuzzer) or
# -DKAPERON_FUZZ_RUNS (GCC); the monkey's events: KAP_MONKEY_EVENTS (here
# 5000 unless set), see README.
set -e
cd "$(dirname "$0")/.."
if [ ! -f build-san/CMakeCache.txt ]; then
    if command -v clang++-14 >/dev/null 2>&1; then
        CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKAPERON_SANITIZE=ON >/dev/null
    else
        cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAPERON_SANITIZE=ON >/dev/null
    fi
fi
if [ "$1" = --all ]; then
    shift
    cmake --build build-san -j"$(nproc)" --target test_programs
    set -- -E '^package_' "$@" # the package checks build the package afresh: once is enough
else
    cmake --build build-san -j"$(nproc)" --target fuzz_targets test_monkey
    [ $# -gt 0 ] || set -- -L '^(fuzz|monkey)$'
fi
export QT_QPA_PLATFORM=offscreen
export KAP_MONKEY_EVENTS="${KAP_MONKEY_EVENTS:-5000}"
# a sanitizer report ends the program with a failure and its stack
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd build-san
ctest --output-on-failure -j"$(nproc)" "$@"
