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
# the same again under the sanitizers, with the fuzz targets
./scripts/sanitize.sh
