#!/bin/sh
# Installs whatever the build, the program and the tests need and is missing.
set -e
PKGS="cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libfluidsynth-dev \
timgm6mb-soundfont fonts-ipafont-gothic fontconfig libgtest-dev googletest libgif-dev \
libbenchmark-dev xvfb xauth libc-bin dpkg-dev file desktop-file-utils appstream"
MISSING=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        MISSING="$MISSING $p"
    fi
done
if [ -n "$MISSING" ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $MISSING
fi
