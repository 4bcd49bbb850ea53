#!/bin/sh
# Installs what is missing, builds what the package installs (no test
# program) with Debian's compiler and linker flags (dpkg-buildflags) and
# makes the Debian package build/kaperon6_<version>_<arch>.deb (install it
# with apt-get install ./build/kaperon6_*.deb).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAPERON_DPKG_BUILDFLAGS=ON >/dev/null
./scripts/build.sh
cd build
rm -f kaperon6_*.deb
cpack -G DEB
ls "$PWD"/kaperon6_*.deb
