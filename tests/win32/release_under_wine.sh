#!/usr/bin/env bash
# The Windows release files under Wine: the zip's programs run; the installer installs per
# machine with its Start-menu shortcut, replaces an older version, and leaves nothing behind
# when removed; the installed ork-cli.exe decodes the demo image as the build's does.
#
#   release_under_wine.sh BUILD_DIR    (tools/windows-release is run here)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "release_under_wine: $*" >&2; exit 1; }
image=$PWD/tools/demo-image/demo.img

tools/windows-release "$build" "$work/old" 0.0.1 > /dev/null
tools/windows-release "$build" "$work/new" > /dev/null
tools/windows-release "$build" "$work/same" > /dev/null  # another build of the same version
zip=$(ls "$work"/new/*.zip) msi=$(ls "$work"/new/*.msi) old=$(ls "$work"/old/*.msi) same=$(ls "$work"/same/*.msi)

wine "$build/cli/ork-cli.exe" decode "$image" --date d > "$work/reference.txt"
mkdir "$work/unzipped" && (cd "$work/unzipped" && unzip -q "$zip")
[ "$(cd "$work/unzipped" && ls | tr '\n' ' ')" = "LICENSES.txt README.txt ork-cli.exe ork.exe " ] || fail "the zip holds $(ls "$work/unzipped")"
head -c 3 "$work/unzipped/README.txt" | cmp -s - <(printf '\xef\xbb\xbf') || fail "README.txt has no UTF-8 mark"
wine "$work/unzipped/ork-cli.exe" decode "$image" --date d > "$work/zip.txt"
cmp -s "$work/zip.txt" "$work/reference.txt" || fail "the zip's ork-cli.exe decodes otherwise"

# A Russian package: its language.
msiinfo export "$msi" Property | tr -d '\r' | grep -qx $'ProductLanguage\t1049' || fail "the package's language is not Russian"

installed="$WINEPREFIX/drive_c/Program Files/ork"
# Wine puts a per-machine shortcut into the user's Start menu; Windows into everyone's.
shortcut() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Толщиномер ОРВЕН-К5.lnk' | head -1; }
# Each step waits until every process of the prefix has ended (the installer's service too).
# Wine now and then fails to start msiexec at all (no log is begun): such a start is tried
# once more; an installer that ran and failed is not.
msi_step() {
  local status attempt
  for attempt in 1 2; do
    status=0
    wine msiexec "$1" "$2" /qn /l*v "$work/$3.log" || status=$?
    wineserver -w
    [ "$status" != 0 ] && [ ! -e "$work/$3.log" ] && [ "$attempt" = 1 ] || break
    echo "release_under_wine: msiexec $1 did not start (status $status); once more" >&2
  done
  [ "$status" = 0 ] || { echo "msiexec $1 exited with $status" >> "$work/$3.log"; return 1; }
}
msi_step /i "$old" older || fail "the older installer failed: $(tail -5 "$work/older.log")"
msi_step /i "$msi" install || fail "the installer failed over the older version: $(tail -5 "$work/install.log")"
for file in ork.exe ork-cli.exe README.txt LICENSES.txt; do [ -f "$installed/$file" ] || fail "$file not installed"; done
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut"
# The list of installed programs, as Wine's reg prints it in a Russian locale (in the
# console's code page, 866).
products() {
  LC_ALL=ru_RU.UTF-8 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    iconv -f CP866 -t UTF-8 | tr -d '\r' | grep -c 'DisplayName.*REG_SZ.*Толщиномер ОРВЕН-К5$' || true
}
[ "$(products)" = 1 ] || fail "$(products) installed programs named «Толщиномер ОРВЕН-К5» after the upgrade"
# Another build of the same version replaces this one rather than going beside it.
msi_step /i "$same" same || fail "the installer of the same version failed: $(tail -5 "$work/same.log")"
[ "$(products)" = 1 ] || fail "$(products) installed programs after a second build of the same version"
# An older version is refused, in Russian, and leaves the newer installed.
msiinfo export "$old" LaunchCondition | tr -d '\r' |
  grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tУже установлена более новая версия программы «Толщиномер ОРВЕН-К5»' ||
  fail "the refusal of an older version: $(msiinfo export "$old" LaunchCondition | tail -1)"
if msi_step /i "$old" downgrade; then fail "an older version was installed over a newer one"; fi
[ "$(products)" = 1 ] && [ -f "$installed/ork.exe" ] || fail "the refused older version changed what was installed"
wine "$installed/ork-cli.exe" decode "$image" --date d > "$work/installed.txt"
cmp -s "$work/installed.txt" "$work/reference.txt" || fail "the installed ork-cli.exe decodes otherwise"

msi_step /x "$same" removal || fail "the removal failed: $(tail -5 "$work/removal.log" 2>/dev/null)"
[ ! -e "$installed" ] || fail "left behind: $(ls "$installed")"
[ -z "$(shortcut)" ] || fail "the shortcut was left behind: $(shortcut)"
echo "release_under_wine: zip and installer checked (install, upgrade from 0.0.1 and by the same version, an older refused, removal)"
