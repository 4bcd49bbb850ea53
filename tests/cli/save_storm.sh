#!/bin/sh
# save_storm.sh local|share RECORD_SESSION NO_LOCKS_LIBRARY KAPERON6
#
# Storms of simultaneous saves on one record: in each round eight programs
# read record 123, count answers of their own and save at the same instant.
#   local  one folder on this computer, every byte-range lock failing (the
#          library preloaded into each program), the class report reading
#          the folder in a loop
#   share  a Samba share mounted twice as two computers (four programs on
#          each mount), the class report reading the record in a loop through
#          the second mount
# The record must end with the exact sum of every program's answers, every
# save must say "saved" (no "recreated" after a record that was never gone,
# no "failed" with the share healthy), and record 123 must be in the folder
# at every moment (watched through the server's own folder).
set -eu
where=$1 session=$2 nolocks=$3 program=$4
PROGRAMS=${KAP_STORM_PROGRAMS:-8}
ROUNDS=${KAP_STORM_ROUNDS:-6}
ANSWERS=3

if [ "$where" = share ]; then
    . "$(dirname "$0")/samba_setup.sh"
    dir1=$share1/kaperon6 dir2=$share2/kaperon6 server=$t/share/kaperon6
    preload=
else
    skip() { echo "skipped: $*"; exit 77; }
    fail() { echo "FAIL: $*" >&2; exit 1; }
    t=$(mktemp -d)
    children=
    trap 'for p in $children; do kill $p 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$t"' EXIT INT TERM
    dir1=$t/kaperon6 dir2=$t/kaperon6 server=$t/kaperon6
    preload=$nolocks
fi

# the folder and record 123
printf 'learn\nquit\n' | "$session" "$dir1" 123 12 >"$t/prepare.out" 2>&1 || { cat "$t/prepare.out"; fail "cannot prepare the folder"; }
record=$server/syo6a/1236a.txt
[ -f "$record" ] || fail "record 123 was not made"
# lines 84 and 85: Attempts(1) and Corrects(1) of the speed unit (form 12)
counts() { sed -n '84p;85p' "$record" | tr -d '\r ' | paste -sd/; }
base=$(counts)
[ "$base" = 0/0 ] || fail "record 123 starts with $base"

# the teacher's class report in a loop on the other mount
(while :; do QT_QPA_PLATFORM=offscreen "$program" --report csv --workdir "$dir2" >/dev/null 2>&1 || true; done) &
children="$children $!"
# a watcher on the server's own folder: the record is never missing
(while :; do [ -e "$record" ] || echo "missing at $(date +%T.%N)" >>"$t/missing"; sleep 0.005; done) &
children="$children $!"

total=0
bad_rounds=0
round=1
while [ "$round" -le "$ROUNDS" ]; do
    start=$(( $(date +%s%N) + 700000000 ))
    pids=
    p=1
    while [ "$p" -le "$PROGRAMS" ]; do
        if [ $((p % 2)) -eq 1 ]; then d=$dir1; else d=$dir2; fi
        LD_PRELOAD=$preload "$session" storm "$d" 123 12 $ANSWERS $start >"$t/r$round.p$p" 2>&1 &
        pids="$pids $!"
        p=$((p + 1))
    done
    for pid in $pids; do wait "$pid" || true; done
    total=$((total + PROGRAMS * ANSWERS))
    said=$(cat "$t"/r$round.p* | sort | uniq -c | tr -s ' \n' ' ')
    now=$(counts)
    echo "round $round: $said -> record holds $now (expected $total/$total)"
    if [ "$now" != "$total/$total" ] || grep -qv '^saved$' "$t"/r$round.p*; then
        bad_rounds=$((bad_rounds + 1))
        # what a lost round leaves is counted from the record from then on
        total=${now%/*}
    fi
    round=$((round + 1))
done
for p in $children; do kill "$p" 2>/dev/null || true; done
wait 2>/dev/null || true
children=
missing=0
[ -f "$t/missing" ] && missing=$(wc -l <"$t/missing")
echo "$where: $bad_rounds of $ROUNDS rounds lost counts or said something other than saved; record missing $missing times"
[ "$bad_rounds" -eq 0 ] || fail "$bad_rounds rounds went wrong"
[ "$missing" -eq 0 ] || fail "record 123 was missing from the folder $missing times"
