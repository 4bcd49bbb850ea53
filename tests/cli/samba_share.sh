#!/bin/sh
# samba_share.sh RECORD_SESSION
#
# Two computers, one school file server: a Samba server runs here (its own
# configuration and state in a temporary folder, on a free port, a guest
# share) and its share is mounted twice through FUSE (smbnetfs), as two
# computers would mount it. A program on each mount learns with record 123;
# both answer, both save, in either order; the record on the server ends
# with both programs' counts. How each program's lock came out is printed
# (a lock taken through one smbnetfs mount is not seen through the other).
#
# Exits 77 (skipped) when Samba, smbnetfs or FUSE cannot run here.
set -eu
session=$1
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in smbd smbnetfs fusermount; do
    command -v $tool >/dev/null || skip "$tool is not installed (samba, smbnetfs, fuse3)"
done
[ -c /dev/fuse ] || skip "no /dev/fuse in this machine"
[ "$(id -u)" -eq 0 ] || skip "the Samba server of this test runs as root"

t=$(mktemp -d)
pa= pb=
cleanup() {
    for fd in 3 4; do eval "exec $fd>&-" 2>/dev/null || true; done
    for p in $pa $pb; do kill "$p" 2>/dev/null || true; done
    for m in m1 m2; do
        fusermount -u "$t/$m" 2>/dev/null || fusermount -uz "$t/$m" 2>/dev/null || true
    done
    [ -s "$t/state/smbd.pid" ] && kill "$(cat "$t/state/smbd.pid")" 2>/dev/null || true
    rm -rf "$t"
}
trap cleanup EXIT INT TERM
mkdir -p "$t/share" "$t/m1" "$t/m2" "$t/state" "$t/home/.smb"
chmod 2777 "$t/share"

# a free port
port=
for try in 1 2 3 4 5 6 7 8; do
    p=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 20000))
    if ! (ss -ltn 2>/dev/null || true) | grep -q ":$p "; then port=$p; break; fi
done
[ -n "$port" ] || skip "no free port found"

cat >"$t/smb.conf" <<CONF
[global]
  server role = standalone server
  map to guest = Bad User
  smb ports = $port
  bind interfaces only = yes
  interfaces = lo
  disable netbios = yes
  pid directory = $t/state
  lock directory = $t/state
  state directory = $t/state
  cache directory = $t/state
  private dir = $t/state
  log file = $t/state/log.%m
[kshare]
  path = $t/share
  guest ok = yes
  read only = no
  force user = root
CONF
smbd -D -s "$t/smb.conf" >"$t/smbd.out" 2>&1 || skip "smbd cannot start here: $(head -c 300 "$t/smbd.out")"
printf '[global]\n  client min protocol = SMB2\n  smb ports = %s\n' "$port" >"$t/home/.smb/smb.conf"
printf 'smb_query_browsers "false"\nauth "guest" ""\n' >"$t/home/.smb/smbnetfs.conf"
chmod 600 "$t/home/.smb/smbnetfs.conf"
for m in m1 m2; do
    HOME="$t/home" smbnetfs "$t/$m" >"$t/$m.log" 2>&1 || skip "smbnetfs cannot mount through FUSE here: $(head -c 300 "$t/$m.log")"
done
# the port goes in the host part of the path (the client takes no port from smb.conf)
share1=$t/m1/127.0.0.1:$port/kshare share2=$t/m2/127.0.0.1:$port/kshare
for i in $(seq 1 40); do
    [ -d "$share1" ] && [ -d "$share2" ] && break
    sleep 0.5
done
[ -d "$share1" ] && [ -d "$share2" ] || skip "the share does not show through the mounts"
# one server: written through one mount, read through the other
shown=
for i in $(seq 1 20); do
    if echo hello >"$share1/probe" 2>/dev/null && [ "$(cat "$share2/probe" 2>/dev/null)" = hello ]; then shown=yes; break; fi
    sleep 0.5
done
[ -n "$shown" ] || fail "the two mounts do not show one share"
rm -f "$share1/probe"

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
    [ "$(counts)" = "$2" ] || fail "record 123 on the server holds $(counts) for the speed unit, not $2"
}

round a 3/3
round b 6/6
echo "both programs' counts are on the server: $(counts)"
