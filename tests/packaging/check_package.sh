#!/usr/bin/env bash
# The Debian package as a system would get it: every file where it belongs, no lintian
# error, the unpacked programs run (version, the demo image's golden report), the desktop
# entry and the metadata validate, each manual page names every option of its program's
# help; and the plain build it came from installs into DESTDIR.
#
#   check_package.sh BUILD_DIR DEB VERSION
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1 deb=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

[ "$(basename "$deb")" = "ork_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
for path in /usr/bin/ork /usr/bin/ork-cli /usr/bin/ork-gauge-sim /usr/lib/udev/rules.d/70-ork-gauge.rules \
    /usr/share/applications/io.github.ork.Ork.desktop /usr/share/metainfo/io.github.ork.Ork.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/ork.svg /usr/share/icons/hicolor/48x48/apps/ork.png \
    /usr/share/icons/hicolor/256x256/apps/ork.png /usr/share/man/man1/ork.1.gz /usr/share/man/man1/ork-cli.1.gz \
    /usr/share/man/man1/ork-gauge-sim.1.gz /usr/share/doc/ork/copyright /usr/share/doc/ork/changelog.gz /usr/share/doc/ork/README.md.gz; do
  grep -qx "$path" "$work/files" || fail "$path is not in the package"
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the dependencies name no Qt library: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -e "$deb" "$work/control"
grep -q 'udevadm control --reload-rules' "$work/control/postinst" || fail "the maintainer script does not reload the udev rules"
grep -q 'udevadm trigger --subsystem-match=usb --attr-match=idVendor=0403' "$work/control/postinst" ||
  fail "the maintainer script does not give an already plugged bridge its access"

lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 ||
  fail "lintian found errors: $(grep -v 'root privileges' "$work/lintian")"

root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/ork-cli" --version)" = "ork-cli $version" ] || fail "ork-cli --version says $("$root/usr/bin/ork-cli" --version)"
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/ork" --version 2>/dev/null)" = "ork $version" ] || fail "ork --version"
"$root/usr/bin/ork-cli" decode tools/demo-image/demo.img --date "12.12.2026, 10:00:00" --operator "Иванов И.И." \
  --device 1024 --description "Резервуар РВС-5000" --ledger > "$work/report.txt"
cmp -s "$work/report.txt" tests/fixtures/demo-report.utf8.txt || fail "the unpacked ork-cli decodes the demo image otherwise"

# The rule, under its installed name, runs before the seat's rules that turn its tag into the
# desktop user's access: udev's own dry run on a device of this machine (the rule's match on
# the FTDI vendor put on that device) ends with the device tagged for the seat and the access
# given. The device is the first virtual console, which no rule of the system gives the
# seat's user. Rules in /run take the place of installed ones of the same name for this run only.
rule=/usr/lib/udev/rules.d/70-ork-gauge.rules
grep -q 'TAG+="uaccess"' "$root$rule" || fail "the rule does not tag the bridge for the seat's user"
if command -v udevadm > /dev/null && [ -w /run ] && [ -e /sys/class/tty/tty1 ]; then
  mkdir -p /run/udev/rules.d
  trial=/run/udev/rules.d/$(basename "$rule")
  sed 's/ATTRS{idVendor}=="0403"/KERNEL=="tty1"/' "$root$rule" > "$trial"
  udevadm test /sys/class/tty/tty1 > "$work/udev" 2>&1 || true
  rm -f "$trial"
  grep -q '^TAGS=.*:seat:' "$work/udev" && grep -q "^run: 'uaccess'" "$work/udev" ||
    fail "the rule's tag comes too late for the seat's access: $(grep -E 'TAGS=|run:|Reading rules' "$work/udev")"
else
  echo "check_package: no udevadm or no /run here: the rule's order is not tried" >&2
fi

desktop-file-validate "$root/usr/share/applications/io.github.ork.Ork.desktop" || fail "the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.ork.Ork.metainfo.xml" > "$work/appstream" ||
  fail "the metadata: $(cat "$work/appstream")"

# Every option a program's help shows is in its manual page.
options() { grep -oE '(^|[^a-z0-9-])--?[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u; }
check_page() {
  local page=$1 help=$2
  zcat "$root/usr/share/man/man1/$page.1.gz" | sed 's/\\-/-/g' > "$work/$page.man"
  local missing=""
  for option in $(options <<< "$help"); do
    grep -q -- "$option\b" "$work/$page.man" || missing="$missing $option"
  done
  [ -z "$missing" ] || fail "the manual page $page(1) lacks:$missing"
  [ -n "$(options <<< "$help")" ] || fail "no options found in the help of $page"
}
check_page ork-cli "$("$root/usr/bin/ork-cli" --help)"
check_page ork "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/ork" --help 2>/dev/null)"
check_page ork-gauge-sim "$("$root/usr/bin/ork-gauge-sim" --help 2>&1 || true)"

# The plain build installs where DESTDIR and the prefix say, and built no test.
DESTDIR=$work/staged cmake --install "$build" --prefix /opt/ork > /dev/null
[ -x "$work/staged/opt/ork/bin/ork-cli" ] || fail "cmake --install did not honour DESTDIR and the prefix"
grep -q '^BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt" || fail "the plain build built the tests"
# On a machine given for it (CI sets ORK_TRY_INSTALL=1, as root): apt installs the package,
# the programs run from the system, and its removal (purge) leaves none of its files behind.
if [ "${ORK_TRY_INSTALL:-0}" = 1 ]; then
  dpkg-query -W -f='${Status}' ork 2>/dev/null | grep -q 'ok installed' && fail "ork is installed already: the check would remove it"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$(realpath "$deb")" > "$work/apt.log" 2>&1 ||
    fail "apt could not install it: $(tail -5 "$work/apt.log")"
  [ "$(/usr/bin/ork-cli --version)" = "ork-cli $version" ] || fail "the installed ork-cli"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ork > "$work/apt.log" 2>&1 || fail "apt could not remove it"
  while read -r path; do
    case "$path" in */) continue ;; esac
    [ ! -e "$path" ] || fail "left behind after removal: $path"
  done < "$work/files"
  echo "check_package: installed with apt and removed cleanly"
fi
echo "check_package: $(basename "$deb") checked ($(wc -l < "$work/files") entries)"
