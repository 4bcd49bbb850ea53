#!/bin/sh
# Installs the Debian packages a task needs and that are missing.
#   scripts/deps.sh run       building and running the program (scripts/run.sh)
#   scripts/deps.sh package   that, and making the Debian package (scripts/package.sh)
#   scripts/deps.sh test      that, and everything the tests and the benchmark use
#                             (scripts/test.sh): GoogleTest, Google Benchmark,
#                             Xvfb, poppler-utils, lintian, AppStream and
#                             desktop-file-utils, groff, clang for the sanitizers, and
#                             Samba, smbnetfs and FUSE for the shared-folder test,
#                             ccache for the template unit's build (scripts/template-unit.sh),
#                             the accessibility bus (at-spi2-core, a session bus from
#                             dbus-daemon) with Python's AT-SPI and Xlib for the
#                             test that reads the program from outside,
#                             Xlib and XTest for the benchmark's presses from outside
#   scripts/deps.sh --list TASK   prints the packages TASK needs, one a line,
#                             and installs nothing
set -e
# Building and running: the compiler and CMake, Qt 6 Widgets, Print Support
# and Charts with the window system plugins and Qt's own Japanese translation
# (file and print dialogs, message box buttons), FluidSynth with the
# TimGM6mb SoundFont (the build renders the chime's notes with them; the
# program does not load them), ALSA's library (the program plays the chime
# through it), the IPA Gothic fonts, giflib (the picture painter), libcrypt
# (the teacher password's hash).
RUN="cmake g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins \
qt6-translations-l10n libgl-dev libfluidsynth-dev timgm6mb-soundfont libasound2-dev fonts-ipafont-gothic fontconfig \
libgif-dev libcrypt-dev libc-bin"
# The Debian package: dpkg-buildflags and dpkg-shlibdeps; file for CPack.
PACKAGE="dpkg-dev file"
# Only the tests and the benchmark.
TEST="libgtest-dev googletest libbenchmark-dev xvfb xauth desktop-file-utils appstream lintian groff-base \
samba smbnetfs fuse3 poppler-utils clang-14 libclang-rt-14-dev ccache libx11-dev libxtst-dev \
at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi python3-xlib"

list=""
if [ "$1" = --list ]; then
    list=yes
    shift
fi
case "$1" in
run) PKGS="$RUN" ;;
package) PKGS="$RUN $PACKAGE" ;;
test) PKGS="$RUN $PACKAGE $TEST" ;;
*)
    echo "usage: $0 [--list] run|package|test" >&2
    exit 2
    ;;
esac
if [ -n "$list" ]; then
    for p in $PKGS; do echo "$p"; done
    exit 0
fi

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
