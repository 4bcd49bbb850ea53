#!/bin/sh
# Adds the template unit (templates/unit) to a copy of the source as a
# further unit, exactly as the README's "Adding a unit" says, builds that copy
# and runs the catalogue, record, usage text, menu and screen tests on it.
#   scripts/template-unit.sh [FOLDER]   the copy goes into FOLDER (kept), or
#                                       into a temporary folder (removed)
set -e
src=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "$1" ]; then
    work=$1
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT INT TERM
fi
rm -rf "$work/src"
mkdir -p "$work/src"
# the source as it stands, without build folders
tar -C "$src" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$work/src" -xf -
cd "$work/src"

# ---- the README's steps ------------------------------------------------
cp -r templates/unit/src templates/unit/data templates/unit/tests .
cat templates/unit/catalogue-row.inc >>src/catalogue/Units.inc
# -------------------------------------------------------------------------

launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    # objects that do not depend on the catalogue come from the first build
    export CCACHE_BASEDIR="$work/src" CCACHE_NOHASHDIR=1
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
cmake --build build -j"$(nproc)" --target core_tests test_unit_catalogue test_menu test_usage \
    test_template_unit test_records
cd build
QT_QPA_PLATFORM=offscreen JACK_NO_START_SERVER=1 ctest --output-on-failure -j"$(nproc)" \
    -R '^(UnitCatalogue|Record|HelpFiles|TemplateGenerator|ClassTable|History)|^test_(unit_catalogue|menu|usage|template_unit|records)$'
