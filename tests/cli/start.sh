#!/bin/sh
# start.sh PART PROGRAM
#
# How the program starts, as a user or an administrator sees it:
#   config    without --workdir, the folder named in the computer's
#             configuration file is used, and a user's own file overrides it;
#             a configured folder that is not there (a share not mounted) is
#             told and never made
#   filesize  under a file-size limit of 1000 blocks (ulimit -f 1000) the
#             program starts and shows its first screen
#   nodisplay without a display the program says so in Japanese and English
#             and ends with status 1 (not Qt's abort); the report needs none
#   quiet     a normal start on X11 (under xvfb-run) without XDG_RUNTIME_DIR,
#             as root or through runuser, prints nothing on standard error
# Runs the program with --first-frame on the offscreen platform.
set -eu
part=$1 program=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen JACK_NO_START_SERVER=1
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config"
export XDG_CONFIG_DIRS="$tmp/etc/xdg" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# the program starts, shows its first screen and ends
starts() {
    out=$("$program" "$@" --first-frame 2>"$tmp/err") || { cat "$tmp/err"; fail "exit status $? for $*"; }
    echo "$out" | grep -q '^first-frame\b' || { cat "$tmp/err"; fail "no first frame for $*"; }
}

case $part in
config)
    mkdir -p "$XDG_CONFIG_DIRS/kaperon6"
    printf '# the school server\n[General]\nworkdir=%s\n' "$tmp/server/kaperon6" \
        >"$XDG_CONFIG_DIRS/kaperon6/kaperon6.conf"
    # the share is not mounted: told, nothing made there or here
    if "$program" --report csv >"$tmp/out" 2>"$tmp/err"; then fail "a missing configured folder was not told"; fi
    grep -q "で指定されたフォルダー $tmp/server/kaperon6 がありません" "$tmp/err" || { cat "$tmp/err"; fail "no word on the missing folder"; }
    [ ! -e "$tmp/server" ] || fail "the configured folder was made"
    [ ! -e "$XDG_DATA_HOME/kaperon6" ] || fail "a folder on this computer was made instead"
    mkdir -p "$tmp/server/kaperon6" "$tmp/mine"
    starts
    [ -f "$tmp/server/kaperon6/syo6a/1236a.txt" ] || fail "the configured folder was not used"
    [ ! -e "$XDG_DATA_HOME/kaperon6" ] || fail "the per-user folder was made as well"
    mkdir -p "$XDG_CONFIG_HOME/kaperon6"
    printf '[General]\nworkdir=%s\n' "$tmp/mine" >"$XDG_CONFIG_HOME/kaperon6/kaperon6.conf"
    starts
    [ -f "$tmp/mine/syo6a/1236a.txt" ] || fail "the user's own file did not win"
    starts --workdir "$tmp/given"
    [ -f "$tmp/given/syo6a/1236a.txt" ] || fail "--workdir did not win"
    echo "configured folders used"
    ;;
filesize)
    ulimit -f 1000
    starts --workdir "$tmp/w"
    [ -f "$tmp/w/syo6a/1236a.txt" ] || fail "no record 123"
    echo "started under ulimit -f 1000"
    ;;
nodisplay)
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --workdir "$tmp/w" \
        >"$tmp/out" 2>"$tmp/err" || rc=$?
    [ "$rc" -eq 1 ] || { cat "$tmp/err"; fail "exit status $rc without a display, expected 1"; }
    [ ! -s "$tmp/out" ] || fail "standard output: $(cat "$tmp/out")"
    cat >"$tmp/told" <<'TOLD'
kaperon6: 画面（ディスプレイ）を開けないため、起動できません。
  デスクトップにログインして起動してください（リモートからは DISPLAY を設定します）。
kaperon6: cannot start: no display could be opened.
  Start it in a desktop session (from elsewhere, set DISPLAY).
  --help, --version and --report csv|pdf need no display.
TOLD
    head -n 5 "$tmp/err" | cmp -s - "$tmp/told" || { cat "$tmp/err"; fail "not told that a display is needed"; }
    ! grep -q 'Reinstalling' "$tmp/err" || fail "Qt's advice to reinstall is shown"
    # the lines Qt said before, for an administrator
    sed -n '6,$p' "$tmp/err" | grep -qv '^  Qt: ' && { cat "$tmp/err"; fail "other lines than Qt's below"; }
    starts --workdir "$tmp/w" # offscreen: makes record 123 for the report
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --workdir "$tmp/w" --report csv \
        >"$tmp/csv" 2>"$tmp/err" || { cat "$tmp/err"; fail "the report failed without a display"; }
    echo "told that a display is needed"
    ;;
quiet)
    command -v xvfb-run >/dev/null || { echo "skipped: xvfb-run is not installed"; exit 77; }
    unset XDG_RUNTIME_DIR
    out=$(xvfb-run -a env QT_QPA_PLATFORM=xcb "$program" --workdir "$tmp/w" --first-frame 2>"$tmp/err") \
        || { cat "$tmp/err"; fail "exit status $?"; }
    echo "$out" | grep -q '^first-frame ' || fail "no first frame"
    [ ! -s "$tmp/err" ] || { cat "$tmp/err"; fail "printed on standard error at a normal start"; }
    echo "nothing on standard error"
    ;;
*) fail "unknown part $part" ;;
esac
