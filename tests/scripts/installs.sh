#!/bin/sh
# installs.sh SOURCE_DIR
#
# What the run, package and test commands would install on a machine that
# has none of the packages: each command is started with dpkg-query,
# apt-get and sudo replaced by stand-ins that record the apt-get install
# command and then fail it, so the command stops there (nothing is built or
# installed).
#   run      what building and running needs: Qt, its Japanese translation,
#            FluidSynth, the SoundFont, the fonts; no test package (no
#            Samba, FUSE, clang, GoogleTest, Google Benchmark, lintian, ...)
#   package  that and dpkg-dev, still no test package
#   test     everything the tests use as well
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$tmp/bin"
# nothing is installed
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/bin/sh
case "$*" in
*install*) echo "$*" >>"$KAP_APT_LOG"; exit 100 ;;
esac
exit 0
STUB
cat >"$tmp/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$tmp/bin/"*

# The packages the command asked apt-get for, one a line, sorted.
asked() {
    log=$tmp/$1.log
    : >"$log"
    KAP_APT_LOG=$log PATH="$tmp/bin:$PATH" sh "$src/scripts/$1.sh" >"$tmp/$1.out" 2>&1 \
        && fail "$1.sh went on after apt-get install failed"
    [ "$(wc -l <"$log")" -eq 1 ] || { cat "$tmp/$1.out"; fail "$1.sh ran apt-get install $(wc -l <"$log") times"; }
    tr ' ' '\n' <"$log" | grep -v '^-' | grep -vx install | grep . | sort
}

has() { grep -qx "$2" "$tmp/$1.pkgs" || fail "$1.sh would not install $2"; }
lacks() {
    found=$(grep -E "^($2)\$" "$tmp/$1.pkgs" || true)
    [ -z "$found" ] || fail "$1.sh would install $(echo $found)"
}

for cmd in run package test; do
    asked $cmd >"$tmp/$cmd.pkgs"
    echo "$cmd.sh would install: $(tr '\n' ' ' <"$tmp/$cmd.pkgs")"
done

# what the program is built from and what it loads while it runs
for cmd in run package test; do
    for p in cmake g++ qt6-base-dev qt6-charts-dev qt6-qpa-plugins qt6-translations-l10n \
             libfluidsynth-dev timgm6mb-soundfont libasound2-dev fonts-ipafont-gothic libgif-dev; do
        has $cmd $p
    done
done
# only the tests and the benchmark use these
test_only='samba.*|smbnetfs|ccache|libx11-dev|libxtst-dev|fuse.*|clang.*|libclang.*|libgtest-dev|googletest|libgmock-dev|libbenchmark-dev|lintian|xvfb|xauth|poppler-utils|appstream|desktop-file-utils|groff-base|at-spi2-core|dbus-daemon|gir1.2-atspi-2.0|python3-gi|python3-xlib'
lacks run "$test_only"
lacks package "$test_only"
for p in dpkg-dev file; do has package $p; done
for p in samba smbnetfs fuse3 clang-14 libclang-rt-14-dev ccache libgtest-dev googletest libbenchmark-dev libx11-dev libxtst-dev \
         lintian xvfb poppler-utils appstream desktop-file-utils dpkg-dev at-spi2-core dbus-daemon \
         gir1.2-atspi-2.0 python3-gi python3-xlib; do
    has test $p
done
# the run command asks for nothing the test command does not
comm -23 "$tmp/run.pkgs" "$tmp/test.pkgs" | grep . && fail "run.sh installs packages test.sh does not"
echo "each command installs what it needs"
