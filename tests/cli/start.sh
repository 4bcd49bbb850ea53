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
*) fail "unknown part $part" ;;
esac
