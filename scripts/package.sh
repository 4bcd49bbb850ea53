#!/bin/sh
# Makes the Debian package build-package/kaperon6_<version>_<arch>.deb (install
# it with apt-get install ./build-package/kaperon6_*.deb): installs what is
# missing (scripts/deps.sh package), then builds what the package installs (no
# test program) in its own folder, build-package, with Debian's compiler and
# linker flags (dpkg-buildflags, hardening included). The folder ./build of the
# run and test commands is left as it is.
#
# What the package and its AppStream metadata name, as options or from the
# environment (an option wins; what is given is kept in build-package for
# the next run; the defaults are placeholders under example.org):
#   --homepage URL      KAPERON_HOMEPAGE     the home page
#   --maintainer TEXT   KAPERON_MAINTAINER   "Name <address>" of the maintainer
#   --screenshot URL    KAPERON_SCREENSHOT   a screenshot for software centres
#   --app-id ID         KAPERON_APP_ID       the AppStream id (reverse domain
#                                            name of the home page)
set -e
usage() {
    echo "usage: $0 [--homepage URL] [--maintainer 'NAME <ADDRESS>'] [--screenshot URL] [--app-id ID]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
    --homepage | --maintainer | --screenshot | --app-id)
        [ $# -ge 2 ] || usage
        case "$1" in
        --homepage) KAPERON_HOMEPAGE=$2 ;;
        --maintainer) KAPERON_MAINTAINER=$2 ;;
        --screenshot) KAPERON_SCREENSHOT=$2 ;;
        --app-id) KAPERON_APP_ID=$2 ;;
        esac
        shift 2
        ;;
    --homepage=*) KAPERON_HOMEPAGE=${1#*=}; shift ;;
    --maintainer=*) KAPERON_MAINTAINER=${1#*=}; shift ;;
    --screenshot=*) KAPERON_SCREENSHOT=${1#*=}; shift ;;
    --app-id=*) KAPERON_APP_ID=${1#*=}; shift ;;
    *) usage ;;
    esac
done
cd "$(dirname "$0")/.."
./scripts/deps.sh package
set -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAPERON_DPKG_BUILDFLAGS=ON
[ -z "${KAPERON_HOMEPAGE:-}" ] || set -- "$@" "-DKAPERON_HOMEPAGE=$KAPERON_HOMEPAGE"
[ -z "${KAPERON_MAINTAINER:-}" ] || set -- "$@" "-DKAPERON_MAINTAINER=$KAPERON_MAINTAINER"
[ -z "${KAPERON_SCREENSHOT:-}" ] || set -- "$@" "-DKAPERON_SCREENSHOT=$KAPERON_SCREENSHOT"
[ -z "${KAPERON_APP_ID:-}" ] || set -- "$@" "-DKAPERON_APP_ID=$KAPERON_APP_ID"
if command -v ccache >/dev/null 2>&1; then
    set -- "$@" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake -S . -B build-package "$@" >/dev/null
cmake --build build-package -j"$(nproc)"
cd build-package
rm -f kaperon6_*.deb
cpack -G DEB >/dev/null
ls "$PWD"/kaperon6_*.deb
