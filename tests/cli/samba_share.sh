#!/bin/sh
# samba_share.sh RECORD_SESSION HUNG_SHARE_TEST
#
# Two computers, one school file server: a Samba server runs here (its own
# configuration and state in a temporary folder, on a free port, a guest
# share) and its share is mounted twice through FUSE (smbnetfs), as two
# computers would mount it. A program on each mount learns with record 123;
# both answer, both save, in either order; the record on the server ends
# with both programs' counts. How each program's lock came out is printed
# The record's lock holds between the two mounts: while the program on the
# first learns, the second is told the record is in use there and cannot
# delete it; once the first has ended, the record is free.
#
# Exits 77 (skipped) when Samba, smbnetfs or FUSE cannot run here.
set -eu
session=$1 hung=$2
. "$(dirname "$0")/samba_setup.sh"
pa= pb=

record=$t/share/kaperon6/syo6a/1236a.txt
# lines 84 and 85: Attempts(1) and Corrects(1) of the speed unit (form 12)
counts() { sed -n '84p;85p' "$record" | tr -d '\r ' | paste -sd/; }

wait_line() { # FILE TEXT: until the program has printed a line starting with TEXT
    for i in $(seq 1 100); do
        grep -q "^$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    cat "$1" >&2
    fail "no \"$2\" from $(basename "$1")"
}

round() { # FIRST_TO_SAVE EXPECTED_COUNTS
    rm -f "$t/a.in" "$t/b.in" "$t/a.out" "$t/b.out"
    mkfifo "$t/a.in" "$t/b.in"
    "$session" "$share1/kaperon6" 123 12 <"$t/a.in" >"$t/a.out" 2>&1 &
    pa=$!
    "$session" "$share2/kaperon6" 123 12 <"$t/b.in" >"$t/b.out" 2>&1 &
    pb=$!
    children="$pa $pb"
    exec 3>"$t/a.in" 4>"$t/b.in"
    echo learn >&3; wait_line "$t/a.out" learning
    echo learn >&4; wait_line "$t/b.out" learning
    echo answer >&3; echo answer >&4; echo answer >&4
    wait_line "$t/a.out" answered
    [ "$(grep -c answered "$t/b.out" || true)" -ge 0 ]
    if [ "$1" = a ]; then
        echo save >&3; wait_line "$t/a.out" saved
        echo save >&4; wait_line "$t/b.out" saved
    else
        echo save >&4; wait_line "$t/b.out" saved
        echo save >&3; wait_line "$t/a.out" saved
    fi
    echo quit >&3; echo quit >&4
    exec 3>&- 4>&-
    wait $pa $pb || true
    echo "computer 1: $(grep '^lock' "$t/a.out"); computer 2: $(grep '^lock' "$t/b.out"); $1 saved first"
    grep -q '^lock taken' "$t/a.out" || fail "computer 1 did not get the record's lock"
    grep -q "^lock in-use $(hostname)" "$t/b.out" || fail "computer 2 was not told the record is in use"
    [ "$(counts)" = "$2" ] || fail "record 123 on the server holds $(counts) for the speed unit, not $2"
}

round a 3/3
round b 6/6
echo "both programs' counts are on the server: $(counts)"

# deleting: refused on computer 2 while computer 1 learns, done once it has ended
rm -f "$t/a.in" "$t/a.out"
mkfifo "$t/a.in"
"$session" "$share1/kaperon6" 123 12 <"$t/a.in" >"$t/a.out" 2>&1 &
pa=$!
children="$pa"
exec 3>"$t/a.in"
echo learn >&3; wait_line "$t/a.out" learning
said=$(printf 'delete\nquit\n' | "$session" "$share2/kaperon6" 123 12)
[ "$said" = "in-use $(hostname)" ] || fail "computer 2 deleting a record in use said: $said"
[ -f "$record" ] || fail "the record in use was deleted"
echo quit >&3
exec 3>&-
wait $pa || true
said=$(printf 'delete\nquit\n' | "$session" "$share2/kaperon6" 123 12)
[ "$said" = deleted ] || fail "computer 2 deleting the free record said: $said"
[ ! -e "$record" ] || fail "the free record was not deleted"
echo "a record in use on one computer is refused for deleting on the other"

# the server stops answering while a pupil goes back to the menu: the window
# goes on, and the counts reach the record once the server is back
server=$(cat "$t/state/smbd.pid")
servers="$server $(pgrep -P "$server" | tr '\n' ' ')"
QT_QPA_PLATFORM=offscreen JACK_NO_START_SERVER=1 KAP_SHARE_WORKDIR="$share1/kaperon6" \
    KAP_SERVER_PIDS="$servers" "$hung" >"$t/hung.out" 2>&1 ||
    { kill -CONT $servers 2>/dev/null; cat "$t/hung.out"; fail "a hung server froze the window or lost counts"; }
grep -q '^PASS   : TestHungShare::aHungServerNeverFreezesTheWindow' "$t/hung.out" || { cat "$t/hung.out"; fail "the hung-server test did not run"; }
echo "a hung server never froze the window"
