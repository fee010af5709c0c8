#!/bin/sh
# Runs a Windows program under Wine with the system's pixel density set to DPI dots an inch,
# in the Wine prefix the environment names: at_density.sh DPI WINE PROGRAM [ARGUMENTS...]
set -eu
dpi=$1
wine=$2
shift 2
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
exec "$wine" "$@"
