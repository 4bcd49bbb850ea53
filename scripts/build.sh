#!/bin/sh
# Builds the given targets into ./build (Release with debug info), or, when
# none is given, what the package installs (the program, its pictures and
# texts, the icon, the manual page; no test program). Configures only the
# first time: later the build itself reconfigures when a CMakeLists.txt
# changed.
#   program       kaperon6 with its pictures and usage texts
#   test_programs every test program with what the tests read
#   bench         the benchmark (see README, Performance)
set -e
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
    # through ccache where it is there (the test command installs it): the
    # template unit's build of a copy of the source takes what it can from
    # this one
    launcher=""
    command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
fi
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ $# -eq 0 ]; then
    cmake --build build -j"$(nproc)"
else
    for target in "$@"; do set -- "$@" --target "$target"; shift; done
    cmake --build build -j"$(nproc)" "$@"
fi
