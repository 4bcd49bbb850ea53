# Sourced by the shared-folder tests: a Samba server runs here (its own
# configuration and state in a temporary folder, on a free port, a guest
# share) and its share is mounted twice through FUSE (smbnetfs), as two
# computers would mount it. Sets t (the temporary folder; t/share is the
# server's folder), share1 and share2 (the share through each mount), and
# removes everything at exit. Exits 77 (skipped) when Samba, smbnetfs or
# FUSE cannot run here.
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in smbd smbnetfs fusermount; do
    command -v $tool >/dev/null || skip "$tool is not installed (samba, smbnetfs, fuse3)"
done
[ -c /dev/fuse ] || skip "no /dev/fuse in this machine"
[ "$(id -u)" -eq 0 ] || skip "the Samba server of this test runs as root"

t=$(mktemp -d)
children=
samba_cleanup() {
    for fd in 3 4 5; do eval "exec $fd>&-" 2>/dev/null || true; done
    for p in $children; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for m in m1 m2; do
        fusermount -u "$t/$m" 2>/dev/null || fusermount -uz "$t/$m" 2>/dev/null || true
    done
    [ -s "$t/state/smbd.pid" ] && kill "$(cat "$t/state/smbd.pid")" 2>/dev/null || true
    rm -rf "$t"
}
trap samba_cleanup EXIT INT TERM
mkdir -p "$t/share" "$t/m1" "$t/m2" "$t/state" "$t/home/.smb"
chmod 2777 "$t/share"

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
