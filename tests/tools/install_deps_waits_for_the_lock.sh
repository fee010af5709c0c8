#!/usr/bin/env bash
# tools/install-deps on a machine whose package manager is busy (its own updates at first
# boot): apt-get refuses twice for the lock, and the script waits, says so, and goes on.
# A stand-in apt-get and dpkg-query come first on PATH; nothing is installed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: apt-get runs through sudo for an ordinary user"; exit 0; }
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat > "$fake/dpkg-query" <<'SH'
#!/bin/sh
exit 1
SH
cat > "$fake/apt-get" <<SH
#!/bin/sh
count=\$(cat "$fake/calls" 2>/dev/null || echo 0)
echo \$((count + 1)) > "$fake/calls"
echo "\$*" >> "$fake/asked"
if [ "\$count" -lt 2 ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  exit 100
fi
exit 0
SH
chmod +x "$fake/dpkg-query" "$fake/apt-get"
out=$(PATH="$fake:$PATH" ORK_APT_WAIT_STEP=0 "$repo/tools/install-deps" --demo 2>&1)
echo "$out"
[ "$(grep -c 'the package manager is busy' <<<"$out")" -eq 2 ] || { echo "FAIL: the waits were not said twice"; exit 1; }
grep -q ' install -y' "$fake/asked" || { echo "FAIL: the install was never asked for after the waits"; exit 1; }
[ "$(cat "$fake/calls")" -eq 4 ] || { echo "FAIL: apt-get ran $(cat "$fake/calls") times, not 4"; exit 1; }
# A failure that is not the lock is not waited for.
rm -f "$fake/calls" "$fake/asked"
cat > "$fake/apt-get" <<'SH'
#!/bin/sh
echo "E: Unable to locate package nothing-such" >&2
exit 100
SH
if PATH="$fake:$PATH" ORK_APT_WAIT_STEP=0 "$repo/tools/install-deps" --demo > "$fake/out" 2>&1; then
  echo "FAIL: a failed install reported success"; exit 1
fi
if grep -q 'the package manager is busy' "$fake/out"; then echo "FAIL: waited where there was no lock"; exit 1; fi
echo "install-deps waited for the lock and went on"
