#!/bin/sh
# Installs what the tests need and is missing (scripts/deps.sh test: what
# running needs, and GoogleTest, Xvfb, lintian, Samba, clang, ...), builds the
# test programs and runs every test (core and offscreen screen tests).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh test
# A build folder first configured by the run command, before the test
# packages were there, looks for GoogleTest again (nothing is recompiled).
if [ -f build/CMakeCache.txt ]; then
    cmake -S . -B build >/dev/null
fi
./scripts/build.sh test_programs
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
# the template unit added as a further unit, in a copy of the source (see
# README, Adding a unit)
./scripts/template-unit.sh
# under the sanitizers: the fuzz targets and the counting monkey (see README)
./scripts/sanitize.sh
