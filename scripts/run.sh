#!/bin/sh
# Installs what building and running needs and is missing (scripts/deps.sh
# run: no test package), builds the program (only when a source changed
# since the last build from here) and starts it in the per-user working folder.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh run
stamp=build/.program-built
if [ ! -x build/bin/kaperon6 ] || [ ! -f "$stamp" ] ||
   [ -n "$(find CMakeLists.txt src tools data -newer "$stamp" -print -quit)" ]; then
    # The stamp is taken before building, so a change made while building is
    # seen by the next start; it becomes the "built" stamp only after success.
    mkdir -p build
    touch build/.program-building
    ./scripts/build.sh program
    mv -f build/.program-building "$stamp"
fi
exec ./build/bin/kaperon6 "$@"
