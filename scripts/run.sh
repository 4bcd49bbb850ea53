#!/bin/sh
# Installs what is missing, builds and starts the program in the per-user working folder.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
exec ./build/bin/kaperon6 "$@"
