#!/bin/bash
# Publishing a site of 5,000 files (200 MB) to pyftpdlib on loopback: `pelftp publish`
# beside `lftp -e "mirror -R"` on the same server and the same tree, each into a folder of
# its own. Times what the author waits for: the first publish, a publish with nothing to
# do, and a publish after one file changed.
#   bench/publish_bench.sh [BUILD_FOLDER]   (a Release build; default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The site: 3 levels, 5,000 files of 40,000 bytes.
site="$work/site"
for a in $(seq 0 9); do
  for b in $(seq 0 9); do
    mkdir -p "$site/s$a/t$b"
    for c in $(seq 0 49); do
      head -c 40000 /dev/urandom >"$site/s$a/t$b/page$c.html"
    done
  done
done
mkdir -p "$work/root/pelftp" "$work/root/lftp" "$work/settings" "$work/config"

/usr/bin/python3 "$(dirname "$0")/../tests/support/ftp_test_server.py" "$work/root" bench benchpw >"$work/port" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 1 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
cat >"$work/settings/ftpcon.ini" <<INI
[bench]
Host=127.0.0.1:$port
UserID=bench
Password=wphcneb
Passive=1
INI

# Seconds the command took, or "failed" (its output on standard error).
seconds() {
  if /usr/bin/time -f %e -o "$work/time" "$@" >"$work/last.out" 2>&1; then
    cat "$work/time"
  else
    tail -5 "$work/last.out" >&2
    echo failed
  fi
}
pelftp() {
  XDG_CONFIG_HOME="$work/config" seconds "$build/pelftp" publish bench "$site" /pelftp --settings "$work/settings"
}
lftp_mirror() {
  seconds lftp -u bench,benchpw -p "$port" -e "set ftp:passive-mode on; mirror -R $* $site /lftp; quit" 127.0.0.1
}

printf '%-32s %10s %10s\n' "5,000 files, 200 MB" "pelftp s" "lftp s"
printf '%-32s %10s %10s\n' "first publish" "$(pelftp)" "$(lftp_mirror)"
printf '%-32s %10s %10s\n' "nothing to do" "$(pelftp)" "$(lftp_mirror --only-newer)"
sleep 1
echo "changed" >>"$site/s5/t5/page25.html"
touch "$site/s5/t5/page25.html"
printf '%-32s %10s %10s\n' "one file changed" "$(pelftp)" "$(lftp_mirror --only-newer)"
diff -r "$site" "$work/root/pelftp" >/dev/null && echo "pelftp's copy equals the site"
