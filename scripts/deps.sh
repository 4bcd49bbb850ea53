#!/bin/sh
# Installs whatever the build, the program and the tests need and is missing.
set -e
PKGS="cmake g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev \
libfluidsynth-dev timgm6mb-soundfont fonts-ipafont-gothic fontconfig libgtest-dev googletest \
libgif-dev libcrypt-dev libbenchmark-dev xvfb xauth libc-bin dpkg-dev file desktop-file-utils appstream lintian \
samba smbnetfs fuse3 poppler-utils clang-14 libclang-rt-14-dev"
# One query for all of them: the names of those installed.
INSTALLED=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' $PKGS 2>/dev/null |
    sed -n 's/^installed //p' | tr '\n' ' ') "
MISSING=""
for p in $PKGS; do
    case "$INSTALLED" in
    *" $p "*) ;;
    *) MISSING="$MISSING $p" ;;
    esac
done
if [ -n "$MISSING" ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $MISSING
fi
