#!/bin/sh
# Installs what is missing, builds the test programs and runs every test
# (core and offscreen screen tests).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh test_programs
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
# under the sanitizers: the fuzz targets and the counting monkey (see README)
./scripts/sanitize.sh
