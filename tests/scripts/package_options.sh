#!/bin/sh
# package_options.sh SOURCE_DIR
#
# What scripts/package.sh asks of CMake and CPack, with both replaced by
# stand-ins that record their command lines (nothing is built): it
# configures and builds its own folder build-package with Debian's flags,
# never ./build; the home page, maintainer, screenshot and AppStream id come
# from its options or else from the environment; a wrong option is refused.
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

# a copy of the scripts in a scratch project folder
mkdir -p "$tmp/project" "$tmp/bin"
cp -R "$src/scripts" "$tmp/project/scripts"
# every package is installed; cmake and cpack record what they are asked
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/sh
for a in "$@"; do case "$a" in -*) ;; *) echo "installed $a" ;; esac; done
STUB
cat >"$tmp/bin/cmake" <<'STUB'
#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done >>"$KAP_LOG"
echo >>"$KAP_LOG"
while [ $# -gt 0 ]; do
    [ "$1" = -B ] && mkdir -p "$2"
    shift
done
STUB
cat >"$tmp/bin/cpack" <<'STUB'
#!/bin/sh
echo "cpack in $(basename "$PWD")" >>"$KAP_LOG"
: >kaperon6_9.9-1_amd64.deb
STUB
chmod +x "$tmp/bin/"*

package() { # LOG ARGS...
    log=$1
    shift
    : >"$log"
    KAP_LOG=$log PATH="$tmp/bin:$PATH" sh "$tmp/project/scripts/package.sh" "$@"
}

unset KAPERON_HOMEPAGE KAPERON_MAINTAINER KAPERON_SCREENSHOT KAPERON_APP_ID
out=$(KAPERON_HOMEPAGE=https://env.example/ KAPERON_MAINTAINER='Env Person <env@example.net>' \
      KAPERON_APP_ID=net.example.env package "$tmp/a.log" \
      --homepage https://school.example/ --screenshot=https://school.example/drill.png \
      --app-id jp.example.school)
cat "$tmp/a.log"
[ "$out" = "$tmp/project/build-package/kaperon6_9.9-1_amd64.deb" ] || fail "package.sh printed: $out"
configure=$(grep -F '[-S][.][-B][build-package]' "$tmp/a.log") || fail "build-package was not configured"
for want in '[-DKAPERON_DPKG_BUILDFLAGS=ON]' '[-DKAPERON_HOMEPAGE=https://school.example/]' \
            '[-DKAPERON_MAINTAINER=Env Person <env@example.net>]' \
            '[-DKAPERON_SCREENSHOT=https://school.example/drill.png]' '[-DKAPERON_APP_ID=jp.example.school]'; do
    echo "$configure" | grep -qF -- "$want" || fail "configured without $want"
done
grep -qF '[--build][build-package]' "$tmp/a.log" || fail "build-package was not built"
grep -qx 'cpack in build-package' "$tmp/a.log" || fail "cpack did not run in build-package"
grep -qE '\[(build|\./build|[^]]*/build)\]' "$tmp/a.log" && fail "package.sh used ./build"
[ ! -e "$tmp/project/build" ] || fail "package.sh made ./build"

# nothing given: the placeholders stay whatever the folder was configured with
package "$tmp/b.log" >/dev/null
grep -F '[-B][build-package]' "$tmp/b.log" | grep -qF 'KAPERON_HOMEPAGE' && fail "a home page was set without one given"

# a wrong option: the usage, status 2, nothing configured
rc=0
package "$tmp/c.log" --homepag x >/dev/null 2>"$tmp/err" || rc=$?
[ "$rc" -eq 2 ] || fail "status $rc for a wrong option"
grep -q '^usage: .*package.sh \[--homepage URL\]' "$tmp/err" || fail "no usage for a wrong option"
[ ! -s "$tmp/c.log" ] || fail "configured after a wrong option"
rc=0
package "$tmp/c.log" --maintainer >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "status $rc for --maintainer without a value"
echo "package.sh builds in build-package with what it was given"
