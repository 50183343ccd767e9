#!/usr/bin/env bash
# Installs the build into a staging folder, checks the desktop files and AppStream
# metadata, then starts the installed orvane and pelftp headless from a prefix they cannot
# write, and checks that their settings go to the user's config folder instead.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
need() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = true ]; then fail "$1 is missing (scripts/install-deps installs it)"; else echo "SKIP: $1 missing"; fi
  return 1
}

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
stage=$work/stage
prefix=$stage/usr

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }
for f in bin/orvane bin/pelftp share/orvane/tag.lst share/orvane/attrib.lst share/orvane/spc.lst \
         share/orvane/orvane.hlp share/orvane/pelkoftp.hlp \
         share/applications/org.orvane.Orvane.desktop share/applications/org.orvane.PelkosFtp.desktop \
         share/icons/hicolor/scalable/apps/org.orvane.Orvane.svg share/icons/hicolor/scalable/apps/org.orvane.PelkosFtp.svg \
         share/metainfo/org.orvane.Orvane.metainfo.xml share/metainfo/org.orvane.PelkosFtp.metainfo.xml; do
  [ -e "$prefix/$f" ] && pass "installed $f" || fail "not installed: $f"
done
grep -q '^MimeType=.*text/html' "$prefix/share/applications/org.orvane.Orvane.desktop" \
  && pass "orvane offers to open text/html" || fail "orvane.desktop lacks text/html"

if need desktop-file-validate; then
  for d in "$prefix"/share/applications/*.desktop; do
    out=$(desktop-file-validate "$d" 2>&1) && [ -z "$out" ] && pass "desktop-file-validate $(basename "$d")" \
      || fail "desktop-file-validate $(basename "$d"): $out"
  done
fi
if need appstreamcli; then
  for m in "$prefix"/share/metainfo/*.xml; do
    out=$(appstreamcli validate --no-net "$m" 2>&1) && pass "appstreamcli validate $(basename "$m")" \
      || fail "appstreamcli validate $(basename "$m"): $out"
  done
fi

# The prefix becomes read-only. Root writes anywhere whatever the mode bits say, so as
# root the programs run as the unprivileged user "nobody".
chmod -R a-w "$stage"
home=$work/home
mkdir -p "$home"
runas=()
if [ "$(id -u)" -eq 0 ]; then
  need setpriv || exit 1
  chown -R 65534:65534 "$home"
  runas=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
before=$(find "$stage" -printf '%p %s %T@\n' | sort | md5sum)

# The sanitizer build's settings reach the programs through the cleared environment.
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}")
done

# True once the process has its own SIGTERM handler in place (the kernel lists the caught
# signals in /proc; SIGTERM is bit 15).
catches_sigterm() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] && (( 0x$mask & (1 << 14) ))
}

# Starts an installed program, waits for its config folder and its SIGTERM handler (a slow
# build takes seconds to get there), asks it to end as a desktop session would (SIGTERM)
# and checks it ended by itself.
run_installed() {
  local program=$1
  rm -rf "$home/.config" "$home/.local"
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen "${sanitizer_env[@]}" \
    "${runas[@]}" "$prefix/bin/$program" >"$work/$program.log" 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    [ -d "$home/.config/orvane" ] && catches_sigterm $pid && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -TERM $pid 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    fail "$program did not end on SIGTERM"
  fi
  wait $pid
  local rc=$?
  [ $rc -eq 0 ] && pass "$program ended cleanly" || { fail "$program exit code $rc"; cat "$work/$program.log"; }
  [ -d "$home/.config/orvane" ] && pass "$program made its config folder" || fail "$program made no config folder"
}

run_installed orvane
if [ -f "$home/.config/orvane/orvane.ini" ] && grep -q '^\[Directory\]' "$home/.config/orvane/orvane.ini"; then
  pass "orvane.ini written to the config folder"
else
  fail "orvane.ini not in the config folder"
fi
grep -q "Settings cannot be saved" "$work/orvane.log" && fail "orvane said settings cannot be saved"

run_installed pelftp

after=$(find "$stage" -printf '%p %s %T@\n' | sort | md5sum)
[ "$before" = "$after" ] && pass "nothing written into the prefix" || fail "the prefix changed"

echo "install checks failed: $failures"
[ $failures -eq 0 ]
