#!/usr/bin/env bash
# ork-cli.exe through the Windows serial backend, under Wine: the gauge simulator's
# pseudo-terminal becomes a COM port of the Wine prefix. A read of all files equals decode of
# the same image, also when stray bytes wait in the port before it is opened; the connection
# check finds the port in order and the gauge answering, and names a missing port; a gauge
# that never answers ends in the read error within the time limit.
#
#   serial_under_wine.sh GAUGE_SIM ORK_CLI_EXE IMAGE      (WINEPREFIX names the prefix)
set -euo pipefail
sim=$1 cli=$2 image=$3
: "${WINEPREFIX:?the test needs a Wine prefix of its own}"
work=$(mktemp -d)
cleanup() {
  [ -n "${simulator:-}" ] && kill "$simulator" 2>/dev/null || true
  [ -n "${noisy:-}" ] && kill "$noisy" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "serial_under_wine: $*" >&2; exit 1; }

export WINEDEBUG=-all
wine "$cli" decode "$image" --date d > "$work/decoded.txt"  # makes the prefix, the reference
wineserver -w  # the new prefix's first start has ended, its ports' links made
mkfifo "$work/sim.out"
"$sim" "$image" > "$work/sim.out" &
simulator=$!
read -r device < "$work/sim.out"
[ -c "$device" ] || fail "the simulator gave no device: '$device'"
ln -sfn "$device" "$WINEPREFIX/dosdevices/com7"

wine "$cli" read --all --port serial:COM7 --date d > "$work/read.txt" 2> "$work/read.err" || fail "read: $(cat "$work/read.err")"
cmp -s "$work/read.txt" "$work/decoded.txt" || fail "the read differs from decode of the same image: $(diff "$work/read.txt" "$work/decoded.txt" | head -5)"

# The read is kept in the archive under %LOCALAPPDATA%\ork, and gives back the gauge's image.
wine "$cli" history list 2>/dev/null | tr -d '\r' > "$work/history.txt"
[ "$(wc -l < "$work/history.txt")" = 1 ] && grep -q "files 0-9  read .*serial:COM7$" "$work/history.txt" ||
  fail "the archive lists: $(cat "$work/history.txt")"
ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/ork/*.orkread > /dev/null 2>&1 || fail "nothing kept in the user's local data folder"
wine "$cli" history dump 1 -o "$(winepath -w "$work/kept.img" 2>/dev/null)" 2>/dev/null
cmp -s "$work/kept.img" "$image" || fail "the kept image differs from the gauge's"

# The connection check through the same port: in order, and the gauge answers; a port that
# is not there is named as the cause, by the check and after a failed read alike.
wine "$cli" check --port COM7 --read > "$work/check.txt" 2> "$work/check.err" || fail "check: $(cat "$work/check.txt" "$work/check.err")"
tr -d '\r' < "$work/check.txt" | grep -qFx "Чтение файла 0: прибор ответил (256 байт) — в порядке" &&
  tr -d '\r' < "$work/check.txt" | grep -qFx "Итог: всё в порядке: прибор отвечает" || fail "check said: $(cat "$work/check.txt")"
missing="Порта COM9 нет в системе — выберите порт прибора или «Автоматически» в «Настройки › Подключение...» (в ork-cli: --port): подключение «Автоматически» само находит порт прибора"
status=0
wine "$cli" check --port COM9 > "$work/missing.txt" 2>/dev/null || status=$?
[ "$status" -eq 1 ] && tr -d '\r' < "$work/missing.txt" | grep -qFx "Итог: $missing" || fail "check of COM9 ($status): $(cat "$work/missing.txt")"
wine "$cli" read --port COM9 > /dev/null 2> "$work/missing.err" || true
tr -d '\r' < "$work/missing.err" | grep -qFx "ork-cli: $missing" || fail "a read through COM9 said: $(cat "$work/missing.err")"

# Bytes a gauge sent while no program listened wait in the port: the open clears them, so
# they are not taken for the start of the answer.
mkfifo "$work/noisy.out"
"$sim" "$image" --noise 300 > "$work/noisy.out" &
noisy=$!
read -r noisyDevice < "$work/noisy.out"
[ -c "$noisyDevice" ] || fail "the noisy simulator gave no device: '$noisyDevice'"
ln -sfn "$noisyDevice" "$WINEPREFIX/dosdevices/com8"
wine "$cli" read --all --port serial:COM8 --date d > "$work/noisy.txt" 2> "$work/noisy.err" || fail "read after noise: $(cat "$work/noisy.err")"
cmp -s "$work/noisy.txt" "$work/decoded.txt" || fail "stray bytes in the port changed the read: $(diff "$work/noisy.txt" "$work/decoded.txt" | head -5)"

# Without the leading zero a v4.2 gauge never answers.
start=$SECONDS
status=0
wine "$cli" read --file 1 --no-v42 --port COM7 > "$work/silent.txt" 2> "$work/silent.err" || status=$?
took=$((SECONDS - start))
[ "$status" -eq 1 ] || fail "a silent gauge ended with status $status"
# Wine's own notes may come first on standard error.
tr -d "\r" < "$work/silent.err" | grep -qFx "Ошибка чтения порта" || fail "a silent gauge said: $(cat "$work/silent.err")"
[ ! -s "$work/silent.txt" ] || fail "a silent gauge wrote a report"
[ "$took" -le 20 ] || fail "a silent gauge took $took s (its limit is about 2 s, Wine's start a few)"
echo "serial_under_wine: a read through COM7 equals decode, also after stray bytes; a silent gauge ended in the read error after $took s"
