#!/bin/sh
# Installs what is missing, builds the program (only when a source changed
# since the last build from here) and starts it in the per-user working folder.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
stamp=build/.program-built
if [ ! -x build/bin/kaperon6 ] || [ ! -f "$stamp" ] ||
   [ -n "$(find CMakeLists.txt src tools data -newer "$stamp" -print -quit)" ]; then
    # a change made while building is seen by the next start
    touch build/.program-building 2>/dev/null || true
    ./scripts/build.sh program
    mv build/.program-building "$stamp"
fi
exec ./build/bin/kaperon6 "$@"
