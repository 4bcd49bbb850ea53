#!/bin/sh
# qt_options.sh PROGRAM QT_MINIMAL
#
# Qt's own options, compared with the smallest Qt Widgets program
# (tests/tools/qt_minimal.cpp, which prints what Qt left of its command
# line): every option Qt takes out, on the offscreen window system and on
# X11 (under xvfb-run, when installed), kaperon6 accepts with its value
# (--version answers after it); what Qt leaves, kaperon6 refuses as unknown
# (status 2), as before. -sync, named by Qt's documentation though Qt 6 no
# longer takes it, is accepted too. Then the program starts with such
# options and paints its first screen, on both window systems.
set -eu
program=$1 minimal=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }
export JACK_NO_START_SERVER=1 XDG_RUNTIME_DIR="$tmp/run" HOME="$tmp/home"
mkdir -m 700 "$tmp/run" && mkdir "$tmp/home"
version=$("$program" --version)

# Options of Qt 6 and its X11 plugin, and a few that are not (older Qt's,
# or forms Qt does not read), one a line with their values.
cat >"$tmp/candidates" <<'LIST'
-platformpluginpath /nonexistent
-platformtheme none
-plugin none
-qwindowgeometry 640x480+0+0
-geometry 640x480+0+0
-qwindowtitle カペロン
-title カペロン
-qwindowicon none.png
-icon none.png
-reverse
-session s1
-testability
-style Fusion
-style=Fusion
--style=Fusion
-stylesheet none.qss
-stylesheet=none.qss
-widgetcount
-qdevel
-qdebug
-qmljsdebugger port:3768
-qmljsdebugger=port:3768
-display :0
-name kaperon6
-nograb
-dograb
-visual 33
--title カペロン
--name kaperon6
--reverse
-sync
-session=s1
-title=t
-platform=offscreen
-graphicssystem raster
-fn IPAGothic
-bg white
-cmap
-inputstyle onthespot
LIST

# What Qt takes out: the candidates the minimal program does not print, on
# the window system given (-display names the display it runs on).
cat >"$tmp/took.sh" <<'LOOP'
platform=$1 minimal=$2 candidates=$3
while IFS= read -r line; do
    given=$line
    [ "$line" = "-display :0" ] && given="-display ${DISPLAY:-:0}"
    # shellcheck disable=SC2086
    left=$(QT_QPA_PLATFORM=$platform "$minimal" $given END 2>/dev/null) || exit 1
    [ "$left" != END ] || echo "$line"
done <"$candidates"
LOOP
sh "$tmp/took.sh" offscreen "$minimal" "$tmp/candidates" >"$tmp/taken" || fail "the minimal program failed"
if command -v xvfb-run >/dev/null; then
    xvfb-run -a sh "$tmp/took.sh" xcb "$minimal" "$tmp/candidates" >>"$tmp/taken" \
        || fail "the minimal program failed on X11"
else
    echo "xvfb-run is not installed: Qt's X11 options are not compared"
fi
sort -u "$tmp/taken" -o "$tmp/taken"
echo "Qt takes: $(tr '\n' ',' <"$tmp/taken")"
# the X11 options were seen only when xvfb-run ran
for must in "-platformtheme none" "-title カペロン" "-testability" "-qmljsdebugger port:3768" "-style Fusion"; do
    grep -qxF -- "$must" "$tmp/taken" || fail "the minimal program did not take $must"
done

while IFS= read -r line; do
    # shellcheck disable=SC2086
    out=$("$program" $line --version 2>"$tmp/err") && rc=0 || rc=$?
    if grep -qxF -- "$line" "$tmp/taken" || [ "$line" = -sync ]; then
        [ "$rc" -eq 0 ] && [ "$out" = "$version" ] || { cat "$tmp/err"; fail "Qt takes $line, kaperon6 gave status $rc"; }
    else
        [ "$rc" -eq 2 ] || fail "Qt leaves $line, kaperon6 gave status $rc instead of 2"
        grep -q "^kaperon6: unknown option ${line%% *}\$" "$tmp/err" || { cat "$tmp/err"; fail "no 'unknown option' for $line"; }
    fi
done <"$tmp/candidates"
echo "every option Qt takes is accepted"

# starting with them: Qt takes its own, kaperon6 what is left (an X11
# option on the offscreen window system is left by Qt and passed over)
starts() {
    out=$("$@" --workdir "$tmp/w" --first-frame 2>"$tmp/err") || { cat "$tmp/err"; fail "status $? for $*"; }
    echo "$out" | grep -q '^first-frame ' || { cat "$tmp/err"; fail "no first frame for $*"; }
}
starts env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" -title カペロン -name kaperon6 -testability \
    -qwindowtitle カペロン -nograb -qmljsdebugger=port:3768 -display :0 -session s1 -sync
if command -v xvfb-run >/dev/null; then
    starts xvfb-run -a sh -c 'QT_QPA_PLATFORM=xcb exec "$0" -display "$DISPLAY" -name kaperon6 -title カペロン -icon none.png -nograb -sync "$@"' "$program"
fi
echo "started with Qt's options"
