#!/bin/sh
# Installs what is missing, builds and makes the Debian package
# build/kaperon6_<version>_<arch>.deb (install it with apt-get install ./build/kaperon6_*.deb).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
cd build
rm -f kaperon6_*.deb
cpack -G DEB
ls "$PWD"/kaperon6_*.deb
